/*
 * Checks the loaders of energy and water data against a simulated controller. initTestCase logs in
 * once, adjusts the energy settings and runs both loaders, which publish one cell for each row of
 * DataSetTable. The tests then read those cells: whether each has its meters and some data,
 * whether each equals a direct request for the window expected of it, and whether the installer's
 * check command prints the same totals. That last test logs the shared controller out, so it has
 * to stay last.
 */
#include "app_context_fixture.h"
#include "data/dashboard_data.h"
#include "installer_commands.h"
#include "session_fixture.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"

#include <QTest>

namespace {

// Returns a copy of the cell's document, or a null Json when the cell is missing or still empty.
// The helpers below take null as no data: sum gives 0 and keys an empty list.
Json published(QLatin1StringView name) {
    const auto cell = testContext().cells().find<JsonSnapshot>(name);
    return cell && cell->value() ? *cell->value() : Json();
}

// Adds up the numbers at every depth, so {"em-1": [1, 2], "em-2": [3]} gives 6. Texts, booleans
// and nulls count as 0.
double sum(const Json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    double total = 0;
    if (value.is_structured()) {
        for (const Json& item : value) {
            total += sum(item);
        }
    }
    return total;
}

QStringList keys(const Json& series) {
    QStringList names;
    if (series.is_object()) {
        for (const auto& [key, value] : series.items()) {
            names.append(QString::fromStdString(key));
        }
    }
    return names;
}

const QStringList energyMeters{"em-1", "em-2", "em-3"};
const QStringList consumptionMeters{"wm-1", "wm-2"};
const QStringList recycledMeters{"wm-3"};

} // namespace

// The loaders against the simulated controller, its clock at 15 March 2024 14:35.
class TestDataSetTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        QVERIFY(fixture_.startSim());
        controller_ = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller_));
        // An energy use intensity year other than the last 12 months.
        Json energy = published(CellName::energySettings);
        // Published after the login and before the loaders run, so that the intensity set covers
        // the calendar year 2023, as the eui12mState row below expects.
        energy["eui_period"] = "0";
        testContext().cells().publish(CellName::energySettings, energy);
        QCoro::waitFor(DashboardData::getWaterData(testContext()));
        QCoro::waitFor(DashboardData::getEnergyData(testContext()));
    }

    void loadersPublishEveryRow() {
        for (const DataSetTable::DataSet& set : DataSetTable::rows) {
            // The row names the settings document and the list in it that holds its meters. The
            // series must have exactly these as keys, in the same order.
            const QStringList meters =
                SettingsDocument(published(DataSetTable::document(set.source))).list(set.meters);
            const Json series = published(set.cell);
            QVERIFY2(!meters.isEmpty(), set.meters);
            QCOMPARE(keys(series), meters);
            QVERIFY2(sum(series) > 0, set.cell.data());
        }
    }

    // Each set holds what its own request for the expected window gives.
    void setHoldsItsWindow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to"); // the hour for hourly sets
        QTest::addColumn<int>("hour");
        QTest::addColumn<QStringList>("meters");
        // Hourly sets need only a starting day and hour, so the end date stays unset. 14 is the
        // hour of the simulated clock, 14:35.
        const auto hourly = [](const char* cell, QDate day, const QStringList& meters) {
            QTest::newRow(cell) << "hourly" << day << QDate() << 14 << meters;
        };
        const auto days = [](const char* cell, const char* kind, QDate from, QDate to,
                             const QStringList& meters) {
            QTest::newRow(cell) << kind << from << to << 0 << meters;
        };
        // A period ends on the date where the next begins: the last 7 days run from 8 to 15 March,
        // the 7 before from 1 to 8 March. The 30 day sets compare with the year before instead.
        // From 14 February 2024 to 15 March is 30 days because of the leap day; in 2023 the same
        // length starts on 13 February.
        const QDate day(2024, 3, 14);
        const QDate weekAgo(2024, 3, 7);
        const QDate last7(2024, 3, 8);
        const QDate prev7(2024, 3, 1);
        const QDate last30(2024, 2, 14);
        const QDate prev30(2023, 2, 13);
        const QDate today(2024, 3, 15);
        const QDate yearAgo(2023, 3, 15);
        const QDate last12(2023, 3, 1);
        const QDate prev12(2022, 3, 1);
        const QDate month(2024, 3, 1);
        const QDate monthYearAgo(2023, 3, 1);
        hourly("energy24hState", day, energyMeters);
        hourly("energy24hPrevState", weekAgo, energyMeters);
        days("energy7dState", "daily", last7, today, energyMeters);
        days("energy7dPrevState", "daily", prev7, last7, energyMeters);
        days("energy30dState", "daily", last30, today, energyMeters);
        days("energy30dPrevState", "daily", prev30, yearAgo, energyMeters);
        days("energy12mState", "monthly", last12, month, energyMeters);
        days("energy12mPrevState", "monthly", prev12, monthYearAgo, energyMeters);
        days("eui12mState", "monthly", QDate(2023, 1, 1), QDate(2024, 1, 1), energyMeters);
        for (const auto& [prefix, meters] :
             {std::pair{"wc", consumptionMeters}, std::pair{"wr", recycledMeters}}) {
            // Puts the prefix in place of the percent sign: "prev_%_24h" with "wc" gives
            // "prev_wc_24h". The result has to be the exact cell name, since the test looks the
            // cell up by its row's tag.
            const auto name = [prefix](const char* form) {
                return QByteArray(form).replace("%", prefix);
            };
            hourly(name("%_24h").constData(), day, meters);
            hourly(name("prev_%_24h").constData(), weekAgo, meters);
            days(name("%_7d").constData(), "daily", last7, today, meters);
            days(name("prev_%_7d").constData(), "daily", prev7, last7, meters);
            days(name("%_30d").constData(), "daily", last30, today, meters);
            days(name("prev_%_30d").constData(), "daily", prev30, yearAgo, meters);
            days(name("%_12m").constData(), "monthly", last12, month, meters);
            days(name("prev_%_12m").constData(), "monthly", prev12, monthYearAgo, meters);
        }
    }
    void setHoldsItsWindow() {
        QFETCH(QString, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, hour);
        QFETCH(QStringList, meters);
        ControllerApi& api = controller_->api();
        // The names of the requests are one step wider than their data: daily values come from the
        // monthly request, monthly values from the yearly one, which always gets day 1 as its end.
        const Json expected =
            kind == "hourly" ? QCoro::waitFor(api.get24hEnergyData(from.year(), from.month(),
                                                                   from.day(), hour, meters))
            : kind == "daily"
                ? QCoro::waitFor(api.getMonthlyEnergyData(from.year(), from.month(), from.day(),
                                                          to.year(), to.month(), to.day(), meters))
                : QCoro::waitFor(api.getYearlyEnergyData(from.year(), from.month(), from.day(),
                                                         to.year(), to.month(), 1, meters));
        // Without this, two empty answers would compare equal and the row would pass with no data
        // at all.
        QVERIFY(sum(expected) > 0);
        QVERIFY(published(QLatin1StringView(QTest::currentDataTag())) == expected);
    }

    // check --data loads with the same loaders and prints every row in order.
    void checkPrintsEveryRow() {
        // Logged out first, so the command cannot rely on the session that the other tests used.
        controller_->logout();
        QString printed;
        QString errors;
        QTextStream out(&printed);
        QTextStream err(&errors);
        InstallerCommands commands(testContext(), out, err);
        QCOMPARE(QCoro::waitFor(commands.check(true)), int(InstallerCommands::Ready));
        out.flush();
        QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
        // One line more than the table has rows is the least that works: the last line is taken
        // off next, and the rows are then counted back from the end, which skips whatever was
        // printed before them.
        QVERIFY(lines.size() > int(DataSetTable::rows.size()));
        QVERIFY(lines.takeLast().startsWith("hwb_iaq: "));
        lines = lines.mid(lines.size() - int(DataSetTable::rows.size()));
        for (std::size_t i = 0; i < DataSetTable::rows.size(); ++i) {
            const DataSetTable::DataSet& set = DataSetTable::rows[i];
            const Json series = published(set.cell);
            // The points are the entries at the top of the series, one for each meter, so an
            // energy set with three meters prints "3 points" however many values each holds.
            QCOMPARE(lines[int(i)], QString("%1: %2 points, total %3")
                                        .arg(set.cell)
                                        .arg(series.size())
                                        .arg(sum(series), 0, 'f', 2));
        }
    }

private:
    // Declared before the controller and so destroyed after it: the test's own reference is
    // released while the fixture still exists.
    SessionFixture fixture_;
    std::shared_ptr<ZelvoController> controller_;
};

QTEST_GUILESS_MAIN(TestDataSetTable)
#include "tst_data_set_table.moc"
