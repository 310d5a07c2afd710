/*
 * Checks that figures kept by one AppContext come back in a second one on the same data directory,
 * and how the reader treats files it cannot accept. The round trip publishes cells, calls save(),
 * then restores into fresh cells and compares both the values and the marks of age. The other
 * tests write a file to filePath() by hand before restore(): a file bad as a whole is refused and
 * renamed, while a single bad entry is dropped and the rest is used.
 */
#include "app_context_fixture.h"
#include "data/data_set_names.h"
#include "data/kept_figures.h"
#include "state/cell_names.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives a null snapshot when the cell does not exist, so a negated call reads as "no such
// document". Callers that dereference the result rely on the cell being there.
JsonSnapshot documentOf(AppContext& access, QLatin1StringView name) {
    const auto cell = access.cells().find<JsonSnapshot>(QString(name));
    return cell ? cell->value() : nullptr;
}

// Puts content where the kept figures are read from.
bool putKept(const KeptFigures& kept, const QByteArray& content, qint64 size = -1) {
    // QFile creates the file but not its folder, so the data directory has to exist already.
    QFile file(kept.filePath());
    // A size of zero or more stretches or cuts the file after the write; the default of -1 leaves
    // it as written. Bytes added by stretching are zero.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           (size < 0 || file.resize(size));
}

} // namespace

// The figures of the last load, kept for a start without the controller.
class TestKeptFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What one program kept, the next one shows as it was, marked as old.
    void keptFiguresComeBackAsTheyWere() {
        QTemporaryDir dir;
        {
            // The inner block destroys this context before the next one is made, so whatever the
            // second shows can only have come from disk.
            AppContext access(testConfig(dir.path()));
            // The time has to be set before save(): the copy is stamped with the controller's
            // time, as savedAt() shows below, not with the PC's clock.
            access.cells().dateTimeInfo()->set(Json{{"date", "2024-03-15"}, {"time", "14:32:10"}});
            access.cells().publish(CellName::buildingSettings, Json{{"name", "Harbourside"}});
            access.cells().publish(DataSetName::energy24hState, Json{{"m1", {1, 2, 3}}});
            access.cells().publishText(CellName::logo,
                                       QStringLiteral("data:image/png;base64,AAAA"));
            // Only the second certificate is published; the first stays out, so that the restore
            // can be seen not to invent it.
            access.cells().publishText(CellName::certificates.at(1), QStringLiteral("BBBB"));
            access.cells().publishValue(QString(CellName::airQualityRooms),
                                        QStringList{"iaq1", "iaq2"});
            // The number needs more than 32 bits, and the cell's type must be the same qint64 that
            // find() asks for later.
            access.cells().publishValue(QString(CellName::oldestEnergy), qint64(202201010000));
            KeptFigures kept(access);
            QVERIFY(kept.save());
            QCOMPARE(kept.savedAt(), access.cells().dateTimeInfo()->value());
        }
        AppContext access(testConfig(dir.path()));
        KeptFigures kept(access);
        // Before the restore the figures count as live; the same question after it must give the
        // opposite answer.
        QVERIFY(kept.live());
        QVERIFY(kept.restore());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // argument.
        QVERIFY(*documentOf(access, CellName::buildingSettings) == (Json{{"name", "Harbourside"}}));
        QVERIFY(*documentOf(access, DataSetName::energy24hState) == (Json{{"m1", {1, 2, 3}}}));
        QVERIFY(!documentOf(access, CellName::layoutSettings));
        QCOMPARE(access.cells().find<QString>(CellName::logo)->value(),
                 QStringLiteral("data:image/png;base64,AAAA"));
        QCOMPARE(access.cells().find<QString>(CellName::certificates.at(1))->value(), "BBBB");
        QVERIFY(!access.cells().find<QString>(CellName::certificates.at(0)));
        QCOMPARE(access.cells().find<QStringList>(CellName::airQualityRooms)->value(),
                 (QStringList{"iaq1", "iaq2"}));
        QCOMPARE(access.cells().find<qint64>(CellName::oldestEnergy)->value(), 202201010000);
        // The saved date and time are read back as UTC, so the result does not depend on the zone
        // of the machine.
        const QDateTime at(QDate(2024, 3, 15), QTime(14, 32, 10), Qt::UTC);
        QCOMPARE(kept.staleSince()->value(), at);
        QVERIFY(!kept.live());
        // The tiles show the figures at their time; no controller told it.
        QCOMPARE(access.cells().dateTimeInfo()->value(), at);
        QVERIFY(!access.cells().dateTimeInfo()->reported());
        QFile file(kept.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("passwd"));
    }

    // A copy that cannot be read is set aside and never trusted.
    void unreadableCopyIsSetAside_data() {
        // Each row gets one step further than the last: broken syntax, then a wrong outer type,
        // then a missing time, then a time that does not parse.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"saved\": ");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("no time") << QByteArray(R"({"documents": {"buildingSettings": {}}})");
        QTest::newRow("a time that is none")
            << QByteArray(R"({"saved": "yesterday", "documents": {"buildingSettings": {}}})");
    }
    void unreadableCopyIsSetAside() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        KeptFigures kept(access);
        // The file is placed after the object is built, which works because it is restore() that
        // reads it.
        QVERIFY(putKept(kept, content));
        QVERIFY(!kept.restore());
        QVERIFY(kept.live());
        QVERIFY(!QFile::exists(kept.filePath()));
        // The copy is renamed rather than deleted, so its content can still be looked at.
        QVERIFY(QFile::exists(kept.filePath() + ".unreadable"));
        // In the last two rows the document itself is well formed, so this shows that nothing is
        // published from a copy whose time is refused.
        QVERIFY(!access.cells().find(QString(CellName::buildingSettings)));
    }

    void oversizedCopyIsSetAside() {
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        KeptFigures kept(access);
        // One byte over the limit, though the text at its start is a valid copy with a good time.
        QVERIFY(
            putKept(kept, R"({"saved": "2024-03-15T14:32:10Z"})", KeptFigures::maxFileBytes + 1));
        QVERIFY(!kept.restore());
        QVERIFY(QFile::exists(kept.filePath() + ".unreadable"));
    }

    // Only the names this program keeps, each of its own type.
    void keepsToItsOwnNamesAndTypes() {
        QTemporaryDir dir;
        AppContext access(testConfig(dir.path()));
        KeptFigures kept(access);
        QVERIFY(putKept(kept, R"({"saved": "2024-03-15T14:32:10Z",
                       "documents": {"somethingElse": {"a": 1}, "waterSettings": {"meter": []}},
                       "images": {"logo": 17, "cert1": "CCCC", "cert9": "DDDD"},
                       "rooms": ["iaq1", 2, null, "iaq3"],
                       "oldest_energy": "soon"})"));
        // The wrong entries do not make the restore fail; each is passed over alone.
        QVERIFY(kept.restore());
        QVERIFY(!access.cells().find(QStringLiteral("somethingElse")));
        QVERIFY(!access.cells().find(QStringLiteral("cert9")));
        // An empty array is a proper value and comes back as one.
        QVERIFY(*documentOf(access, CellName::waterSettings) == (Json{{"meter", Json::array()}}));
        QVERIFY(!access.cells().find<QString>(CellName::logo));
        QCOMPARE(access.cells().find<QString>(CellName::certificates.at(0))->value(), "CCCC");
        // The number and the null are left out and the remaining rooms keep their order.
        QCOMPARE(access.cells().find<QStringList>(CellName::airQualityRooms)->value(),
                 (QStringList{"iaq1", "iaq3"}));
        QVERIFY(!access.cells().find<qint64>(CellName::oldestEnergy));
    }
};

QTEST_GUILESS_MAIN(TestKeptFigures)
#include "tst_kept_figures.moc"
