/*
 * Drives the building settings page end to end against a simulated controller and checks the
 * result in the controller's own store. Setup reads the demo document and its images once, and
 * after each run cleanup writes them back, so tests may overwrite them freely. A typical test
 * prepares the stored state, opens the page in a host, edits inputs or taps image boxes, saves,
 * answers the closing dialog and then reads the store and the local settings. File choices come
 * from a scripted chooser shared with the page, so its answer has to be set before the tap.
 */
#include "app_context_fixture.h"
#include "controls/std_icon_button.h"
#include "controls/std_switch.h"
#include "controls/zelvo_free_form_input.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_dialog.h"
#include "dialogs/zelvo_popup_menu.h"
#include "document_store.h"
#include "page/zelvo_page_controller.h"
#include "page_host_fixture.h"
#include "screen_test_fixture.h"
#include "session/controller_api.h"
#include "session_fixture.h"
#include "settings/building/building_info_page.h"
#include "settings/building/chosen_image.h"
#include "settings/building/image_select_box.h"
#include "sim_app.h"
#include "state/cell_names.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Has to stay above documentName, which is built from it: globals of one source file are
// initialised in the order they are defined.
const QString user = QStringLiteral("demo");
const QString documentName = user + QStringLiteral("_db_info.json");
const QString password = QStringLiteral("tulip");

// The index is a position in BuildingInfoPage::pictures. The same index finds the image in
// demoImages_ and its box on the page.
QString imageName(int index) {
    return UserDocuments::storedName(user, BuildingInfoPage::pictures.at(index));
}

// Answers the page's file chooser with whatever the test put in next.
class ScriptedChooser : public ImageFileChooser {
public:
    // An empty optional stands for a cancelled chooser. The value is not used up by an answer, so
    // a second tap would get the same one until init() resets it.
    std::optional<QString> next;
    // Lets a test wait until a tap has really reached the chooser, and check that it was asked
    // just once.
    int asked = 0;

    // Nothing is awaited here, so the answer is ready as soon as the call returns and no real
    // dialog has to be operated.
    QCoro::Task<std::optional<QString>> choose(QWidget*) override {
        ++asked;
        co_return next;
    }
};

// Gives the bytes a picture file of that format would hold, so tests can write them to disk and
// later compare them with what was stored.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named, since a buffer has no file name from which QImage could derive it.
    image.save(&buffer, format);
    return bytes;
}

// A single colour compresses to very few bytes, so these pictures can exceed the limit on the side
// length without exceeding the one on the byte size.
QImage plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pixels that no compression can shrink much.
QImage noise(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same pixels in each run, so the encoded size and the scaling that
    // follows from it can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 keeps one 32-bit QRgb per pixel, which is what makes this cast and the
        // indexing by x valid.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The top byte stays 0xFF and the three colour bytes are random. That leaves about 3
            // bytes a pixel after compression: 1200 x 1000 pixels come to some 3.6 million bytes,
            // above 2 MiB (2,097,152).
            line[x] = 0xFF000000 | (random.generate() & 0xFFFFFF);
        }
    }
    return image;
}

// Builds the data URL the store holds for a PNG. The type in the prefix is fixed, so the bytes
// passed in should be PNG data.
QString storedValue(const QByteArray& bytes) {
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Undoes storedValue() for whatever picture type the prefix names, as it cuts after the first
// comma. Without a comma indexOf() gives -1, the cut starts at 0 and the whole text is decoded.
QByteArray storedBytes(const QString& value) {
    return QByteArray::fromBase64(value.mid(value.indexOf(QLatin1Char(',')) + 1).toLatin1());
}

// Comparing texts lets a failed QCOMPARE print both documents. The word for a missing document is
// not valid JSON, so it cannot equal the dump of a real one.
QString dumped(const std::optional<Json>& document) {
    return document ? JsonText::dumpText(*document) : QStringLiteral("(none)");
}

// Joins key and title, so one comparison covers both the numbering and the order: a tip "Fresh
// air" under key "2" becomes "2=Fresh air". A tip without a title still appears, as "2=", rather
// than being dropped.
QStringList titles(const Json& tips) {
    QStringList result;
    for (const auto& [key, tip] : tips.items()) {
        result.append(JsonValue::fromStd(key) + QLatin1Char('=') +
                      JsonValue::text(tip, "title").value_or(QString()));
    }
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name. Helpers therefore belong in the plain private section, where they are not
// taken for tests.
class TestBuildingInfoPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If a check fails here, Qt Test runs none of them, so the tests
    // can rely on a complete demo building without checking it again.
    void initTestCase() {
        SessionFixture::setUpProcess();
        initScreenTests();
        QVERIFY(fixture_.startSim());
        // Opens the simulator's own state directory, which is why the simulator has to be started
        // first. Through it the tests see what the controller stored and not what the page
        // believes it sent.
        store_ = std::make_unique<DocumentStore>(fixture_.sim().stateDir());
        const std::optional<Json> demo = store_->readDocument(documentName);
        QVERIFY(demo && demo->is_object() && !demo->empty());
        demo_ = *demo;
        for (int index = 0; index < BuildingInfoPage::ImageCount; ++index) {
            const std::optional<QString> image = store_->loadImage(imageName(index));
            QVERIFY(image && !image->isEmpty());
            // Appended in index order, so demoImages_.at(index) always belongs to
            // imageName(index).
            demoImages_.append(*image);
        }
        chooser_ = std::make_shared<ScriptedChooser>();
    }

    // Runs before each test and again before each data row, so every row gets a new login and the
    // same local settings.
    void init() {
        const auto controller = fixture_.controller();
        QVERIFY(SessionFixture::login(*controller));
        // The 24-hour format and this password are the starting point later checks rely on: one
        // click on the clock switch must lead to 12, and a refused save must leave 24 and the old
        // password.
        QCoro::waitFor(testContext().localSettings().setTimeFormat(24));
        QVERIFY(QCoro::waitFor(testContext().localSettings().setUnlockPassword(password)));
        // With no answer set, a tap on an image box counts as a cancelled choice. Several tests
        // use that to empty a picture without needing a file.
        chooser_->next.reset();
        chooser_->asked = 0;
    }

    // Runs after each test or row, also when a check in it failed. Local settings are not restored
    // here, because init() sets them again.
    void cleanup() {
        // A test may leave a refusal or a delay set in the simulator. Both are taken back so that
        // they do not reach the next row.
        fixture_.command(QStringLiteral("ng-clear"));
        fixture_.command(QStringLiteral("delay 0"));
        SessionFixture::endSession();
        ZelvoPageController::clearPages();
        // Written straight to the store, so the restore does not depend on the page or the session
        // that has just ended.
        QVERIFY(store_->saveDocument(documentName, demo_));
        for (int index = 0; index < BuildingInfoPage::ImageCount; ++index) {
            QVERIFY(store_->saveImage(imageName(index), demoImages_.at(index)));
        }
    }

    // The demo building as stored: texts, unit, tips in order, the five
    // images decoded but not marked as changed, the password handed over.
    void opensWithTheStoredBuilding() {
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        QCOMPARE(page->name()->value(), QStringLiteral("Harbourside Tower"));
        QCOMPARE(page->input(QStringLiteral("building_name"))->text(),
                 QStringLiteral("Harbourside Tower"));
        QCOMPARE(page->input(QStringLiteral("input_location"))->text(), QStringLiteral("Pier 7"));
        QCOMPARE(page->input(QStringLiteral("floor_size"))->text(), QStringLiteral("5200"));
        QCOMPARE(page->unitMenu()->selectedKey(), QStringLiteral("sqm"));
        QCOMPARE(page->input(QStringLiteral("unlock_passwd"))->text(), password);
        // The switch is on for the 24-hour format, which init() has set.
        QVERIFY(page->clockSwitch()->isOn());
        QCOMPARE(page->tips().size(), 4);
        QCOMPARE(page->tips().at(1)->title()->value(), QStringLiteral("Rain on tap"));
        QCOMPARE(page->tips().at(1)->icon()->value(), QStringLiteral("Water.png"));
        // The tip holds the icon's key, while the button shows the path that sceneIconMap() gives
        // for that key. The two are compared separately because they differ.
        QCOMPARE(page->tips().at(1)->iconButton()->iconPath(),
                 ZelvoIcons::sceneIconMap().value(QStringLiteral("Water.png")));
        QCOMPARE(page->tips().at(3)->messageInput()->text(),
                 QString::fromStdString(demo_.at("tips").at("3").at("message").get<std::string>()));
        for (int index = 0; index < BuildingInfoPage::ImageCount; ++index) {
            // The page holds the decoded picture bytes, the store a base64 data URL, so the stored
            // text is decoded before comparing.
            QCOMPARE(page->image(index)->value(), storedBytes(demoImages_.at(index)));
            QVERIFY(!page->imageChanged(index));
            QVERIFY(!page->imageBox(index)->shownImage().isNull());
        }
        // Unchanged images are not sent again: a refused image save would show.
        fixture_.command(QStringLiteral("ng save_image"));
        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        // The page leaves the stack while events are processed, perhaps a little after the save
        // has finished, hence the repeated check.
        QTRY_VERIFY(ZelvoPageController::instance().pages().isEmpty());
        // Saving without an edit must give back the same document, including fields and tips the
        // test never touched.
        QCOMPARE(dumped(store_->readDocument(documentName)), dumped(demo_));
    }

    // A user without a building document starts from the controller's own
    // description, cut to what the inputs take; without one, from the defaults.
    void firstFill_data() {
        QTest::addColumn<Json>("document");        // null: none stored
        QTest::addColumn<Json>("controllerInfo");  // null: no cell; "sim": the controller's
        QTest::addColumn<QStringList>("expected"); // name, location, size, unit

        // The text "sim" is a marker that firstFill() replaces with the simulator's real answer.
        // The expected location is the cut text, ten characters long.
        QTest::newRow("new user, the controller's information")
            << Json() << Json("sim")
            << QStringList{"Zelvo Demo Tower", "Harboursid", "12500", "sqm"};
        // Empty information counts like none, and the size becomes "1". In the row with just a
        // name the size stays empty, so the default is not filled in field by field.
        QTest::newRow("new user, empty controller information")
            << Json() << Json::object() << QStringList{"", "", "1", "sqm"};
        QTest::newRow("new user, no controller information")
            << Json() << Json() << QStringList{"", "", "1", "sqm"};
        QTest::newRow("controller information without a size")
            << Json() << Json{{"name", "Annex"}} << QStringList{"Annex", "", "", "sqm"};
        // An empty name and a missing location both count as blank and are filled from the
        // controller. Size and unit are present and stay, and the number 800 is shown as the text
        // "800".
        QTest::newRow("blanks of the document from the controller")
            << Json{{"name", ""}, {"size", 800}, {"unit", "ft2"}}
            << Json{{"name", "Annex"}, {"location", "Dock 2"}, {"size", "99"}}
            << QStringList{"Annex", "Dock 2", "800", "ft2"};
        // Neither side names a unit here, so the default "sqm" shows.
        QTest::newRow("the document before the controller")
            << Json{{"name", "Own"}, {"location", "Here"}, {"size", "5"}}
            << Json{{"name", "Annex"}, {"location", "Dock 2"}, {"size", "99"}}
            << QStringList{"Own", "Here", "5", "sqm"};
    }
    void firstFill() {
        QFETCH(Json, document);
        QFETCH(Json, controllerInfo);
        QFETCH(QStringList, expected);
        if (document.is_null()) {
            // Deleting the file is what makes the user a new one. The check on remove() can hold
            // because setup and cleanup leave a stored document behind.
            QVERIFY(QFile::remove(QDir(fixture_.sim().stateDir())
                                      .filePath(QStringLiteral("documents/") +
                                                DocumentStore::fileName(documentName))));
            for (int index = 0; index < BuildingInfoPage::ImageCount; ++index) {
                // Saving an empty text removes the image, so a new user has no pictures either.
                QVERIFY(store_->saveImage(imageName(index), QString()));
            }
        } else {
            QVERIFY(store_->saveDocument(documentName, document));
        }
        // Swaps the marker for the real information. This needs the session that init() has logged
        // in.
        if (controllerInfo == Json("sim")) {
            controllerInfo = QCoro::waitFor(testContext().current()->api().getControllerInfo());
        }
        if (!controllerInfo.is_null()) {
            // Published before the page is opened, so the information is already there when the
            // inputs are first filled. For null nothing is published and the page finds no cell.
            testContext().cells().publish(CellName::controllerInfo, controllerInfo);
        }
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        const QStringList shown{page->input(QStringLiteral("building_name"))->text(),
                                page->input(QStringLiteral("input_location"))->text(),
                                page->input(QStringLiteral("floor_size"))->text(),
                                page->unitMenu()->selectedKey()};
        // Comparing the four values as one list checks the inputs as the user sees them; the next
        // two lines check the values behind them.
        QCOMPARE(shown, expected);
        QCOMPARE(page->name()->value(), expected.at(0));
        QCOMPARE(page->location()->value(), expected.at(1));
        QVERIFY(page->tips().isEmpty());
        if (document.is_null()) {
            for (int index = 0; index < BuildingInfoPage::ImageCount; ++index) {
                QVERIFY(page->image(index)->value().isEmpty());
                QCOMPARE(page->imageBox(index)->placeholder(),
                         word(index == BuildingInfoPage::Logo ? QStringLiteral("sel_logo")
                                                              : QStringLiteral("sel_cert")));
            }
        }
    }

    // A stored floor area the inputs would not write that way (a number, a
    // long text) shows whole and is saved back as it came unless edited.
    void floorSizeKeptUnlessEdited_data() {
        QTest::addColumn<Json>("size");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction") << Json(1500.5) << "1500.5";
        QTest::newRow("whole number") << Json(2400) << "2400";
        // Nine digits are more than the seven that can be typed, so this row shows that a stored
        // text is not cut when it is displayed.
        QTest::newRow("nine digits") << Json("123456789") << "123456789";
    }
    void floorSizeKeptUnlessEdited() {
        QFETCH(Json, size);
        QFETCH(QString, shown);
        Json document = demo_;
        document["size"] = size;
        QVERIFY(store_->saveDocument(documentName, document));
        // Each row is saved twice, first untouched and then edited, with a new host and page for
        // each pass.
        for (const bool edited : {false, true}) {
            PageHost host;
            BuildingInfoPage* page = open(host);
            QVERIFY(page);
            QCOMPARE(page->input(QStringLiteral("floor_size"))->text(), shown);
            if (edited) {
                page->input(QStringLiteral("floor_size"))
                    ->lineEdit()
                    ->setText(QStringLiteral("75"));
            }
            QCOMPARE(save(host, page),
                     ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
            const std::optional<Json> stored = store_->readDocument(documentName);
            QVERIFY(stored);
            // The JSON type counts as well: an untouched 2400 must come back as a number and not
            // as "2400", while an edited size is stored as the text "75".
            QVERIFY((*stored)["size"] == (edited ? Json("75") : size));
            // The edited pass must start from the row's own size again, whatever the first pass
            // has stored.
            QVERIFY(store_->saveDocument(documentName, document));
        }
        QVERIFY(store_->saveDocument(documentName, demo_));
    }

    // Every input reaches the controller: the texts, the unit from its menu,
    // a chosen logo, the tips in order, then the clock format and the unlock
    // password on this PC; the page leaves the stack.
    void savesEverything() {
        // The directory and its file vanish with this object, so it has to live until the page has
        // read the logo.
        QTemporaryDir dir;
        const QString logoPath = dir.filePath(QStringLiteral("logo.png"));
        const QByteArray logo = encoded(plain(QSize(40, 20), Qt::red), "PNG");
        QFile file(logoPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(logo) == logo.size());
        // Closing writes out what is still buffered; the page could otherwise read an incomplete
        // picture.
        file.close();

        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        page->input(QStringLiteral("building_name"))->lineEdit()->setText(QStringLiteral("Quay"));
        QLineEdit* size = page->input(QStringLiteral("floor_size"))->lineEdit();
        size->clear();
        size->setFocus();
        // Key clicks pass through the input's own limits, which setText() would partly bypass. The
        // "a" is dropped, "1234567" fills the seven places, and "8" and "9" no longer fit.
        QTest::keyClicks(size, QStringLiteral("12a3456789")); // digits only, seven at most
        QCOMPARE(page->floorSize()->value(), QStringLiteral("1234567"));
        page->unitMenu()->open();
        QVERIFY(page->unitMenu()->openList());
        // The menu entries carry the unit's key as their object name, so the lookup does not
        // depend on the label shown.
        auto* entry = page->unitMenu()->openList()->panel()->findChild<QAbstractButton*>(
            QStringLiteral("ft2"));
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        QTRY_COMPARE(page->unit()->value(), QStringLiteral("ft2"));
        QTRY_COMPARE(page->unitMenu()->shownLabel(), QStringLiteral("ft²"));
        page->input(QStringLiteral("unlock_passwd"))->lineEdit()->setText(QStringLiteral("lily"));
        QTest::mouseClick(page->clockSwitch(), Qt::LeftButton);
        QVERIFY(!page->clock24()->value());

        chooser_->next = logoPath;
        QTest::mouseClick(page->imageBox(BuildingInfoPage::Logo), Qt::LeftButton);
        // The choice is read and decoded in the background, so the value appears only after events
        // have run.
        QTRY_COMPARE(page->image(BuildingInfoPage::Logo)->value(), logo);
        QCOMPARE(chooser_->asked, 1);
        QVERIFY(page->imageChanged(BuildingInfoPage::Logo));
        QVERIFY(!page->imageChanged(BuildingInfoPage::Cert1));

        // One of the four tips goes and one is added at the end. The three that remain must move
        // up to "0", "1" and "2", and the new one takes "3", so no gap stays in the numbering.
        page->removeTip(page->tips().at(0));
        EditableTip* added = page->addDefaultTip();
        added->titleInput()->lineEdit()->setText(QStringLiteral("Last"));
        added->messageInput()->editor()->setPlainText(QStringLiteral("One more"));

        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        QTRY_VERIFY(ZelvoPageController::instance().pages().isEmpty());

        const Json saved = *store_->readDocument(documentName);
        QCOMPARE(JsonValue::text(saved, "name"), QStringLiteral("Quay"));
        QCOMPARE(JsonValue::text(saved, "location"), QStringLiteral("Pier 7"));
        QCOMPARE(JsonValue::text(saved, "size"), QStringLiteral("1234567"));
        QCOMPARE(JsonValue::text(saved, "unit"), QStringLiteral("ft2"));
        QCOMPARE(titles(saved.at("tips")),
                 (QStringList{"0=Rain on tap", "1=Take the stairs", "2=Fresh air", "3=Last"}));
        // A new tip's icon is saved as the path from the table and not as the key
        // "DefaultScene.png". It becomes a key when the user picks an icon from the sheet.
        QCOMPARE(
            saved.at("tips").at("3").at("icon").get<std::string>(),
            ZelvoIcons::sceneIconMap().value(QStringLiteral("DefaultScene.png")).toStdString());
        // A small PNG is stored byte for byte, so the expected value can be built from the file's
        // own bytes.
        QCOMPARE(*store_->loadImage(imageName(BuildingInfoPage::Logo)), storedValue(logo));
        QCOMPARE(*store_->loadImage(imageName(BuildingInfoPage::Cert1)), demoImages_.at(1));
        QCOMPARE(testContext().localSettings().timeFormat(), 12);
        QCOMPARE(QCoro::waitFor(testContext().localSettings().unlockPassword()),
                 std::optional<QString>(QStringLiteral("lily")));
    }

    // Tapping a certificate box empties it and offers the chooser; what is
    // saved for it depends on what comes back. A file that cannot be taken
    // leaves the picture before it ("kept": nothing is sent).
    void chosenFile_data() {
        QTest::addColumn<QByteArray>("file"); // empty: the chooser is cancelled
        QTest::addColumn<QString>("dialog");  // the refusal shown, if any
        QTest::addColumn<QString>("stored");  // "nothing", "kept", "as chosen" or "PNG"
        QTest::addColumn<QSize>("size");      // of the stored picture; invalid: within limits

        const QString refused =
            ZelvoDialog::text(ZelvoDialog::Kind::Error, QStringLiteral("invalid_input"));
        // An empty file leads to no answer from the chooser. The tap has already emptied the box,
        // so the save removes the stored picture.
        QTest::newRow("cancelled") << QByteArray() << QString() << "nothing" << QSize();
        QTest::newRow("not a picture")
            << QByteArray("just some text") << refused << "kept" << QSize();
        // The scale is 1920 / 9000, which makes the height 4 x 0.213 = 0.85. It is expected as 1,
        // so a very flat picture must not end with a height of 0.
        QTest::newRow("wider than a controller's picture may be: scaled to 1920")
            << encoded(plain(QSize(9000, 4), Qt::blue), "PNG") << QString() << "PNG"
            << QSize(1920, 1);
        // About 3 bytes for each of 9 million pixels gives some 27 million bytes, above 16 MiB
        // (16,777,216). The height becomes 1000 x 1920 / 9000 = 213.3, thus 213.
        QTest::newRow("a 9000 px photo over 16 MiB: scaled to 1920")
            << encoded(noise(QSize(9000, 1000)), "PNG") << QString() << "PNG" << QSize(1920, 213);
        QTest::newRow("small JPEG as it is") << encoded(plain(QSize(120, 90), Qt::yellow), "JPG")
                                             << QString() << "as chosen" << QSize(120, 90);
        // Halving gives 1920 x 480. The JPEG is stored as PNG here, since a scaled picture has to
        // be encoded anew.
        QTest::newRow("wide picture scaled to 1920")
            << encoded(plain(QSize(3840, 960), Qt::green), "JPG") << QString() << "PNG"
            << QSize(1920, 480);
        // Both sides are below 1920, so it is the byte size that forces the scaling. The final
        // size depends on how well the noise compresses and is left open; chosenFile() checks the
        // proportions instead.
        QTest::newRow("over 2 MiB scaled down")
            << encoded(noise(QSize(1200, 1000)), "PNG") << QString() << "PNG" << QSize();
    }
    void chosenFile() {
        QFETCH(QByteArray, file);
        QFETCH(QString, dialog);
        QFETCH(QString, stored);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        if (!file.isEmpty()) {
            // The JPEG and the plain text get the same .png name, so these rows also show that the
            // content decides and not the suffix.
            const QString path = dir.filePath(QStringLiteral("chosen.png"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
            chooser_->next = path;
        }
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        QTest::mouseClick(page->imageBox(BuildingInfoPage::Cert2), Qt::LeftButton);
        // Waiting for the chooser first matters: just after the tap the page might not be waiting
        // yet, and the next check would pass too early.
        QTRY_COMPARE(chooser_->asked, 1);
        // The picture is decoded off the screen's thread, behind the indicator.
        QTRY_VERIFY(!page->isWaiting());
        if (!dialog.isEmpty()) {
            // The refusal has to be answered before saving. Otherwise save() could find this
            // dialog first and return its text in place of the closing one.
            QCOMPARE(answerDialog(host), dialog);
        }
        const bool kept = stored == QStringLiteral("kept");
        // A cancelled choice counts as a change as well, because the box was emptied. Just the
        // refused file leaves the picture unchanged.
        QCOMPARE(page->imageChanged(BuildingInfoPage::Cert2), !kept);
        if (kept) {
            QCOMPARE(page->image(BuildingInfoPage::Cert2)->value(),
                     storedBytes(demoImages_.at(BuildingInfoPage::Cert2)));
        }
        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));

        const std::optional<QString> value = store_->loadImage(imageName(BuildingInfoPage::Cert2));
        if (kept) {
            QCOMPARE(value, std::optional<QString>(demoImages_.at(BuildingInfoPage::Cert2)));
        } else if (stored == QStringLiteral("nothing")) {
            QVERIFY(!value); // "" removes it from the controller
        } else {
            QVERIFY(value);
            const QByteArray bytes = storedBytes(*value);
            const QImage image = QImage::fromData(bytes);
            if (stored == QStringLiteral("as chosen")) {
                // A picture within both limits is not encoded again, so the bytes must be
                // identical and not merely look the same.
                QCOMPARE(bytes, file);
            } else {
                // P is no hex digit, so the escape ends after 89 and the text is the first four
                // bytes of a PNG file.
                QVERIFY(bytes.startsWith("\x89PNG"));
                QVERIFY(bytes.size() <= ChosenImage::maxBytes);
                QVERIFY(qMax(image.width(), image.height()) <= ChosenImage::maxSide);
            }
            if (size.isValid()) {
                QCOMPARE(image.size(), size);
            } else {
                // Of the rows that store a picture, the one above the byte limit is the one
                // without a size. This check makes sure the generated file really is too large.
                QVERIFY(file.size() > ChosenImage::maxBytes);
                QVERIFY(image.width() < 1200);
                // The source has the ratio 1200 / 1000 = 1.2. The tolerance allows for rounding to
                // whole pixels: 800 x 667, for example, gives 1.1994.
                QVERIFY(qAbs(double(image.width()) / image.height() - 1.2) < 0.01);
            }
        }
        // The other images stay as they were.
        QCOMPARE(*store_->loadImage(imageName(BuildingInfoPage::Cert1)), demoImages_.at(1));
    }

    // The tips go in list order up to the first one without a title or a
    // message, numbered from "0".
    void tipsUpToTheFirstIncomplete_data() {
        QTest::addColumn<QStringList>("tips"); // "title|message"
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("three complete")
            << QStringList{"A|a", "B|b", "C|c"} << QStringList{"0=A", "1=B", "2=C"};
        // The complete third tip is lost too: saving stops at the gap and does not skip over it.
        QTest::newRow("second without message")
            << QStringList{"A|a", "B|", "C|c"} << QStringList{"0=A"};
        QTest::newRow("second without title")
            << QStringList{"A|a", "|b", "C|c"} << QStringList{"0=A"};
        QTest::newRow("first without message") << QStringList{"A|", "B|b"} << QStringList{};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void tipsUpToTheFirstIncomplete() {
        QFETCH(QStringList, tips);
        QFETCH(QStringList, saved);
        // A document without tips gives the page an empty list, so the tips added below are the
        // only ones.
        QVERIFY(store_->saveDocument(documentName, Json{{"name", "Quay"}}));
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        for (const QString& tip : tips) {
            EditableTip* editor = page->addDefaultTip();
            // "B|" gives the title "B" and an empty message, "|b" an empty title and the message
            // "b".
            editor->titleInput()->lineEdit()->setText(tip.section(QLatin1Char('|'), 0, 0));
            editor->messageInput()->editor()->setPlainText(tip.section(QLatin1Char('|'), 1));
        }
        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        // at() throws when the key is missing, so "tips" must be stored even when there is no tip
        // to save.
        QCOMPARE(titles(store_->readDocument(documentName)->at("tips")), saved);
    }

    // Refused before anything is sent: the page stays with its edits and the
    // controller keeps its document.
    void refusedBeforeSaving_data() {
        QTest::addColumn<QString>("floorSize");
        QTest::addColumn<QString>("unlock");
        QTest::addColumn<QString>("dialog");
        // The text joins the input's label and the reason, so a refusal must also name the right
        // field.
        const QString zero = ZelvoDialog::text(
            ZelvoDialog::Kind::Error, word(QStringLiteral("floor_size")) + QStringLiteral(" - ") +
                                          word(QStringLiteral("numbers_only")));
        QTest::newRow("floor size 0") << "0" << password << zero;
        QTest::newRow("floor size 000") << "000" << password << zero;
        // The floor size is valid here, so the refusal can come from the password alone.
        QTest::newRow("empty unlock password")
            << "12"
            << ""
            << ZelvoDialog::text(ZelvoDialog::Kind::Error,
                                 word(QStringLiteral("unlock_passwd")) + QStringLiteral(" - ") +
                                     word(QStringLiteral("fields_empty")));
    }
    void refusedBeforeSaving() {
        QFETCH(QString, floorSize);
        QFETCH(QString, unlock);
        QFETCH(QString, dialog);
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        page->input(QStringLiteral("building_name"))->lineEdit()->setText(QStringLiteral("Quay"));
        page->input(QStringLiteral("floor_size"))->lineEdit()->setText(floorSize);
        page->input(QStringLiteral("unlock_passwd"))->lineEdit()->setText(unlock);
        // The chooser answers with a cancel, which empties the logo and marks it as changed. Had
        // the page sent its images before checking the inputs, the stored logo compared below
        // would be gone.
        QTest::mouseClick(page->imageBox(BuildingInfoPage::Logo), Qt::LeftButton);
        QTest::mouseClick(page->clockSwitch(), Qt::LeftButton);

        QCOMPARE(save(host, page), dialog);
        QCOMPARE(ZelvoPageController::instance().top(), page);
        QCOMPARE(page->input(QStringLiteral("building_name"))->text(), QStringLiteral("Quay"));
        // The refused value stays in the input as typed, "000" included, so the user can correct
        // it.
        QCOMPARE(page->floorSize()->value(), floorSize);
        QCOMPARE(dumped(store_->readDocument(documentName)), dumped(demo_));
        QCOMPARE(*store_->loadImage(imageName(BuildingInfoPage::Logo)), demoImages_.at(0));
        QCOMPARE(testContext().localSettings().timeFormat(), 24);
    }

    // An empty floor size is not refused: it is saved as "".
    void emptyFloorSizeSaved() {
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        // An empty text is treated differently from "0": the first is accepted, the second
        // refused.
        page->input(QStringLiteral("floor_size"))->lineEdit()->clear();
        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        QCOMPARE(JsonValue::text(*store_->readDocument(documentName), "size"), QString());
    }

    // The controller refuses: the page stays open with the user's edits.
    // The clock format is set once the images are through, whether the
    // document is saved or not; a refused image stops before it.
    void controllerRefuses_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("timeFormat");
        // The emptied certificate goes through and the clock is set to 12 before the document is
        // refused. In the other row the image fails first, so the clock stays at 24.
        QTest::newRow("document refused")
            << "save_json"
            << ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("set_fail")) << 12;
        QTest::newRow("image refused")
            << "save_image"
            << ZelvoDialog::text(ZelvoDialog::Kind::Error, QStringLiteral("set_fail")) << 24;
    }
    void controllerRefuses() {
        // Inside this test the variable hides the word() function that other tests use to look up
        // texts.
        QFETCH(QString, word);
        QFETCH(QString, dialog);
        QFETCH(int, timeFormat);
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        page->input(QStringLiteral("building_name"))->lineEdit()->setText(QStringLiteral("Quay"));
        page->input(QStringLiteral("unlock_passwd"))->lineEdit()->setText(QStringLiteral("lily"));
        QTest::mouseClick(page->clockSwitch(), Qt::LeftButton);
        // Emptied through a cancelled choice, so that the save has one changed image to send
        // before the document.
        QTest::mouseClick(page->imageBox(BuildingInfoPage::Cert3), Qt::LeftButton);
        QTRY_COMPARE(chooser_->asked, 1);
        // Refusals start only now, after the page has opened and the edits are made, so they
        // concern the save alone.
        fixture_.command(QStringLiteral("ng ") + word);

        QCOMPARE(save(host, page), dialog);
        QCOMPARE(ZelvoPageController::instance().top(), page);
        QVERIFY(!page->isWaiting());
        QCOMPARE(page->input(QStringLiteral("building_name"))->text(), QStringLiteral("Quay"));
        QVERIFY(!page->clockSwitch()->isOn());
        QCOMPARE(testContext().localSettings().timeFormat(), timeFormat);
        QCOMPARE(dumped(store_->readDocument(documentName)), dumped(demo_));
        // The password is stored after the document, so it must be the old one in both rows.
        QCOMPARE(QCoro::waitFor(testContext().localSettings().unlockPassword()),
                 std::optional<QString>(password));

        // Once the controller takes it again, the same edits go through. An
        // image stored before the document was refused is not sent again:
        // refusing images now would show.
        fixture_.command(QStringLiteral("ng-clear"));
        fixture_.command(QStringLiteral("delay 0"));
        // Just in this row has the image already been stored. In the other one it still has to be
        // sent, so refusing images again would make the second save fail.
        if (word == QLatin1String("save_json")) {
            fixture_.command(QStringLiteral("ng save_image"));
        }
        QCOMPARE(save(host, page),
                 ZelvoDialog::text(ZelvoDialog::Kind::Message, QStringLiteral("succeed")));
        QCOMPARE(JsonValue::text(*store_->readDocument(documentName), "name"),
                 QStringLiteral("Quay"));
        QVERIFY(!store_->loadImage(imageName(BuildingInfoPage::Cert3)));
    }

    // The page may go while its save waits for the controller: the save
    // finishes with what the page held when it was pressed.
    void pageGoneDuringTheSave() {
        PageHost host;
        // A QPointer becomes null when the page is destroyed, so the test can confirm that the
        // page is gone while the save is still running.
        QPointer<BuildingInfoPage> page = open(host);
        QVERIFY(page);
        page->input(QStringLiteral("building_name"))->lineEdit()->setText(QStringLiteral("Quay"));
        page->input(QStringLiteral("unlock_passwd"))->lineEdit()->setText(QStringLiteral("lily"));
        fixture_.command(QStringLiteral("delay 300"));
        // The task starts at once and runs to its first wait. With the delay set it is still
        // waiting for the controller when the page is deleted on the next line.
        QCoro::Task<bool> saving = page->save();
        delete page.data();
        QVERIFY(page.isNull());
        // Until here the save has not finished. The task has to be awaited before the store and
        // the password can show its result.
        QCoro::waitFor(std::move(saving));
        QCOMPARE(JsonValue::text(*store_->readDocument(documentName), "name"),
                 QStringLiteral("Quay"));
        QCOMPARE(QCoro::waitFor(testContext().localSettings().unlockPassword()),
                 std::optional<QString>(QStringLiteral("lily")));
    }

    // "+" adds a tip with the default scene icon; the icon sheet marks the
    // tip's icon, takes another and stays open; delete removes the tip.
    void tipEditors() {
        QVERIFY(store_->saveDocument(documentName, Json{{"name", "Quay"}}));
        PageHost host;
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        auto* plus = page->rightHalf()->findChild<QAbstractButton*>(QStringLiteral("addTip"));
        QVERIFY(plus);
        QTest::mouseClick(plus, Qt::LeftButton);
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(page->tips().size(), 2);
        EditableTip* tip = page->tips().at(0);
        const QString defaultIcon =
            ZelvoIcons::sceneIconMap().value(QStringLiteral("DefaultScene.png"));
        QCOMPARE(tip->icon()->value(), defaultIcon);
        QCOMPARE(tip->iconButton()->iconPath(), defaultIcon);
        // A new tip is in the list at once but becomes visible after the layout has run, and a
        // click needs a visible button.
        QTRY_VERIFY(tip->isVisible());

        QTest::mouseClick(tip->iconButton(), Qt::LeftButton);
        ModalOverlay* sheet = tip->iconSheet();
        QVERIFY(sheet);
        // Finds an icon button by its key in the table. Gives null for an unknown key, and is
        // valid as long as the sheet exists.
        const auto choice = [sheet](const char* key) {
            return sheet->panel()->findChild<StdIconButton*>(QString::fromLatin1(key));
        };
        QCOMPARE(sheet->panel()->findChildren<StdIconButton*>().size(),
                 ZelvoIcons::sceneIconMap().size());
        // The path of the default icon is no key of the table: nothing is marked.
        QCOMPARE(choice("DefaultScene.png")->colour(), QColor(Qt::black));
        // From here on the tip holds a key of the table instead of a path, so the sheet can mark
        // the choice.
        QTest::mouseClick(choice("Water.png"), Qt::LeftButton);
        QCOMPARE(tip->icon()->value(), QStringLiteral("Water.png"));
        QCOMPARE(choice("Water.png")->colour(), QColor::fromRgba(ZelvoColors::active));
        QCOMPARE(tip->iconButton()->iconPath(),
                 ZelvoIcons::sceneIconMap().value(QStringLiteral("Water.png")));
        QTest::mouseClick(choice("Wind.png"), Qt::LeftButton);
        // Taking another icon must remove the mark from the one before, so at most one of the two
        // is marked.
        QCOMPARE(choice("Water.png")->colour(), QColor(Qt::black));
        QCOMPARE(choice("Wind.png")->colour(), QColor::fromRgba(ZelvoColors::active));
        QVERIFY(!sheet->isFinished());
        QCOMPARE(dumped(tip->getDetails()),
                 dumped(Json{{"icon", "Wind.png"}, {"title", ""}, {"message", ""}}));
        // Choosing does not close the sheet, so it is closed here before the tip under it is
        // clicked.
        sheet->finish();

        QTest::mouseClick(tip->deleteButton(), Qt::LeftButton);
        QCOMPARE(page->tips().size(), 1);
        // Compares just the address. The removed tip may already be on its way to deletion and
        // must not be used any more.
        QVERIFY(page->tips().at(0) != tip);
        // The list shrinks at once, while the widget itself goes later in the event loop.
        QTRY_VERIFY(page->findChildren<EditableTip*>().size() == 1);
    }

    // The dialog behind the standard chooser offers the picture types; a
    // cancel answers nothing, a chosen file its path.
    void standardChooserUsesTheFileDialog() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(plain(QSize(4, 4), Qt::red).save(path));
        TestScreen screen;
        const std::shared_ptr<ImageFileChooser> chooser = ImageFileChooser::standard();
        for (const bool accept : {false, true}) {
            // The task runs up to the open dialog and then waits. It has to be kept, since its
            // result is collected after the dialog is answered.
            QCoro::Task<std::optional<QString>> choosing = chooser->choose(&screen);
            QFileDialog* dialog = nullptr;
            // The inner parentheses mark an intended assignment. The macro evaluates it again
            // until the dialog exists, so the pointer is set when the wait ends.
            QTRY_VERIFY((dialog = screen.findChild<QFileDialog*>()));
            QCOMPARE(dialog->nameFilters(), QStringList{"images (*.png *.jpg *.gif)"});
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            if (accept) {
                dialog->selectFile(path);
                // Called through the base class, where accept() is public; being virtual, it still
                // runs the version of QFileDialog.
                static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
            } else {
                dialog->reject();
            }
            const std::optional<QString> chosen = QCoro::waitFor(std::move(choosing));
            QCOMPARE(chosen, accept ? std::optional<QString>(path) : std::nullopt);
            // The old dialog has to be gone before the second pass, or findChild() could return it
            // instead of the new one.
            QTRY_VERIFY(!screen.findChild<QFileDialog*>());
        }
    }

    // The two halves side by side within the page; inputs at 35 % of the
    // page width; the logo box and the certificate boxes inside the left
    // half, the certificates wrapping with 8 pixels between them.
    void layoutAtScreenSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1024x720") << QSize(1024, 720);
    }
    void layoutAtScreenSize() {
        QFETCH(QSize, screen);
        PageHost host(screen);
        BuildingInfoPage* page = open(host);
        QVERIFY(page);
        // Gives the layouts time to settle, since positions are read just once below and not
        // polled.
        QTest::qWait(50);
        const int pageWidth = page->pageSize().width();
        const QRect left(page->leftHalf()->mapTo(page, QPoint()), page->leftHalf()->size());
        const QRect right(page->rightHalf()->mapTo(page, QPoint()), page->rightHalf()->size());
        // QRect::right() is the last column inside, left + width - 1, so "less than" already means
        // that the halves do not overlap.
        QVERIFY(left.right() < right.left());
        QVERIFY(right.right() <= page->width());
        QVERIFY(left.bottom() <= page->height() && right.bottom() <= page->height());
        QCOMPARE(page->input(QStringLiteral("building_name"))->width(),
                 qRound(pageWidth * BuildingInfoPage::inputShare));

        // Maps a widget to the coordinates of the left half, so boxes with different parents can
        // be compared with each other.
        const auto inLeft = [page](QWidget* widget) {
            return QRect(widget->mapTo(page->leftHalf(), QPoint()), widget->size());
        };
        const QRect logo = inLeft(page->imageBox(BuildingInfoPage::Logo));
        QCOMPARE(logo.height(), BuildingInfoPage::logoHeight);
        QVERIFY(logo.right() < page->leftHalf()->width());
        QList<QRect> certificates;
        for (int index = BuildingInfoPage::Cert1; index <= BuildingInfoPage::Cert4; ++index) {
            certificates.append(inLeft(page->imageBox(index)));
            QCOMPARE(certificates.last().size(), BuildingInfoPage::certificateSize);
            QVERIFY(certificates.last().right() < page->leftHalf()->width());
            QVERIFY(certificates.last().top() > logo.bottom());
        }
        for (int index = 1; index < certificates.size(); ++index) {
            const QRect& before = certificates.at(index - 1);
            const QRect& box = certificates.at(index);
            // Neighbours with the same top share a row. The 1 is subtracted because right() lies
            // inside the box: a box from 0 to 99 and the next one at 108 leave 108 - 99 - 1 = 8
            // pixels.
            if (box.top() == before.top()) {
                QCOMPARE(box.left() - before.right() - 1, BuildingInfoPage::certificateGap);
            } else {
                // A different top means the box has wrapped. The gap is then measured downwards,
                // and the new row has to start at the left edge of the first box.
                QCOMPARE(box.top() - before.bottom() - 1, BuildingInfoPage::certificateGap);
                QCOMPARE(box.left(), certificates.first().left());
            }
        }
        for (EditableTip* tip : page->tips()) {
            QVERIFY(tip->width() <= page->rightHalf()->width());
        }
    }

private:
    // Gives null when the host cannot show the page. A QVERIFY in here would leave just this
    // helper, so each caller checks the pointer and ends its own test.
    BuildingInfoPage* open(PageHost& host) {
        auto* page = new BuildingInfoPage(testContext(), password, chooser_);
        return host.show(page) ? page : nullptr;
    }

    // Waits for the page's dialog, answers it and gives its text.
    static QString answerDialog(PageHost& host) {
        ModalOverlay* dialog = nullptr;
        QString text;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (ModalOverlay* overlay : ModalOverlay::openOn(host.screen())) {
                    // An overlay without a label named "text" is passed over, so other overlays on
                    // the screen are not mistaken for the dialog.
                    if (auto* label =
                            overlay->panel()->findChild<QLabel*>(QStringLiteral("text"))) {
                        dialog = overlay;
                        text = label->text();
                        return true;
                    }
                }
                return false;
            },
            10000);
        if (shown) {
            QTest::keyClick(dialog, Qt::Key_Return);
        }
        return text;
    }

    // Saves and answers the dialog that ends it; its text.
    static QString save(PageHost& host, BuildingInfoPage* page) {
        QCoro::Task<bool> saving = page->save();
        const QString text = answerDialog(host);
        QCoro::waitFor(std::move(saving));
        return text;
    }

    SessionFixture fixture_;
    std::unique_ptr<DocumentStore> store_;
    // The demo document as found at the start. Tests change copies of it, because cleanup() writes
    // this one back.
    Json demo_;
    QStringList demoImages_;
    // Held by the test and by each page it opens, so the answer set here is the one the page
    // receives.
    std::shared_ptr<ScriptedChooser> chooser_;
};

// Supplies main(), which runs the slots of the class. The include below it adds the meta-object
// code, needed there because a class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestBuildingInfoPage)
#include "tst_building_info_page.moc"
