#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

// The bar at the top of a page: a leading button on the left, the title
// centred (shrunk to fit, never wrapped), actions on the right.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;

    explicit AppBar(QWidget* parent = nullptr);

    // The bar takes the widgets; a null leading removes it.
    void setLeading(QWidget* leading);
    QWidget* leading() const { return leading_; }
    void setTitle(const QString& text);
    const QString& title() const { return title_; }
    void setActions(const QList<QWidget*>& actions);
    QList<QWidget*> actions() const;
    void setColour(const QColor& colour);
    const QColor& colour() const { return colour_; }

    // The room the title gets and the scale it is drawn at (1 when it fits).
    QRectF titleRect() const;
    qreal titleScale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChildren();
    int sideWidth() const;

    QPointer<QWidget> leading_;
    QList<QPointer<QWidget>> actions_;
    QString title_;
    QColor colour_;
};
