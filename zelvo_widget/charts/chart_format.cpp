#include "charts/chart_format.h"

#include <QRegularExpression>

namespace ChartFormat {

QString number(double value, int maxDecimals, const QLocale& locale) {
    QString text = locale.toString(value, 'f', maxDecimals);
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.lastIndexOf(point);
    if (maxDecimals <= 0 || pointAt < 0) {
        return text;
    }
    const QString zero = locale.zeroDigit();
    while (text.endsWith(zero) && text.size() > pointAt + point.size()) {
        text.chop(zero.size());
    }
    if (text.size() == pointAt + point.size()) {
        text.chop(point.size());
    }
    // Rounding can leave a negative zero ("-0.001" with two decimals).
    if (text.startsWith(locale.negativeSign()) && locale.toDouble(text) == 0) {
        text.remove(0, locale.negativeSign().size());
    }
    return text;
}

QString hourMinutePattern(const QLocale& locale) {
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    // Without the AM/PM marker an 'h' already counts 24 hours; widen a
    // 12-hour locale's single 'h' to two digits, as the English clock reads.
    static const QRegularExpression marker(QStringLiteral("\\s*(AP|ap|A|a)\\s*"));
    const bool twelveHour = pattern.contains(marker);
    pattern.remove(marker);
    static const QRegularExpression seconds(QStringLiteral("[^hHm]?s+"));
    pattern.remove(seconds);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    pattern.remove(zone);
    if (twelveHour) {
        static const QRegularExpression hours(QStringLiteral("h+"));
        pattern.replace(hours, QStringLiteral("HH"));
    }
    pattern = pattern.trimmed();
    if (!pattern.contains(QLatin1Char('m')) ||
        !pattern.contains(QLatin1Char('H'), Qt::CaseInsensitive)) {
        return QStringLiteral("HH:mm");
    }
    return pattern;
}

} // namespace ChartFormat
