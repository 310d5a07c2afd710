// What the live tiles cost on a 1920x1080 dashboard of six tiles filled with
// the simulator's demo data, all energy or the four categories in turn: one
// clock value (the tiles recompute, the screen repaints), one frame of a
// rotating tile's slide, and the memory the shown tiles take (printed once,
// from the resident size).

#include "app/app_context.h"
#include "bench_fixture.h"
#include "controls/scrollable_display.h"
#include "tile_samples.h"
#include "tiles/energy/energy_tile_live.h"
#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/parts/live_tile_card.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

namespace {

const QSize screen(1920, 1080);

// The resident size of the process in KiB; 0 where /proc is not there.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

// The program's full-screen window, painted: what the idle program holds.
std::unique_ptr<QWidget> window() {
    auto shown = std::make_unique<QWidget>();
    shown->resize(screen);
    shown->show();
    QCoreApplication::processEvents();
    shown->repaint();
    return shown;
}

// Six tiles of the category, or of the four in turn when it is empty.
LayoutPatternMaker* dashboard(AppContext& context, QWidget* window, const QString& category) {
    LayoutPatternMaker::Options options;
    options.context = &context;
    options.dbLayout = TileSamples::layout(QStringLiteral("t601"), category);
    options.screenSize = screen;
    auto* maker = new LayoutPatternMaker(TileDisplay::live, options, window);
    maker->resize(screen);
    maker->show();
    QCoreApplication::processEvents();
    maker->repaint();
    return maker;
}

// The next clock value a second on, never in the first minute of an hour,
// which would start refreshes against a controller that is not there.
QDateTime nextClock(QDateTime clock) {
    clock = clock.addSecs(1);
    return clock.time().minute() == 0 ? clock.addSecs(60) : clock;
}

} // namespace

class TileBench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(initBench());
        context_ = TileSamples::makeContext(dataDir_.path());
        TileSamples::publishAll(*context_, TileSamples::Variant::Demo);
        const auto screenWindow = window();
        for (const QString& category : {QString(), QStringLiteral("energy_ef")}) {
            const qint64 idle = residentKiB();
            delete dashboard(*context_, screenWindow.get(), category);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const qint64 firstTiles = residentKiB();
            // Dashboards made and dropped again must not add up. The second
            // category reuses what the first one left free.
            for (int again = 0; again < 5; ++again) {
                delete dashboard(*context_, screenWindow.get(), category);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            qInfo("six %s tiles at 1920x1080: %.1f MiB above the idle window; "
                  "after five more made and dropped: %.1f MiB more",
                  category.isEmpty() ? "mixed" : "energy", (firstTiles - idle) / 1024.0,
                  (residentKiB() - firstTiles) / 1024.0);
        }
    }

    void clockValue_data() {
        QTest::addColumn<QString>("category");
        QTest::newRow("energy") << QStringLiteral("energy_ef");
        QTest::newRow("four categories") << QString();
    }

    void clockValue() {
        QFETCH(QString, category);
        const auto shown = window();
        LayoutPatternMaker* maker = dashboard(*context_, shown.get(), category);
        const Json layout = maker->dbLayout();
        QDateTime clock = TileSamples::clock();
        QBENCHMARK {
            clock = nextClock(clock);
            context_->cells().dateTimeInfo()->set(clock);
            maker->setDbLayout(layout);
            maker->repaint();
        }
        QVERIFY(maker->dbLayout() == layout);
    }

    void slideFrame() {
        const auto shown = window();
        LayoutPatternMaker* maker = dashboard(*context_, shown.get(), QStringLiteral("energy_ef"));
        auto* tile =
            qobject_cast<LiveTileCard*>(maker->tile(1))->body()->findChild<ScrollableDisplay*>();
        QVERIFY(tile && tile->slides().size() == 4);
        tile->showNext();
        auto* animation = tile->findChild<QVariantAnimation*>();
        animation->pause();
        int time = 100;
        QBENCHMARK {
            time = time % 900 + 17;
            animation->setCurrentTime(time);
            tile->repaint();
        }
        QVERIFY(tile->hasSlidePictures());
    }

private:
    QTemporaryDir dataDir_;
    std::unique_ptr<AppContext> context_;
};

QTEST_MAIN(TileBench)
#include "tile_bench.moc"
