/*
 * Turns the schedule text into a bitmap with one bit for each minute of the week, counted from
 * Monday 00:00. parse splits the text into entries, days and times and sets the bits, with span
 * and minute reading the times. isOn then only works out the index of a moment and tests its bit.
 * One entry that does not read refuses the whole text, so no half-read schedule comes out.
 */
#include "settings/display_schedule.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr std::array<QLatin1StringView, 7> dayNames{
    QLatin1StringView("mon"), QLatin1StringView("tue"), QLatin1StringView("wed"),
    QLatin1StringView("thu"), QLatin1StringView("fri"), QLatin1StringView("sat"),
    QLatin1StringView("sun")};

// 0 for Monday … 6 for Sunday.
std::optional<int> day(const QString& name) {
    for (int index = 0; index < int(dayNames.size()); ++index) {
        if (name.compare(dayNames[index], Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    return std::nullopt;
}

// Minutes since midnight; 24:00 is allowed as an end.
std::optional<int> minute(const QString& text, bool end) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // "24:00" gives 1440 as an end but is refused as a start, and "24:30" is refused as both.
    if (minutes > 59 || hours > 24 || (hours == 24 && (minutes != 0 || !end))) {
        return std::nullopt;
    }
    return hours * 60 + minutes;
}

// "HH:MM-HH:MM" as its first minute and its length in minutes.
std::optional<std::pair<int, int>> span(const QString& text) {
    const QStringList times = text.split(QLatin1Char('-'));
    if (times.size() != 2) {
        return std::nullopt;
    }
    const std::optional<int> from = minute(times.front(), false);
    const std::optional<int> to = minute(times.back(), true);
    if (!from || !to || *from == *to) {
        return std::nullopt;
    }
    constexpr int day = DisplaySchedule::minutesPerDay;
    // Adding a day before the remainder handles times over midnight: 22:00-06:00 is 1320 to 360,
    // and (360 - 1320 + 1440) % 1440 gives 480 minutes.
    return std::pair{*from, (*to - *from + day) % day};
}

std::optional<DisplaySchedule> refuse(QString* error, const QString& reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return std::nullopt;
}

} // namespace

DisplaySchedule::DisplaySchedule() = default;

std::optional<DisplaySchedule> DisplaySchedule::parse(const QString& text, QString* error) {
    DisplaySchedule schedule;
    if (text.trimmed().isEmpty()) {
        return schedule;
    }
    if (text.size() > maxTextLength) {
        return refuse(error, QStringLiteral("longer than %1 characters").arg(maxTextLength));
    }
    schedule.alwaysOn_ = false;
    for (const QString& entry : text.split(QLatin1Char(','))) {
        const QStringList words = entry.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A comma at the end of the text leaves an empty entry, which is refused here too.
        if (words.size() < 2) {
            return refuse(error,
                          QStringLiteral("\"%1\" needs days and a time").arg(entry.trimmed()));
        }
        const QStringList days = words.front().split(QLatin1Char('-'));
        const std::optional<int> first = days.size() <= 2 ? day(days.front()) : std::nullopt;
        // A single day is a range that ends where it starts.
        const std::optional<int> last = days.size() == 2 ? day(days.back()) : first;
        if (!first || !last) {
            return refuse(error, QStringLiteral("\"%1\" is not a day or days").arg(words.front()));
        }
        for (qsizetype index = 1; index < words.size(); ++index) {
            const auto times = span(words[index]);
            if (!times) {
                return refuse(
                    error,
                    QStringLiteral("\"%1\" is not a time such as 07:00-19:00").arg(words[index]));
            }
            const auto [from, length] = *times;
            // The end is tested after the day is marked, so the last day counts and a range can
            // pass Sunday: Fri-Mon runs through 4, 5, 6, 0.
            for (int weekday = *first;; weekday = (weekday + 1) % 7) {
                const int start = weekday * minutesPerDay + from;
                for (int offset = 0; offset < length; ++offset) {
                    // Sun 22:00-06:00 starts at 6 * 1440 + 1320 = 9960; after 120 minutes the
                    // index reaches 10080 and wraps to 0, so the other 360 fall on Monday morning.
                    schedule.lit_.set((start + offset) % minutesPerWeek);
                }
                if (weekday == *last) {
                    break;
                }
            }
        }
    }
    return schedule;
}

bool DisplaySchedule::isOn(const QDateTime& at) const {
    if (alwaysOn_) {
        return true;
    }
    // Seconds are dropped, so an end is exclusive: with 07:00-19:00 the screen is lit at 18:59:59
    // and dark at 19:00:00. Qt counts Monday as 1, hence the minus one; Tuesday 07:30 is 1440 +
    // 450 = 1890.
    const QTime time = at.time();
    const int index =
        (at.date().dayOfWeek() - 1) * minutesPerDay + time.hour() * 60 + time.minute();
    return lit_.test(std::size_t(index));
}
