#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Text wrapped at word boundaries onto at most a number of lines; text that
// needs more ends in an ellipsis on the last line.
class LinesLabel : public QWidget {
    Q_OBJECT
public:
    LinesLabel(QString text, QFont font, QColor colour, int maxLines,
               Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The lines as drawn at the widget's width.
    QStringList lines() const { return lines(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines(int width) const;

    QString text_;
    QFont font_;
    QColor colour_;
    int maxLines_;
    Qt::Alignment alignment_;
};
