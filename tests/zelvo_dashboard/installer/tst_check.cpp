/*
 * Provisions against a simulated controller whose name holds control characters, then runs check
 * and looks at the text it prints. Provision comes first because check reports on the controller
 * set up by it.
 */
#include "app_context_fixture.h"
#include "installer_commands.h"
#include "qrc_writer.h"
#include "session_fixture.h"
#include "sim_app.h"

#include <QTemporaryDir>
#include <QTest>

class TestCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SessionFixture::setUpProcess(); }

    // A controller's name reaches the terminal without its control
    // characters: no escape sequence, no line of its own.
    void controllerTextsArePrintedWithoutControls() {
        SessionFixture fixture;
        // Four controls are hidden in the name: escape, carriage return, delete and U+0085. Each
        // becomes one question mark, while the harmless "[2J" after the escape stays as plain
        // text.
        QVERIFY(fixture.startSim({"--name", QStringLiteral("Hall\x1b[2J\rFake\x7f\u0085.")}));
        QTemporaryDir downloads;
        const auto qrc = QrcWriter::write(downloads.path(), fixture.sim().identity(), "127.0.0.1");
        QVERIFY(qrc);
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        InstallerCommands commands(testContext(), outStream, errStream);
        QCOMPARE(QCoro::waitFor(commands.provision(*qrc, {}, "demo", "demo")),
                 int(InstallerCommands::Ready));
        out.clear();
        QCOMPARE(QCoro::waitFor(commands.check(false)), int(InstallerCommands::Ready));
        outStream.flush();
        QVERIFY2(out.contains(QStringLiteral("Controller: Hall?[2J?Fake??. (")), qPrintable(out));
        // The line feed is the only control character allowed, as it ends the program's own lines.
        for (const QChar c : out) {
            QVERIFY(c == QLatin1Char('\n') || c.category() != QChar::Other_Control);
        }
    }
};

QTEST_MAIN(TestCheck)
#include "tst_check.moc"
