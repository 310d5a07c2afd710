/*
 * Shows the time and, below it, the date as separate labels that shrink together until they fit
 * the widget. A new time goes through showClock(), which asks clock() for it, turns it into
 * parts_, fills the labels and calls arrange(). A resize goes straight to arrange(), which works
 * with the parts and the date already there. layOut() only measures for a given factor and returns
 * places and fonts; arrange() applies them to the labels.
 */
#include "dashboard/header/display_date_time.h"

#include "app/app_context.h"
#include "dashboard/header/blinking_semi_colon.h"
#include "page/login_status_source.h"
#include "style/words.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Sizes at a text scale of 1. The first four are multiplied by textScale() and by the shrinking
// factor, dateRaise by the factor alone.
constexpr qreal digitsSize = 55;
constexpr qreal colonSize = 40;
constexpr qreal markerSize = 25;
constexpr qreal markerTop = 20;
constexpr qreal dateRaise = 15;

// The locale whose names a language's date takes, and the order of the
// pieces: %1 weekday, %2 day of the month, %3 month.
struct DateLocale {
    QLatin1StringView language;
    QLatin1StringView locale;
    QLatin1StringView pattern;
};

// The English entry has to stay last: dateLocale() falls back to the end of the table. The pattern
// of ES gives "miércoles 5 de marzo", that of EN "Wednesday, 5 March".
constexpr std::array<DateLocale, 10> dateLocales{{
    {QLatin1StringView("BR"), QLatin1StringView("pt_BR"), QLatin1StringView("%1 %2 de %3")},
    {QLatin1StringView("ES"), QLatin1StringView("es"), QLatin1StringView("%1 %2 de %3")},
    {QLatin1StringView("VN"), QLatin1StringView("vi"), QLatin1StringView("%1 %2 %3")},
    {QLatin1StringView("THAI"), QLatin1StringView("th"), QLatin1StringView("%1, %2 %3")},
    {QLatin1StringView("BAH"), QLatin1StringView("id"), QLatin1StringView("%1, %2 %3")},
    {QLatin1StringView("HK"), QLatin1StringView("zh_HK"), QLatin1StringView("%3 %2 %1")},
    {QLatin1StringView("CH"), QLatin1StringView("zh_TW"), QLatin1StringView("%3 %2 %1")},
    {QLatin1StringView("TW"), QLatin1StringView("zh_TW"), QLatin1StringView("%3 %2 %1")},
    {QLatin1StringView("JP"), QLatin1StringView("ja"), QLatin1StringView("%3 %2 %1")},
    {QLatin1StringView("EN"), QLatin1StringView("en"), QLatin1StringView("%1, %2 %3")},
}};

const DateLocale& dateLocale(const QString& language) {
    // Codes must match exactly, including case: "es" is not found and gets the English entry.
    const auto found =
        std::find_if(dateLocales.begin(), dateLocales.end(),
                     [&](const DateLocale& entry) { return entry.language == language; });
    return found != dateLocales.end() ? *found : dateLocales.back();
}

// In these languages the marker for morning or afternoon stands before the hours, in the others
// after the minutes.
bool markerFirst(const QString& language) {
    for (const char* code : {"CH", "TW", "HK", "JP"}) {
        if (language == QLatin1StringView(code)) {
            return true;
        }
    }
    return false;
}

// Rounded down, so that a scaled text never comes out wider than its share.
int wholePixels(qreal size) {
    // The small addition catches rounding errors: a product that should be 55 but comes out as
    // 54.9999999 would otherwise drop to 54. The lower bound of 1 keeps the font size valid.
    return std::max(1, static_cast<int>(std::floor(size + 1e-6)));
}

QFont textFont(qreal size, int weight = ZelvoStyle::buttonLabel.weight) {
    return ZelvoStyle::font(ZelvoStyle::buttonLabel.withSize(wholePixels(size)).withWeight(weight));
}

} // namespace

DisplayDateTime::DisplayDateTime(AppContext& context, QSize screenSize, QWidget* parent)
    : QWidget(parent), context_(context), screenSize_(screenSize) {
    const QRgb white = ZelvoStyle::buttonLabel.colour;
    hours_ = TileParts::text(QFont(), white, this);
    hours_->setObjectName(QStringLiteral("hours"));
    colon_ = new BlinkingSemiColon(wholePixels(colonSize * textScale(screenSize_.width())), this);
    minutes_ = TileParts::text(QFont(), white, this);
    minutes_->setObjectName(QStringLiteral("minutes"));
    marker_ = TileParts::text(QFont(), white, this);
    marker_->setObjectName(QStringLiteral("marker"));
    date_ = TileParts::text(QFont(), white, this);
    date_->setObjectName(QStringLiteral("date"));
    context_.cells().dateTimeInfo()->watch(this, [this] { showClock(); });
    // Fires once per start; clock() starts it again for the next minute as long as the PC's time
    // is in use.
    pcClock_.setSingleShot(true);
    connect(&pcClock_, &QTimer::timeout, this, &DisplayDateTime::showClock);
    // Comes last because it uses the labels and the timer set up above.
    showClock();
}

qreal DisplayDateTime::textScale(int screenWidth) {
    // A quarter of the screen's width, measured against 212: a screen 848 wide gives 1, one 1920
    // wide about 2.26, which makes the digits 124 pixels instead of 55.
    return screenWidth * 0.25 / 212;
}

QLocale DisplayDateTime::locale(const QString& language) {
    return QLocale(QString(dateLocale(language).locale));
}

void DisplayDateTime::applyLocale(const QString& language) {
    QLocale::setDefault(locale(language));
}

QString DisplayDateTime::FormatDate(const QDateTime& at, const QString& language) {
    const DateLocale& entry = dateLocale(language);
    const QLocale locale = DisplayDateTime::locale(language);
    const QDate date = at.date();
    // The numbers in the pattern pick the pieces, so the arguments keep the order weekday, day,
    // month whatever the language's own order is.
    return QString(entry.pattern)
        .arg(locale.dayName(date.dayOfWeek()), locale.toString(date.day()),
             locale.monthName(date.month()));
}

QList<DisplayDateTime::TimePart> DisplayDateTime::Time(QSize screenSize, const QDateTime& at,
                                                       const QString& language, int timeFormat) {
    const qreal s = textScale(screenSize.width());
    const QTime time = at.time();
    // This is the default locale, which applyLocale() sets, not the one of the language passed in.
    // In this method that language decides only where the marker goes.
    const QLocale locale;
    const bool twelve = timeFormat == 12;
    int hour = time.hour();
    if (twelve) {
        // Hours 0 and 12 both become 12, 13 becomes 1 and 23 becomes 11. The text keeps two
        // digits, so one o'clock reads "01".
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    QList<TimePart> parts{
        {TimePart::Kind::Hours, locale.toString(QTime(hour, 0), QStringLiteral("HH")),
         digitsSize * s},
        {TimePart::Kind::Colon, QStringLiteral(":"), colonSize * s},
        {TimePart::Kind::Minutes, locale.toString(QTime(0, time.minute()), QStringLiteral("mm")),
         digitsSize * s},
    };
    if (twelve) {
        // Takes the hour of the time itself: after the conversion above, midnight and noon are
        // both 12 and could not be told apart.
        const TimePart marker{TimePart::Kind::Marker,
                              word(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm")),
                              markerSize * s};
        if (markerFirst(language)) {
            parts.prepend(marker);
        } else {
            parts.append(marker);
        }
    }
    return parts;
}

QString DisplayDateTime::dateText() const {
    return date_->text();
}

QStringList DisplayDateTime::timeLine() const {
    QList<QLabel*> drawn;
    for (QLabel* label : {hours_, static_cast<QLabel*>(colon_), minutes_, marker_}) {
        // isHidden() tells whether the label itself was hidden, so the answer is also right while
        // the whole widget is not on screen.
        if (!label->isHidden()) {
            drawn.append(label);
        }
    }
    // Sorted by position because the marker may stand at either end; this relies on arrange()
    // having placed the labels.
    std::sort(drawn.begin(), drawn.end(),
              [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QLabel* label : drawn) {
        texts.append(label->text());
    }
    return texts;
}

void DisplayDateTime::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

QDateTime DisplayDateTime::clock() {
    const auto& info = context_.cells().dateTimeInfo();
    if (info->reported()) {
        // From here on the watch on the cell brings each new time, so the timer is no longer
        // needed.
        pcClock_.stop();
        return info->value();
    }
    // No controller has told its time yet (a display started offline): the
    // PC's own clock, on the minute.
    const QDateTime now = QDateTime::currentDateTime();
    // At 20.5 seconds into the minute this is 20500, and the timer runs for the remaining 39500
    // milliseconds. It is at most 59999, so the wait is never zero.
    const int intoMinute = now.time().second() * 1000 + now.time().msec();
    pcClock_.start(60'000 - intoMinute);
    // The figures are kept and merely labelled UTC, with no conversion: 14:05 on the PC stays
    // 14:05.
    return QDateTime(now.date(), now.time(), Qt::UTC);
}

void DisplayDateTime::showClock() {
    if (!LoginStatusSource::current()) {
        // With no parts the time labels all stay hidden below, and the empty date text takes up no
        // width.
        shown_.reset();
        parts_.clear();
        date_->setText(QString());
    } else {
        const QString language = context_.stringTable().lang();
        shown_ = clock();
        parts_ = Time(screenSize_, *shown_, language, context_.localSettings().timeFormat());
        date_->setText(FormatDate(*shown_, language));
    }
    // All are hidden first because the parts vary: after a change from 12 to 24 hours there is no
    // marker, and the old one must not stay.
    for (QLabel* label : {hours_, static_cast<QLabel*>(colon_), minutes_, marker_}) {
        label->hide();
    }
    for (const TimePart& part : std::as_const(parts_)) {
        QLabel* label = labelOf(part.kind);
        label->setText(part.text);
        label->show();
    }
    // Other texts have other widths, so the places and the font sizes are worked out again without
    // waiting for a resize.
    arrange();
}

void DisplayDateTime::arrange() {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    // Font sizes are whole pixels and text does not grow quite in proportion
    // to them: scale with a little room, and again while it does not fit.
    QSizeF size;
    QList<Placed> placed;
    qreal factor = 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        placed = layOut(factor, size);
        // Below 1 when the layout is too large. If it needs 400 and has 300, this is 0.75 and the
        // next factor 0.7425. The factor starts at 1 and is never raised, so a large widget does
        // not enlarge the text. After the fourth pass the last places are used as they are.
        const qreal fit = std::min(width() / std::max(1.0, size.width()),
                                   height() / std::max(1.0, size.height()));
        if (fit >= 1) {
            break;
        }
        factor *= fit * 0.99;
    }
    // Centred in the height, at the left edge.
    const qreal top = (height() - size.height()) / 2;
    for (const Placed& piece : std::as_const(placed)) {
        if (piece.label == colon_) {
            // The colon takes its size through its own setter, so that its fontSize() stays in
            // step with the font drawn.
            colon_->setFontSize(piece.font.pixelSize());
        } else {
            piece.label->setFont(piece.font);
        }
        // Rounds outwards to whole pixels, so that no fraction of a text's width is cut off.
        piece.label->setGeometry(piece.rect.translated(0, top).toAlignedRect());
    }
}

QList<DisplayDateTime::Placed> DisplayDateTime::layOut(qreal factor, QSizeF& size) const {
    const qreal s = textScale(screenSize_.width());
    QList<Placed> placed;
    // The line is as high as its digits; the colon sits in its middle.
    const qreal lineHeight = QFontMetricsF(textFont(digitsSize * s * factor)).height();
    qreal x = 0;
    qreal bottom = 0;
    for (qsizetype index = 0; index < parts_.size(); ++index) {
        const TimePart& part = parts_[index];
        // The part's size already contains the text scale, so only the factor is applied here; the
        // digits' constant above needs both.
        const QFont font = textFont(part.fontSize * factor);
        const QFontMetricsF metrics(font);
        const bool marker = part.kind == TimePart::Kind::Marker;
        const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
        // One space, as wide as in the marker's own font, separates it from the time: before it
        // when it comes last, after it when it comes first.
        if (marker && index > 0) {
            x += gap;
        }
        const qreal width = metrics.horizontalAdvance(part.text);
        const qreal top = marker ? markerTop * s * factor : (lineHeight - metrics.height()) / 2;
        placed.append({labelOf(part.kind), font, QRectF(x, top, width, metrics.height())});
        bottom = std::max(bottom, top + metrics.height());
        x += width;
        if (marker && index == 0) {
            x += gap;
        }
    }
    // The 4 does not grow with the screen: a scale of 1 gives 17 and a scale of 2 gives 30, so the
    // date takes up relatively more room on small screens.
    const QFont dateFont = textFont((13 * s + 4) * factor, QFont::Thin);
    const QFontMetricsF dateMetrics(dateFont);
    // The date moves up into the lower edge of the digits' line by dateRaise; without a time it
    // starts at the top.
    const qreal dateTop = parts_.isEmpty() ? 0 : lineHeight - dateRaise * factor;
    const qreal dateWidth = dateMetrics.horizontalAdvance(date_->text());
    placed.append({date_, dateFont, QRectF(0, dateTop, dateWidth, dateMetrics.height())});
    // The room needed by time and date together, which arrange() compares with the widget's size.
    // The lower edge is the deepest of all pieces, as the marker is placed by its own offset.
    size = QSizeF(std::max(x, dateWidth), std::max(bottom, dateTop + dateMetrics.height()));
    return placed;
}

QLabel* DisplayDateTime::labelOf(TimePart::Kind kind) const {
    switch (kind) {
    case TimePart::Kind::Hours:
        return hours_;
    case TimePart::Kind::Colon:
        return colon_;
    case TimePart::Kind::Minutes:
        return minutes_;
    case TimePart::Kind::Marker:
        return marker_;
    }
    // Reached only with a value outside the enumeration.
    return hours_;
}
