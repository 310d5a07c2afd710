#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

// A word on a rounded box, drawn smaller as a whole when the room it is given
// is narrower than it would like.
class TilePill : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QFont font;
        QColor text;
        QColor fill;
        QMargins insets;
        qreal radius = 20;
    };

    TilePill(QString text, Look look, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setColours(QColor text, QColor fill);
    const QString& text() const { return text_; }
    const Look& look() const { return look_; }
    // How much the pill is drawn smaller at its present width: 1 when it fits.
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Look look_;
};
