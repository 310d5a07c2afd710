/*
 * Shows two settings pages over a simulated controller and compares their rows and frames with the
 * simulator's identity and with a rooms document the tests write. The simulator starts once, and
 * the document found in its state directory is kept in demo_. Tests then change or delete that
 * document on disk through store_ or its file path, which has to happen before the page is shown
 * because the page reads it on opening. After every test the session is ended and demo_ is written
 * back, so the next test starts from the same document.
 */
#include "app_context_fixture.h"
#include "controls/list_item.h"
#include "document_store.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "session/command_handler.h"
#include "session/controller_api.h"
#include "session_fixture.h"
#include "settings/air_quality/air_quality_settings_page.h"
#include "settings/hub/version_info_page.h"
#include "sim_app.h"
#include "state/cell_names.h"
#include "style/frame.h"
#include "style/words.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

class TestVersionAndRoomPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.startSim());
        // Built only after startSim(), since it works on the directory the simulator keeps its
        // state in.
        store_ = std::make_unique<DocumentStore>(fixture_.sim().stateDir());
        const std::optional<Json> demo = store_->readDocument(iaqDocument());
        // A room must exist, not just the document: roomsInDocumentOrder takes the first point of
        // the first room from demo_.
        QVERIFY(demo && demo->is_object() && !demo->empty());
        demo_ = *demo;
    }
    void cleanup() {
        SessionFixture::endSession();
        // Saving also brings the file back after noDocumentShowsNoRooms has removed it.
        QVERIFY(store_->saveDocument(iaqDocument(), demo_));
    }

    // Name, model, this program's version and the controller's version of
    // the controller logged in to.
    void versionInfoShowsTheController() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        PageHost host;
        auto* page = new VersionInfoPage(testContext());
        QVERIFY(host.show(page));
        const ControllerIdentity& sim = fixture_.sim().identity();
        // The model row carries the prefix: a simulator model of "300" would have to show as
        // "QMX300".
        const QList<std::pair<QString, QString>> expected{
            {QStringLiteral("controller_name"), sim.name},
            {QStringLiteral("model_number"), QStringLiteral("QMX") + sim.model},
            {QStringLiteral("app_version"), QStringLiteral(ZELVO_VERSION)},
            {QStringLiteral("system_version"), sim.version}};
        for (const auto& [key, value] : expected) {
            // Checked before the compares, which use the row's pointer; the message names the
            // missing key.
            QVERIFY2(page->row(key), qPrintable(key));
            QCOMPARE(page->row(key)->labelText(), word(key));
            QCOMPARE(page->row(key)->valueText(), value);
        }
    }

    // A controller known without a model shows no model number, not "QMX".
    void versionInfoWithoutModel() {
        AppContext& access = testContext();
        const QString mac = QStringLiteral("02:00:00:00:09:09");
        // The stored entry has an address and a name but no model. No login follows in this test,
        // so "Plant room" can only come from this entry.
        QCoro::waitFor(access.localSettings().updateControllerInfo(
            Json{{"macaddr", JsonValue::toStd(mac)}, {"name", "Plant room"}}));
        QCoro::waitFor(access.localSettings().setCurrentController(mac));
        QVERIFY(access.createController(
            std::make_shared<CommandHandler>(access, QStringLiteral("demo"))));
        PageHost host;
        auto* page = new VersionInfoPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->row(QStringLiteral("controller_name"))->valueText(),
                 QStringLiteral("Plant room"));
        // A null QString compares equal to an empty one, so either passes.
        QCOMPARE(page->row(QStringLiteral("model_number"))->valueText(), QString());
    }

    // The rooms of the document as it is when the page opens, in its order,
    // a room with only unknown points or none included; the frames wrap
    // across the page; the tile's cell is left alone.
    void roomsInDocumentOrder() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        const Json knownPoint = demo_.begin().value().at(0);
        // The names are out of alphabetical order: sorting anywhere on the way would put Annex
        // first and Zeta Hall last.
        QVERIFY(store_->saveDocument(iaqDocument(),
                                     Json{{"Zeta Hall", Json::array({knownPoint})},
                                          {"Atrium", Json::array({Json{{"id", "no.such"}}})},
                                          {"Lab", Json::array()},
                                          {"Boiler Room", Json::array({knownPoint})},
                                          {"Annex", Json::array({knownPoint})}}));
        AppContext& access = testContext();
        const auto roomsCell = access.cells().jsonCell(QString(CellName::airQualityRooms));
        // Taken after the login and before the page opens, so that a difference afterwards can
        // only come from opening the page.
        const JsonSnapshot roomsBefore = roomsCell->value();

        PageHost host;
        auto* page = new AirQualitySettingsPage(testContext());
        QVERIFY(host.show(page));
        QCOMPARE(page->roomNames(),
                 QStringList({QStringLiteral("Zeta Hall"), QStringLiteral("Atrium"),
                              QStringLiteral("Lab"), QStringLiteral("Boiler Room"),
                              QStringLiteral("Annex")}));
        QCOMPARE(roomsCell->value(), roomsBefore);

        // The indexes below count on findChildren listing the frames in the order of the rooms.
        const QList<Frame*> frames = page->bodyPart()->findChildren<Frame*>();
        QCOMPARE(frames.size(), 5);
        for (const Frame* frame : frames) {
            QCOMPARE(frame->panelRect().width(), qreal(AirQualitySettingsPage::roomWidth));
            QCOMPARE(frame->findChild<QLabel*>()->height(), AirQualitySettingsPage::roomHeight);
        }
        // 1440 wide beside the side menu: four frames in the first line.
        QCOMPARE(frames.at(3)->y(), frames.at(0)->y());
        QVERIFY(frames.at(3)->x() > frames.at(0)->x());
        // The fifth room is what proves the wrap: index 3 still shares the first line, index 4 has
        // to start lower.
        QVERIFY(frames.at(4)->y() > frames.at(0)->y());
    }

    // Without an IAQ monitoring document the page is empty, not failed.
    void noDocumentShowsNoRooms() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        // remove() returns false for a missing file, so this also proves that the document was
        // there until now.
        QVERIFY(QFile::remove(
            QDir(fixture_.sim().stateDir())
                .filePath(QStringLiteral("documents/") + DocumentStore::fileName(iaqDocument()))));

        PageHost host;
        auto* page = new AirQualitySettingsPage(testContext());
        QVERIFY(host.show(page));
        QVERIFY(page->roomNames().isEmpty());
    }

private:
    static QString iaqDocument() { return QString(ControllerApi::iaqDocument); }

    SessionFixture fixture_;
    std::unique_ptr<DocumentStore> store_;
    // The document as first read, set once in initTestCase; cleanup restores it and
    // roomsInDocumentOrder borrows a point from it.
    Json demo_;
};

QTEST_MAIN(TestVersionAndRoomPages)
#include "tst_version_and_room_pages.moc"
