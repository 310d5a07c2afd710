/*
 * Plays the service manager for ServiceNotify: it binds a Unix datagram socket, names it in the
 * environment variables that libsystemd reads, and looks at which messages arrive. The socket must
 * be bound and the variables set before ready(), which reads them when it is called.
 */
#include "service_notify.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The service manager's end: a datagram socket the program is told of.
class NotifySocket {
public:
    explicit NotifySocket(const QString& path)
        : fd_(socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        bound_ = fd_ >= 0 &&
                 bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~NotifySocket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    bool bound() const { return bound_; }
    // Every message that came since the last call.
    QStringList messages() const {
        QStringList received;
        char buffer[512];
        // Each recv() takes one datagram, so one message. The socket is non-blocking: once the
        // queue is empty recv() returns -1 and the loop ends, where a blocking socket would hang
        // the test.
        for (ssize_t size; (size = recv(fd_, buffer, sizeof(buffer), 0)) > 0;) {
            received << QString::fromUtf8(buffer, int(size));
        }
        return received;
    }

private:
    int fd_;
    bool bound_ = false;
};

} // namespace

class TestServiceNotify : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ready once, then pings from the event loop; none while it is blocked.
    void readyThenPingsFromTheEventLoop() {
        if (!ServiceNotify::built()) {
            QSKIP("built without libsystemd");
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("notify");
        NotifySocket manager(path);
        QVERIFY(manager.bound());
        qputenv("NOTIFY_SOCKET", path.toLocal8Bit());
        // In microseconds: 200 ms, which ServiceNotify halves to a ping every 100 ms.
        qputenv("WATCHDOG_USEC", "200000");
        // libsystemd reports no watchdog when this names another process, and then no ping would
        // start.
        qputenv("WATCHDOG_PID", QByteArray::number(qint64(getpid())));

        ServiceNotify notify;
        notify.ready();
        QTest::qWait(650);
        const QStringList first = manager.messages();
        QVERIFY2(!first.isEmpty() && first.front() == "READY=1", qPrintable(first.join(',')));
        // About six pings fit into 650 ms; asking for three leaves slack for a slow machine.
        QVERIFY2(first.count("WATCHDOG=1") >= 3, qPrintable(first.join(',')));

        // The screen thread blocked: nothing goes out meanwhile.
        QThread::msleep(600);
        // The earlier call emptied the socket and msleep() runs no timers, so even six ping
        // intervals leave nothing to read.
        QCOMPARE(manager.messages(), QStringList());
        // The event loop turns again here, so the overdue timer fires and the pings resume.
        QTest::qWait(300);
        QVERIFY(manager.messages().contains("WATCHDOG=1"));
        qunsetenv("NOTIFY_SOCKET");
        qunsetenv("WATCHDOG_USEC");
        qunsetenv("WATCHDOG_PID");
    }
};

QTEST_GUILESS_MAIN(TestServiceNotify)
#include "tst_service_notify.moc"
