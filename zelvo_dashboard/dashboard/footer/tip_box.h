#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>

// One tip of the tips slideshow: a white card with the tip's scene icon and
// title on top and its message below. Texts shrink to fit the card.
class TipBox : public QWidget {
    Q_OBJECT
public:
    struct Tip {
        QString icon;
        QString title;
        QString message;
        bool operator==(const Tip&) const = default;
    };

    static constexpr int titleSize = 20;
    static constexpr int messageSize = 22;
    static constexpr int smallestSize = 12;
    static constexpr int messageLines = 12;

    explicit TipBox(Tip tip, QWidget* parent = nullptr);

    const Tip& tip() const { return tip_; }
    // The icon drawn: the scene icon of the key, the default one otherwise.
    static QString iconPath(const QString& key);
    // The font size at which the message fits the area, at least the smallest.
    static int messageFontSize(const QString& message, const QSizeF& area);
    // The message as drawn at that size: whole, or at the smallest size cut
    // after messageLines lines with an ellipsis.
    static QString shownMessage(const QString& message, const QSizeF& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The texts as drawn in areas of the sizes given.
    struct Fitted {
        QSizeF title{-1, -1};
        QSizeF message{-1, -1};
        int titleFont = titleSize;
        int messageFont = messageSize;
        QString titleText;
        QString messageText;
    };

    void fit(const QSizeF& titleArea, const QSizeF& messageArea);

    Tip tip_;
    Fitted fitted_;
};
