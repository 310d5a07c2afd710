/*
 * Fills the shared test context with a consistent set of energy data around one fixed clock time,
 * so that a tile under test finds every cell it reads. Small builders make hourly, daily and
 * monthly series for the single meter "em-1", and publishAll sets the clock first, then the
 * history and settings, then the series. The values repeat in short cycles, which keeps them
 * predictable without making the series flat.
 */
#include "energy_sets_fixture.h"

#include "app_context_fixture.h"
#include "data/data_set_names.h"
#include "state/cell_names.h"

#include <QTest>

namespace EnergySets {
namespace {

// The values cycle through three steps: from 200 the days are worth 200, 201, 202, 200 and so on.
// Keys look like "20240309", and addDays carries them over month ends and 29 February.
Json days(const QDate& from, int count, double value) {
    Json series = Json::object();
    for (int day = 0; day < count; ++day) {
        series[from.addDays(day).toString(QStringLiteral("yyyyMMdd")).toStdString()] =
            value + day % 3;
    }
    return Json{{"em-1", series}};
}

Json months(const QDate& from, int count, double value) {
    Json series = Json::object();
    for (int month = 0; month < count; ++month) {
        series[from.addMonths(month).toString(QStringLiteral("yyyyMM")).toStdString()] =
            value + month % 4;
    }
    return Json{{"em-1", series}};
}

} // namespace

Json energyDocument(bool euiOnTile1) {
    return Json{{"meter", Json::array({"em-1"})},
                {"eui_rating_threshold", Json{{"excellent", 142}, {"good", 225}}},
                {"eui_period", "-1"},
                {"eui_display", Json{{"1", euiOnTile1}}}};
}

Json buildingDocument(const char* size) {
    return Json{{"name", "Test House"}, {"size", size}, {"unit", "sqm"}};
}

// The position in the list is the hour. hours(10) gives 10, 11, 12, 13, 14, then 10 again, ending
// with 13 for hour 23.
Json hours(double value) {
    Json list = Json::array();
    for (int hour = 0; hour < 24; ++hour) {
        list.push_back(value + hour % 5);
    }
    return Json{{"em-1", list}};
}

void setClock(const char* date, const char* time) {
    Json map = Json::object();
    map["date"] = date;
    map["time"] = time;
    // QVERIFY returns only from this function when it fails: the test is marked as failed, but the
    // caller goes on.
    QVERIFY(testContext().cells().dateTimeInfo()->set(map));
}

void publishAll(bool euiOnTile1, const char* size) {
    using namespace DataSetName;
    AppContext& access = testContext();
    setClock("2024-03-16", "10:30:00");
    // Lies before the first month of the series below, March 2022, and before the start of the
    // rolling year.
    access.cells().set(QString(CellName::oldestEnergy), StateCell<qint64>::of(202202010000));
    access.cells().publish(CellName::energySettings, energyDocument(euiOnTile1));
    access.cells().publish(CellName::buildingSettings, buildingDocument(size));
    access.cells().publish(energy24hState, hours(10));
    access.cells().publish(energy24hPrevState, hours(12));
    // Seven days from 9 March end on the 15th, the day before the clock's date. The previous set,
    // 2 to 8 March, joins on without a gap.
    access.cells().publish(energy7dState, days(QDate(2024, 3, 9), 7, 200));
    access.cells().publish(energy7dPrevState, days(QDate(2024, 3, 2), 7, 210));
    // 15 days of February and 15 of March again end on 15 March; the previous 30 days run from 16
    // January to 14 February.
    access.cells().publish(energy30dState, days(QDate(2024, 2, 15), 30, 200));
    access.cells().publish(energy30dPrevState, days(QDate(2024, 1, 16), 30, 190));
    // Thirteen months include March at both ends, so March 2023 is in both sets: as 6000 here and
    // as 6100 in the previous one.
    access.cells().publish(energy12mState, months(QDate(2023, 3, 1), 13, 6000));
    access.cells().publish(energy12mPrevState, months(QDate(2022, 3, 1), 13, 6100));
    // 13 months of 80,000 kWh over 5200 sqm: exactly 200 kWh/sqm.
    Json year = Json::object();
    for (int month = 0; month < 13; ++month) {
        year[QDate(2023, 3, 1).addMonths(month).toString(QStringLiteral("yyyyMM")).toStdString()] =
            80000;
    }
    access.cells().publish(eui12mState, Json{{"em-1", year}});
}

} // namespace EnergySets
