#pragma once

#include <QLayout>
#include <QList>

// Items at their own size, left to right, starting a new line when the next
// one does not fit; lines start at the left edge. An item wider than the
// line gets a line of its own and is narrowed to it.
class WrapLayout : public QLayout {
    Q_OBJECT
public:
    WrapLayout(int spacing, int lineSpacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside rect and answers the height used; with apply
    // false nothing moves.
    int arrange(const QRect& rect, bool apply) const;

    int spacing_;
    int lineSpacing_;
    QList<QLayoutItem*> items_;
};
