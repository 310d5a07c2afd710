/*
 * Builds axis labels by moving a start time forward until it reaches the end time, adding one
 * label per step. The start is passed by value and serves as the cursor. An invalid start, or one
 * not before the end, gives an empty list.
 */
#include "charts/chart_label_builder.h"

#include "charts/chart_format.h"

#include <QLocale>

namespace {

// The calendar's normalisation: a day the month lacks runs on into the next.
QDateTime nextMonthStart(const QDateTime& from) {
    const QDate date = from.date();
    const QDate firstOfNext = QDate(date.year(), date.month(), 1).addMonths(1);
    QDateTime next = from; // keeps the time zone
    // From 31 January 2023 this is 1 February plus 30 days, so 3 March, and February gets no
    // label. A start on the first of a month stays on the first.
    next.setDate(firstOfNext.addDays(date.day() - 1));
    next.setTime(QTime(0, 0));
    return next;
}

} // namespace

ChartLabels ChartLabelBuilder::createMonthLabel(QDateTime from, const QDateTime& to) {
    const QLocale locale;
    ChartLabels labels;
    while (from.isValid() && from < to) {
        const QDate date = from.date();
        const QString text = date.month() == 1 ? locale.toString(date, QStringLiteral("M/yyyy"))
                                               : locale.toString(date, QStringLiteral("M"));
        labels.push_back(ChartLabel{text, true});
        from = nextMonthStart(from);
    }
    return labels;
}

ChartLabels ChartLabelBuilder::createDayLabel(QDateTime from, const QDateTime& to) {
    const QLocale locale;
    ChartLabels labels;
    while (from.isValid() && from < to) {
        const QDate date = from.date();
        const QString text = date.day() == 1 ? locale.toString(date, QStringLiteral("d/M"))
                                             : locale.toString(date, QStringLiteral("d"));
        labels.push_back(ChartLabel{text, true});
        // Where clocks go back, 24 hours after midnight is 23:00 on the same date, so that day's
        // number appears twice.
        from = from.addSecs(24 * 3600); // elapsed time, not calendar days
    }
    return labels;
}

ChartLabels ChartLabelBuilder::createTimeLabel(QDateTime from, const QDateTime& to,
                                               std::chrono::seconds step) {
    ChartLabels labels;
    // A step of zero or less would never reach the end.
    if (step.count() <= 0) {
        return labels;
    }
    const QLocale locale;
    const QString pattern = ChartFormat::hourMinutePattern(locale);
    while (from.isValid() && from < to) {
        // Half-hour steps from 14:00 show 14:00 and hide 14:30, which keeps its column.
        labels.push_back(
            ChartLabel{locale.toString(from.time(), pattern), from.time().minute() == 0});
        from = from.addSecs(step.count());
    }
    return labels;
}
