#pragma once

#include <QLayout>
#include <QList>

// The three arrangements of a chart legend's entries: one column centred
// top to bottom; lines that wrap, each centred; or a fixed number of
// columns filled row by row.
class LegendLayout : public QLayout {
    Q_OBJECT
public:
    enum class Arrangement { Vertical, Flow, Columns };

    static constexpr int flowSpacing = 5;

    explicit LegendLayout(Arrangement arrangement, int columns = 1, QWidget* parent = nullptr);
    ~LegendLayout() override;

    Arrangement arrangement() const { return arrangement_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return arrangement_ == Arrangement::Flow; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items inside rect (the margins taken off already) and
    // answers the height used; with apply false nothing moves.
    int arrange(const QRect& rect, bool apply) const;
    int arrangeVertical(const QRect& rect, bool apply) const;
    int arrangeFlow(const QRect& rect, bool apply) const;
    int arrangeColumns(const QRect& rect, bool apply) const;
    QList<QList<QLayoutItem*>> columnsOfItems() const;

    Arrangement arrangement_;
    int columns_;
    QList<QLayoutItem*> items_;
};
