#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class IconView;

// The white card of one live tile: a header with the category's icon and
// word, a divider, and the body. A card without a known category stays empty.
class LiveTileCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 10;

    // Takes the body; without a known category the body is dropped.
    LiveTileCard(const QString& category, QWidget* body, int screenWidth,
                 QWidget* parent = nullptr);

    const QString& category() const { return category_; }
    bool hasHeader() const { return icon_ != nullptr; }
    IconView* icon() const { return icon_; }
    QLabel* title() const { return title_; }
    QWidget* body() const { return body_; }

    static qreal iconWidth(int screenWidth) { return screenWidth / 55.0 + 4; }
    static qreal titleSize(int screenWidth) { return screenWidth / 70.0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString category_;
    IconView* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* body_ = nullptr;
};
