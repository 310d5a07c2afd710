#pragma once

#include <QDateTime>
#include <QString>

#include <bitset>
#include <optional>

// The hours of the week when the screen is lit, read from a text such as
// "Mon-Fri 07:00-19:00, Sat 09:00-13:00": entries apart by commas, each a day
// or a range of days (Mon … Sun, a range may run over the week's end) and one
// or more times "HH:MM-HH:MM". A time that ends before it starts runs over
// midnight into the next day; "24:00" ends a day. Entries may overlap. An
// empty text is always on.
class DisplaySchedule {
public:
    static constexpr int minutesPerDay = 24 * 60;
    static constexpr int minutesPerWeek = 7 * minutesPerDay;
    // Longer texts are refused: each time marks up to a week of minutes.
    static constexpr qsizetype maxTextLength = 1024;

    DisplaySchedule();

    // The schedule, or nothing with the reason in error.
    static std::optional<DisplaySchedule> parse(const QString& text, QString* error = nullptr);

    bool alwaysOn() const { return alwaysOn_; }
    // Whether the screen is lit at that time of the building's clock.
    bool isOn(const QDateTime& at) const;

private:
    bool alwaysOn_ = true;
    std::bitset<minutesPerWeek> lit_;
};
