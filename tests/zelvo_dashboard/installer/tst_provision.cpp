/*
 * Runs the installer's provision command on files in the fixture's directory, then checks its exit
 * code, its out and err texts and what it left in storage. Missing passwords and two blocked
 * writes cover the failures. The password reader is tested apart from the command, on a temporary
 * file and on a pseudo-terminal. It returns no value when input ended and an empty string for a
 * blank line, and the command words its refusal by that difference.
 */
#include "installer_fixture.h"
#include "qrc_writer.h"
#include "settings/secrets_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// Test table columns and QFETCH look a type up by its metatype, so this one has to be declared
// before a column uses it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct Installer : InstallerFixture {
    // Gives -1 when the qrc cannot be written, so a failed setup shows as a wrong exit code in the
    // caller's comparison. A password without a value is passed on as it is.
    int provision(std::optional<QString> password) {
        const auto qrc =
            QrcWriter::write(dir.filePath("downloads"), ControllerIdentity(), "127.0.0.1");
        if (!qrc) {
            return -1;
        }
        return run(commands.provision(*qrc, {}, "installer", std::move(password)));
    }
    // Reads through a new SecretsFile, so it sees what the command left behind. A CTRL entry that
    // cannot be read counts as not stored.
    bool controllerStored() const {
        const auto ctrl = SecretsFile(dir.filePath("protected")).read("CTRL");
        return ctrl && ctrl->contains(ControllerIdentity().macaddr);
    }
    // An absent key gives an invalid QVariant, which is how the refusal test tells that nothing
    // was selected.
    QVariant selected() const {
        return QSettings(dir.filePath("preferences.ini"), QSettings::IniFormat).value("SELECTED");
    }
};

// Input for readPassword that is a file, not a terminal.
std::FILE* fileWith(const QByteArray& content) {
    // The system removes this file once it is closed, so the caller must fclose what it gets. It
    // is null if no file could be made.
    std::FILE* file = std::tmpfile();
    if (file != nullptr) {
        std::fwrite(content.constData(), 1, size_t(content.size()), file);
        // Moves back to the start; a stream also needs such a repositioning between writing and
        // reading.
        std::rewind(file);
    }
    return file;
}

} // namespace

class TestProvision : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesMissingPassword_data() {
        QTest::addColumn<std::optional<QString>>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("end of input")
            << std::optional<QString>() << "standard input, which ended before a password line";
        QTest::newRow("empty line")
            << std::optional<QString>("") << "provision refuses an empty password";
    }
    void refusesMissingPassword() {
        QFETCH(std::optional<QString>, password);
        QFETCH(QString, message);
        Installer installer;
        QCOMPARE(installer.provision(password), int(InstallerCommands::Usage));
        QVERIFY2(installer.err.contains(message), qPrintable(installer.err));
        QVERIFY(installer.err.contains("nothing was stored"));
        QVERIFY(installer.out.isEmpty());
        // A refusal must leave neither half of the state behind: no controller and no selection.
        QVERIFY(!installer.controllerStored());
        QVERIFY(!installer.selected().isValid());
    }

    // Exit 0 only when the controller, its selection and its login were stored.
    void exitTellsWhetherStored_data() {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<int>("exit");
        QTest::newRow("nothing blocked") << QString() << int(InstallerCommands::Ready);
        // The blocked rows each break a different write, so a failure of either one has to reach
        // the exit code.
        QTest::newRow("protected store blocked")
            << "protected" << int(InstallerCommands::NotStored);
        QTest::newRow("preferences blocked")
            << "preferences.ini" << int(InstallerCommands::NotStored);
    }
    void exitTellsWhetherStored() {
        QFETCH(QString, blocked);
        QFETCH(int, exit);
        Installer installer;
        // A file where a directory should be and a directory where a file
        // should be fail the write even for root.
        if (blocked == "protected") {
            // Leaves an empty file under the directory's name; it is closed at the end of this
            // block, before the command runs.
            QFile file(installer.dir.filePath(blocked));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (!blocked.isEmpty()) {
            QVERIFY(QDir().mkpath(installer.dir.filePath(blocked)));
        }
        QCOMPARE(installer.provision("Vq7hT2pXw9Lk"), exit);
        if (exit == InstallerCommands::Ready) {
            QVERIFY(installer.err.isEmpty());
            QVERIFY(installer.out.contains(ControllerIdentity().macaddr));
            // The success text names the controller but must not give away the password.
            QVERIFY(!installer.out.contains("Vq7hT2pXw9Lk"));
            QVERIFY(installer.controllerStored());
            QCOMPARE(installer.selected().toString(), ControllerIdentity().macaddr);
        } else {
            QVERIFY2(installer.err.contains("could not be stored"), qPrintable(installer.err));
            QVERIFY(installer.out.isEmpty());
        }
    }

    void readPasswordFromFile_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<std::optional<QString>>("password");
        QTest::newRow("line") << QByteArray("s3cret\nnext\n") << std::optional<QString>("s3cret");
        QTest::newRow("CRLF") << QByteArray("s3cret\r\n") << std::optional<QString>("s3cret");
        QTest::newRow("no newline") << QByteArray("s3cret") << std::optional<QString>("s3cret");
        QTest::newRow("UTF-8") << QByteArray("p\xc3\xa4ss\n") << std::optional<QString>("päss");
        QTest::newRow("spaces kept") << QByteArray(" a b \n") << std::optional<QString>(" a b ");
        // A blank first line is an empty password, not the end of input, and the next line is not
        // taken in its place.
        QTest::newRow("empty line") << QByteArray("\nlater\n") << std::optional<QString>("");
        QTest::newRow("end of input") << QByteArray() << std::optional<QString>();
        // Of 5000 characters the first 4096 are kept: a line that is too long is cut, not refused.
        QTest::newRow("cut at 4 KiB") << QByteArray(5000, 'x') + "\n"
                                      << std::optional<QString>(QString(4096, 'x'));
    }
    void readPasswordFromFile() {
        QFETCH(QByteArray, input);
        QFETCH(std::optional<QString>, password);
        std::FILE* in = fileWith(input);
        QVERIFY(in != nullptr);
        QString prompt;
        QTextStream promptStream(&prompt);
        const auto read = InstallerCommands::readPassword(in, promptStream);
        // Closed before the comparisons, since a failing one returns from the test at once.
        std::fclose(in);
        QCOMPARE(read, password);
        QVERIFY(prompt.isEmpty()); // no terminal, nobody to prompt
    }

    // On a terminal the prompt is shown, what is typed is not, and the
    // terminal is left as it was.
    void terminalInputIsNotEchoed() {
        // The master side plays keyboard and screen, the slave side is the terminal that
        // readPassword gets. O_NOCTTY keeps it from becoming this process's controlling terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            QSKIP("no pseudo-terminal here");
        }
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(slave >= 0);
        // From here the stream owns the slave descriptor.
        std::FILE* in = ::fdopen(slave, "r");
        QVERIFY(in != nullptr);
        termios before{};
        QCOMPARE(::tcgetattr(slave, &before), 0);
        // Echo has to be on at first, or the wait for it to go off would prove nothing.
        QVERIFY(before.c_lflag & ECHO);

        QString prompt;
        QTextStream promptStream(&prompt);
        std::optional<QString> password;
        // Reading blocks until a line is typed, so it gets its own thread. The password and the
        // prompt are shared without a lock and are looked at only after join.
        std::thread reader([&] { password = InstallerCommands::readPassword(in, promptStream); });
        // Typed once echo is off, as by a person answering the prompt.
        const bool echoOff = QTest::qWaitFor(
            [slave] {
                termios now{};
                return ::tcgetattr(slave, &now) == 0 && !(now.c_lflag & ECHO);
            },
            10000);
        QCOMPARE(::write(master, "hunter2\n", 8), ssize_t(8));
        reader.join();
        // Checked only now, because the line has to be typed in either case for the reader to
        // finish.
        QVERIFY(echoOff);
        QCOMPARE(password, std::optional<QString>("hunter2"));
        // The typed newline is not echoed either, so the reader ends the prompt's line itself.
        QCOMPARE(prompt, "Password: \n");

        ::fcntl(master, F_SETFL, O_NONBLOCK);
        char shown[256];
        // Without echo there may be nothing to read; the non-blocking read then fails instead of
        // hanging, and the result is taken as empty.
        const ssize_t count = ::read(master, shown, sizeof shown);
        const QByteArray echoed = count > 0 ? QByteArray(shown, int(count)) : QByteArray();
        QVERIFY2(!echoed.contains("hunter2"), echoed.constData());
        termios after{};
        QCOMPARE(::tcgetattr(slave, &after), 0);
        QVERIFY(after.c_lflag & ECHO);
        // Closes the slave descriptor too, so the terminal's settings are read before this.
        std::fclose(in);
        ::close(master);
    }
};

QTEST_GUILESS_MAIN(TestProvision)
#include "tst_provision.moc"
