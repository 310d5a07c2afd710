/*
 * Runs two static functions of QrDownloadGuard against tables of input and expected result, once
 * for each row. The naming test works on a real temporary folder, since names already taken are
 * looked up on disk. The origin test needs no files: it compares download URLs with the one host
 * and port it passes in.
 */
#include "qr_download_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestQrDownloadGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The name a page offers never leaves the folder, hides or replaces a
    // file: only a plain name with the registration suffix, numbered past
    // the names taken.
    void freeName_data() {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringList{} << "a1b2.qrc"
                               << "a1b2.qrc";
        QTest::newRow("taken") << QStringList{"a1b2.qrc"} << "a1b2.qrc"
                               << "a1b2 (1).qrc";
        QTest::newRow("taken twice") << QStringList{"a1b2.qrc", "a1b2 (1).qrc"} << "a1b2.qrc"
                                     << "a1b2 (2).qrc";
        // Only the last part of a path counts, so the climb out of the folder falls away.
        QTest::newRow("folders") << QStringList{} << "../../etc/a1b2.qrc"
                                 << "a1b2.qrc";
        // Without its suffix the name is "..qrc"; the leading dots go, leaving "qrc", and the
        // suffix is put back.
        QTest::newRow("hidden") << QStringList{} << "..qrc.qrc"
                                << "qrc.qrc";
        // The semicolon, dollar sign, backquote and accented letter each become one underscore,
        // and the suffix is recognised in capitals but written in small letters.
        QTest::newRow("odd characters") << QStringList{} << "a;b$`c\u00e9.QRC"
                                        << "a_b__c_.qrc";
        // Without the suffix no name is left, so a fixed one stands in.
        QTest::newRow("nothing left") << QStringList{} << ".qrc"
                                      << "registration.qrc";
        // Dots and blanks before the suffix go too: "a.. " becomes "a".
        QTest::newRow("trailing dots") << QStringList{} << "a.. .qrc"
                                       << "a.qrc";
    }
    void freeName() {
        QFETCH(QStringList, taken);
        QFETCH(QString, offered);
        QFETCH(QString, name);
        QTemporaryDir folder;
        // A fresh folder for each row, so only the row's own names are taken; an empty file is
        // enough to take one.
        for (const QString& file : taken) {
            QFile existing(folder.filePath(file));
            QVERIFY(existing.open(QIODevice::WriteOnly));
        }
        QCOMPARE(QrDownloadGuard::freeName(QDir(folder.path()), offered), name);
    }

    // The web host's own files, and blobs that its pages made; nothing else.
    void makersFile_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("makers");
        QTest::newRow("web host") << QUrl("https://127.0.0.1:40125/QRscan/a.qrc") << true;
        // A blob URL has no host of its own: the origin is the URL after "blob:", and that is what
        // must match.
        QTest::newRow("page's blob")
            << QUrl("blob:https://127.0.0.1:40125/2ff1a3c5-2e9f-4f31-9bd9-2a34cb35e49a") << true;
        QTest::newRow("other origin") << QUrl("https://localhost:40125/QRscan/a.qrc") << false;
        QTest::newRow("other origin's blob")
            << QUrl("blob:https://localhost:40125/2ff1a3c5") << false;
        // Host and port match here, so the scheme alone decides.
        QTest::newRow("plain http") << QUrl("http://127.0.0.1:40125/QRscan/a.qrc") << false;
        QTest::newRow("data") << QUrl("data:application/octet-stream;base64,AAAA") << false;
        QTest::newRow("file") << QUrl("file:///tmp/a.qrc") << false;
    }
    void makersFile() {
        QFETCH(QUrl, url);
        QFETCH(bool, makers);
        QCOMPARE(QrDownloadGuard::isMakersFile(url, "127.0.0.1:40125"), makers);
    }
};

QTEST_GUILESS_MAIN(TestQrDownloadGuard)
#include "tst_qr_download_guard.moc"
