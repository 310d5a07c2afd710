/*
 * Feeds oversized documents to the code behind the dashboard's tips, carbon graph and building
 * texts, and checks that what comes out stops at the ShownLimits constants. Most tests are tables
 * that pair an input size with the size that may be shown, and call the static reducers without a
 * widget. The location test alone builds one, and reads its texts from the shared context. Where
 * items are dropped, the tests also check which ones stay.
 */
#include "app_context_fixture.h"
#include "dashboard/footer/display_tips.h"
#include "dashboard/footer/tip_box.h"
#include "dashboard/header/display_location.h"
#include "screen_test_fixture.h"
#include "state/cell_names.h"
#include "state/shown_limits.h"
#include "tiles/carbon/carbon_document.h"
#include "tiles/parts/graph_tile_data.h"

#include <QLabel>
#include <QTest>

namespace {

// Each title is the given prefix and a number, such as own0 and own1, so a test can tell from a
// slide which list its tip came from.
Json tipList(int count, const std::string& title) {
    Json tips = Json::array();
    for (int n = 0; n < count; ++n) {
        tips.push_back(
            Json{{"icon", "Water.png"}, {"title", title + std::to_string(n)}, {"message", "m"}});
    }
    return tips;
}

// The years are written as strings, not numbers: yearList(1000, 3) gives "1000", "1001" and
// "1002".
Json yearList(int first, int count) {
    Json years = Json::array();
    for (int n = 0; n < count; ++n) {
        years.push_back(std::to_string(first + n));
    }
    return years;
}

} // namespace

// What a document from outside becomes on the screen stops at ShownLimits,
// however large the document.
class TestShownLimits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initScreenTests(); }
    void cleanup() { testContext().cells().clear(); }

    // The building's tips come first; each keeps its certificates.
    void tipsStopAtTheLimit_data() {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("downloaded");
        QTest::addColumn<int>("ownShown");
        QTest::addColumn<int>("downloadedShown");
        QTest::newRow("few of each") << 3 << 4 << 3 << 4;
        QTest::newRow("own tips past the limit") << 50000 << 10 << ShownLimits::tips << 0;
        // The building's 30 tips all stay and the downloaded ones get what is left of the limit.
        // The row holds only while ShownLimits::tips lies between 30 and 60.
        QTest::newRow("both together past it") << 30 << 30 << 30 << ShownLimits::tips - 30;
        QTest::newRow("downloaded past it") << 0 << 80 << 0 << ShownLimits::tips;
    }
    void tipsStopAtTheLimit() {
        QFETCH(int, own);
        QFETCH(int, downloaded);
        QFETCH(int, ownShown);
        QFETCH(int, downloadedShown);
        const Json building{{"tips", tipList(own, "own")}};
        const Json store{{"EN", tipList(downloaded, "dl")}};
        const QList<DisplayTips::Slide> slides =
            DisplayTips::slides(building, store, QStringLiteral("EN"), 4);
        // With 4 certificates each tip makes 5 slides, so the first row gives (3 + 4) * 5 = 35.
        // The limit counts tips, not slides.
        QCOMPARE(slides.size(), (ownShown + downloadedShown) * 5);
        int ownSeen = 0;
        int downloadedSeen = 0;
        for (const DisplayTips::Slide& slide : slides) {
            // Only one of a tip's five slides carries its title, so these sums count tips; a title
            // repeated on the certificate slides would make them five times as large.
            ownSeen += slide.tip.title.startsWith(QStringLiteral("own")) ? 1 : 0;
            downloadedSeen += slide.tip.title.startsWith(QStringLiteral("dl")) ? 1 : 0;
        }
        QCOMPARE(ownSeen, ownShown);
        QCOMPARE(downloadedSeen, downloadedShown);
    }

    // A tip's texts are cut to what the editor takes, with an ellipsis.
    void tipTextsAreCut_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("titleShown");
        QTest::addColumn<int>("messageShown");
        QTest::newRow("short") << 12 << 12 << 12;
        // A text of exactly the title's limit stays whole in both places, which also needs a
        // message limit no smaller than the title's.
        QTest::newRow("at the title's length")
            << ShownLimits::tipTitle << ShownLimits::tipTitle << ShownLimits::tipTitle;
        QTest::newRow("2 MiB") << 2 * 1024 * 1024 << ShownLimits::tipTitle
                               << ShownLimits::tipMessage;
    }
    void tipTextsAreCut() {
        QFETCH(int, length);
        QFETCH(int, titleShown);
        QFETCH(int, messageShown);
        const std::string text(std::size_t(length), 'w');
        const Json store{{"EN", Json::array({Json{{"title", text}, {"message", text}}})}};
        // An empty building object adds no tips of its own, and 0 certificates leave a single
        // slide for the one tip.
        const QList<DisplayTips::Slide> slides =
            DisplayTips::slides(Json::object(), store, QStringLiteral("EN"), 0);
        QCOMPARE(slides.size(), 1);
        QCOMPARE(slides.at(0).tip.title.size(), titleShown);
        QCOMPARE(slides.at(0).tip.message.size(), messageShown);
        // The ellipsis counts towards the limit, since a cut text is exactly as long as the limit.
        // It may appear only where something was removed.
        QCOMPARE(slides.at(0).tip.message.endsWith(QChar(0x2026)), messageShown < length);
    }

    // A cut never leaves half of a character outside the basic plane.
    void cutKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString leaf = QString::fromUtf8("\xF0\x9F\x8D\x83"); // two UTF-16 units
        // The limit is 4 units, one of them for the ellipsis. Here the three that are left would
        // be "ab" and half of the leaf, so that half goes too and the result has only 3 units.
        QTest::newRow("pair across the cut") << QStringLiteral("ab") + leaf + QStringLiteral("cd")
                                             << QStringLiteral("ab") + QChar(0x2026);
        // The leaf takes two of the three units, so one letter still fits before the ellipsis.
        QTest::newRow("pair before the cut")
            << leaf + QStringLiteral("abcd") << leaf + QStringLiteral("a") + QChar(0x2026);
        // Two letters and the pair make exactly 4 units, so nothing is cut.
        QTest::newRow("short enough") << QStringLiteral("ab") + leaf << QStringLiteral("ab") + leaf;
    }
    void cutKeepsWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ShownLimits::cut(text, 4), shown);
    }
    // The carbon tile reads the last years and the values under them.
    void carbonKeepsTheLastYears_data() {
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("kept");
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("at the limit") << ShownLimits::carbonYears << ShownLimits::carbonYears;
        QTest::newRow("a thousand") << 1000 << ShownLimits::carbonYears;
    }
    void carbonKeepsTheLastYears() {
        QFETCH(int, years);
        QFETCH(int, kept);
        Json values = Json::array();
        for (int n = 0; n < years; ++n) {
            values.push_back(n);
        }
        // Each value is its own index, so value n belongs to year 1000 + n and a shift between the
        // two lists would show.
        const Json document{{"years", yearList(1000, years)},
                            {"levelData", Json{{"1", Json{{"data", values}}}}}};
        const QStringList shown = CarbonDocument::years(document);
        QCOMPARE(shown.size(), kept);
        QCOMPARE(shown.last(), QString::number(1000 + years - 1));
        const Json level = CarbonDocument::values(document["levelData"]["1"]);
        QCOMPARE(level.size(), std::size_t(kept));
        // With 1000 years the labels end at 1999 and the first value kept is 1000 - kept: the
        // oldest entries go from both lists. With five years nothing goes and the first value is
        // 0.
        QCOMPARE(level.front().get<int>(), years - kept);

        const GraphTileData graph =
            GraphTileData::reduce(QStringLiteral("carbonFp"), document, nullptr);
        // The reduced graph has to apply the same limit to labels and values, or they would no
        // longer pair up.
        QCOMPARE(graph.yearLabels.size(), std::size_t(kept));
        QCOMPARE(graph.current.size(), std::size_t(kept));
        QCOMPARE(graph.current.back(), double(years - 1));
    }

    // The header's texts are cut before they are measured; the markup of a
    // name is shown as it is written.
    void locationTextsAreCutAndPlain() {
        const std::string huge(2 * 1024 * 1024, 'N');
        testContext().cells().publish(QString(CellName::buildingSettings),
                                      Json{{"name", "<b>" + huge},
                                           {"location", "<i>Harbour</i>"},
                                           {"size", std::string(200, '9')}});
        DisplayLocation display(testContext(), QSize(1920, 1080));
        display.resize(460, 170);
        QCOMPARE(display.nameText().size(), ShownLimits::buildingName);
        QVERIFY(display.nameText().startsWith(QStringLiteral("<b>")));
        QVERIFY(display.locationText().startsWith(QStringLiteral("<i>")));
        // The ellipsis takes the last of the allowed characters, so one digit fewer than the limit
        // remains. Only the start is compared, so text after the number does not matter.
        QVERIFY(display.areaText().startsWith(
            QString(ShownLimits::floorArea - 1, QLatin1Char('9')) + QChar(0x2026)));
        for (const QLabel* label : display.findChildren<QLabel*>()) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
};

QTEST_MAIN(TestShownLimits)
#include "tst_shown_limits.moc"
