/*
 * Drives the host window and the application entry through a running event loop. Each test builds
 * its own HostWindow, and those that show it call create(), setContent() and showAfterFirstFrame()
 * in that order. Showing happens later, from the event loop, so visibility is awaited with the
 * QTRY macros instead of being checked at once.
 */
#include "app_entry.h"
#include "host_window.h"
#include "zelvo_app.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestHostWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void borderlessWindowAppearsAfterFirstFrame() {
        HostWindow window(false);
        QVERIFY(window.create());
        QCOMPARE(window.windowTitle(), "DashboardForZelvo");
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Checked before the window is shown, because maximizing it later changes the geometry.
        QCOMPARE(window.geometry(), QRect(10, 10, 1024, 720));

        auto* content = new QWidget;
        window.setContent(content);
        window.showAfterFirstFrame();
        QVERIFY(!window.isVisible()); // not before the application has drawn
        QTRY_VERIFY(window.isVisible());
        QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
        // The content gets its final size only after the window has been maximized and laid out,
        // which can take further turns of the event loop.
        QTRY_COMPARE(content->size(), window.size());
    }

    void windowShowsTheProgramIcon() {
        HostWindow window(true);
        const QIcon icon = window.windowIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(256, 256)));
        // The rounded tile: clear in the corner, the product's blue inside.
        const QImage image = icon.pixmap(QSize(64, 64)).toImage();
        // A failed comparison leaves the test here, so the pixel reads below stay inside the
        // image.
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(image.pixel(32, 6), qRgb(0x26, 0xC4, 0xFF));
    }

    void windowedIsOrdinary() {
        HostWindow window(true);
        QVERIFY(window.create());
        QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
        window.setContent(new QWidget);
        window.showAfterFirstFrame();
        QTRY_VERIFY(window.isVisible());
        QVERIFY(!window.windowState().testFlag(Qt::WindowMaximized));
    }

    void entryPreparesDataDirectoryAndLoads() {
        QTemporaryDir dir;
        // Neither level of this path exists yet, so the isDir() check below shows that the run
        // created both.
        const QString dataDir = dir.filePath("nested/data");
        QTemporaryDir installDir;
        const QString installation = installDir.filePath("installation.ini");
        {
            // The inner block closes the file, which flushes the line to disk before
            // AppEntry::run() is given the path.
            QFile file(installation);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("web_host=tips.example.test\n");
        }
        HostWindow window(true);
        QVERIFY(window.create());
        auto* app = qobject_cast<ZelvoApp*>(AppEntry::run({dataDir, installation, {}, {}}));
        QVERIFY(app);
        window.setContent(app);
        window.showAfterFirstFrame();
        // Loading finishes in the event loop and the checks below read its results, so they have
        // to wait. The limit is 30 s in place of the macro's usual 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(app->context().localSettings().isLoaded(), 30000);
        QVERIFY(QFileInfo(dataDir).isDir());
        QVERIFY(!app->context().localSettings().privateKeyPem().isEmpty());
        QCOMPARE(app->context().installation().webHost, "tips.example.test");
        // The file written above sets only web_host, so this value has to come from the defaults.
        QCOMPARE(app->context().installation().initialUnlockPassword, "tulip");
    }
};

QTEST_MAIN(TestHostWindow)
#include "tst_host_window.moc"
