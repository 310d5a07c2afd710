/*
 * Shows the gallery or, with --tiles, a single layout pattern, in a window or as a PNG. Both ways
 * share the throwaway context, fonts and theme, which are set up before any widget is made. The
 * platform plugin is chosen when QApplication is constructed, so the screenshot argument is read
 * by hand before the parser exists. A screenshot run goes through saveAfterBuilding, which runs
 * the event loop itself and turns the result into the exit code.
 */
#include "app/app_context.h"
#include "controls/kinetic_scroll.h"
#include "gallery_view.h"
#include "style/zelvo_style.h"
#include "tile_samples.h"
#include "tiles_view.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// "1920x1080" → that size; nothing for anything else.
QSize sizeFrom(const QString& text) {
    // "1920" gives one part, "1920x" fails to convert its empty second part, and "0x600" counts as
    // empty. All three come back as QSize(), so the caller needs to test isEmpty() only.
    const QStringList parts = text.split(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const QSize size =
        parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
    return wide && high && !size.isEmpty() ? size : QSize();
}

// The timer can fire only once exec() below is running, so exit() always has a loop to end and its
// code becomes the return value: 0 when the file was written, 1 otherwise.
int saveAfterBuilding(QWidget* view, const QString& screenshot) {
    // A few turns of the loop: pages build, the stacked page arrives.
    QTimer::singleShot(400, qApp, [view, screenshot] {
        const bool saved = view->grab().save(screenshot);
        std::fprintf(stderr, "widget_gallery: %s %s\n", saved ? "wrote" : "could not write",
                     qPrintable(screenshot));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return qApp->exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QString screenshot;
    // The loop stops one short of the end because a value must follow the option. When the option
    // is given twice, the last one wins.
    for (int index = 1; index + 1 < argc; ++index) {
        if (QLatin1StringView(argv[index]) == QLatin1StringView("--screenshot")) {
            screenshot = QString::fromLocal8Bit(argv[index + 1]);
        }
    }
    // A platform set by the caller is kept; offscreen is only the default, and it must be in the
    // environment before the next statement.
    if (!screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Render the gallery offscreen into a PNG file and exit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("tiles"),
                      QStringLiteral("Show the layout pattern (t201 … t601) with live tiles "
                                     "filled with the simulator's demo data."),
                      QStringLiteral("pattern")});
    parser.addOption({QStringLiteral("category"),
                      QStringLiteral("Fill every place with tiles of one category (energy_ef, "
                                     "water_ef, carbon_fp, health_wb) instead of the four in "
                                     "turn."),
                      QStringLiteral("category")});
    parser.addOption({QStringLiteral("lean"),
                      QStringLiteral("A lean building: no recycled-water meters, one emission "
                                     "level, a fifth room whose sensors are all offline.")});
    parser.addOption({QStringLiteral("size"),
                      QStringLiteral("The screen the tiles are laid out on (default 1920x1080)."),
                      QStringLiteral("WxH"), QStringLiteral("1920x1080")});
    // On --help or an unknown option this call ends the process itself, so nothing below runs.
    parser.process(app);

    // Declared before the context so that it is destroyed after it: the directory is removed only
    // when the context no longer uses it.
    QTemporaryDir dataDir;
    // The gallery reads the string table and the samples: a throwaway context.
    const std::unique_ptr<AppContext> context = TileSamples::makeContext(dataDir.path());
    // Missing fonts are reported but do not stop the run.
    if (!ZelvoStyle::loadFonts()) {
        std::fputs("widget_gallery: the kit's fonts could not be loaded\n", stderr);
    }
    ZelvoStyle::applyTheme();

    if (parser.isSet(QStringLiteral("tiles"))) {
        const QSize screen = sizeFrom(parser.value(QStringLiteral("size")));
        if (screen.isEmpty()) {
            std::fputs("widget_gallery: --size takes WIDTHxHEIGHT\n", stderr);
            return 2;
        }
        const TileSamples::Variant variant = parser.isSet(QStringLiteral("lean"))
                                                 ? TileSamples::Variant::Lean
                                                 : TileSamples::Variant::Demo;
        auto* tiles = new TilesView(*context, parser.value(QStringLiteral("tiles")),
                                    parser.value(QStringLiteral("category")), variant, screen);
        tiles->setWindowTitle(QStringLiteral("Tiles"));
        tiles->show();
        return screenshot.isEmpty() ? app.exec() : saveAfterBuilding(tiles, screenshot);
    }

    auto* gallery = new GalleryView;
    // The gallery is shown without a scroll area here, so that the grab covers its whole length
    // and not just a viewport. Handling the pending events after show() lays out the small
    // screens, which openOverlays() relies on.
    if (!screenshot.isEmpty()) {
        gallery->adjustSize();
        gallery->show();
        QCoreApplication::processEvents();
        gallery->openOverlays();
        return saveAfterBuilding(gallery, screenshot);
    }
    QScrollArea window;
    // The scroll area takes ownership of the gallery, which is why the gallery is on the heap
    // while the window is on the stack.
    window.setWidget(gallery);
    KineticScroll::enable(&window);
    window.setWindowTitle(QStringLiteral("Widget gallery"));
    window.resize(GalleryView::galleryWidth + 24, 900);
    window.show();
    // Runs on the first turn of the event loop, after show() has taken effect.
    QTimer::singleShot(0, gallery, [gallery] { gallery->openOverlays(); });
    return app.exec();
}
