#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

class AppContext;

class BlinkingSemiColon;
class QLabel;

// The controller's time and date at the top of the header, in the display
// language, scaled down to fit and aligned left. Every clock value is taken
// in place: the pieces of the line stay the same widgets.
class DisplayDateTime : public QWidget {
    Q_OBJECT
public:
    struct TimePart {
        enum class Kind { Hours, Colon, Minutes, Marker };
        Kind kind;
        QString text;
        qreal fontSize;
    };

    explicit DisplayDateTime(AppContext& context, QSize screenSize, QWidget* parent = nullptr);

    // The scale of the header's texts on a screen of that width.
    static qreal textScale(int screenWidth);
    // The locale whose names and formats a language's dates take.
    static QLocale locale(const QString& language);
    // Numbers and dates everywhere (the charts too) follow the language the
    // way the clock does: its locale becomes the default.
    static void applyLocale(const QString& language);
    // Weekday, day of the month and month name, in the order and the names
    // of the language's locale.
    static QString FormatDate(const QDateTime& at, const QString& language);
    // The pieces of the time line in the order they are drawn.
    static QList<TimePart> Time(QSize screenSize, const QDateTime& at, const QString& language,
                                int timeFormat);

    // The clock value shown; nothing while there is no controller.
    const std::optional<QDateTime>& shown() const { return shown_; }
    QString dateText() const;
    // The texts of the time line as drawn, from left to right.
    QStringList timeLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        QLabel* label;
        QFont font;
        QRectF rect;
    };

    void showClock();
    // The controller's clock, or this PC's until a controller has told it.
    QDateTime clock();
    void arrange();
    // Where the pieces go with every size times factor, and the size they take.
    QList<Placed> layOut(qreal factor, QSizeF& size) const;
    QLabel* labelOf(TimePart::Kind kind) const;

    AppContext& context_;
    QSize screenSize_;
    std::optional<QDateTime> shown_;
    QTimer pcClock_;
    QList<TimePart> parts_;
    QLabel* hours_;
    BlinkingSemiColon* colon_;
    QLabel* minutes_;
    QLabel* marker_;
    QLabel* date_;
};
