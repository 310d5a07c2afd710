/*
 * Presses save in four editors while their documents are still on the way, and checks that this
 * brings up a message and writes nothing. A row's name picks a factory, a save function and a
 * document, so one test body serves all the editors. The document is read before the save and
 * again once the page shows its content, and the two must match.
 */
#include "app_context_fixture.h"
#include "editor_fixture.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "settings/building/building_info_page.h"
#include "settings/carbon/carbon_fp_setting_page.h"
#include "settings/energy/energy_setting_page.h"
#include "settings/water/water_efficiency_page.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <functional>

namespace {

using Save = std::function<QCoro::Task<bool>(ZelvoPage*)>;

struct Editor {
    std::function<ZelvoPage*()> make;
    Save save;
    QString document;
};

// The cast is unchecked: pass only a page that the same Editor's make returned.
template <typename Page> Save saveOf() {
    return [](ZelvoPage* page) { return static_cast<Page*>(page)->save(); };
}

Editor editor(const QString& name) {
    if (name == QLatin1String("energy")) {
        return {[] { return new EnergySettingPage(testContext()); }, saveOf<EnergySettingPage>(),
                "demo_db_energy.json"};
    }
    if (name == QLatin1String("water")) {
        return {[] { return new WaterEfficiencyPage(testContext()); },
                saveOf<WaterEfficiencyPage>(), "demo_db_water.json"};
    }
    if (name == QLatin1String("carbon")) {
        return {[] { return new CarbonFpSettingPage(testContext()); },
                saveOf<CarbonFpSettingPage>(), "demo_db_carbonfp.json"};
    }
    // Any name not matched above ends here; the data rows use "building".
    return {[] { return new BuildingInfoPage(testContext(), QStringLiteral("tulip")); },
            saveOf<BuildingInfoPage>(), "demo_db_info.json"};
}

} // namespace

class TestEditorsStillLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.start());
    }
    void cleanup() {
        // Lifted here and not in the test, because a failed check leaves the test early and the
        // next row would log in with the delay still on.
        fixture_.session().command(QStringLiteral("delay 0"));
        fixture_.reset();
    }

    // Save pressed while the editor still loads its documents: it says so,
    // sends nothing, and the page then loads as always.
    void saveBeforeLoadingSaysSo_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"energy", "water", "carbon", "building"}) {
            QTest::newRow(name) << name;
        }
    }
    void saveBeforeLoadingSaysSo() {
        QFETCH(QString, name);
        const Editor made = editor(name);
        QVERIFY(fixture_.login());
        const Json before = fixture_.stored(made.document);
        // Set after the login and the first read, so only the page's own loading is slowed enough
        // for its loading screen to be seen.
        fixture_.session().command(QStringLiteral("delay 300"));
        PageHost host;
        ZelvoPage* page = made.make();
        host.host()->pushPage(page);
        QTRY_COMPARE(page->shownScreen(), ZelvoPage::Screen::Loading);
        // The task is kept so its message can be answered before its result is awaited.
        QCoro::Task<bool> saving = made.save(page);
        QCOMPARE(EditorFixture::answer(host.screen()), EditorFixture::messageText("still_loading"));
        QVERIFY(!QCoro::waitFor(std::move(saving)));
        QTRY_COMPARE_WITH_TIMEOUT(page->shownScreen(), ZelvoPage::Screen::Content, 10000);
        QVERIFY(fixture_.stored(made.document) == before);
    }

private:
    EditorFixture fixture_;
};

QTEST_MAIN(TestEditorsStillLoading)
#include "tst_editors_still_loading.moc"
