#include "controls/kinetic_scroll.h"
#include "gallery_view.h"
#include "state/global_access.h"
#include "style/zelvo_style.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The gallery only reads the string table: its own throwaway data directory.
void prepareGlobalState(const QTemporaryDir& dir) {
    GlobalAccessConfig config;
    config.dataDir = dir.path();
    config.secretsBackend = ProtectedStore::Backend::File;
    GlobalAccess::configure(config);
    QCoro::connect(GlobalAccess::rsys().stringTable().loadStringTable(), qApp, [](bool) {});
}

} // namespace

int main(int argc, char* argv[]) {
    QString screenshot;
    for (int index = 1; index + 1 < argc; ++index) {
        if (QLatin1StringView(argv[index]) == QLatin1StringView("--screenshot")) {
            screenshot = QString::fromLocal8Bit(argv[index + 1]);
        }
    }
    if (!screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Render the gallery offscreen into a PNG file and exit."),
                      QStringLiteral("file")});
    parser.process(app);

    QTemporaryDir dataDir;
    prepareGlobalState(dataDir);
    if (!ZelvoStyle::loadFonts()) {
        std::fputs("widget_gallery: the kit's fonts could not be loaded\n", stderr);
    }
    ZelvoStyle::applyTheme();

    auto* gallery = new GalleryView;
    if (!screenshot.isEmpty()) {
        gallery->adjustSize();
        gallery->show();
        QCoreApplication::processEvents();
        gallery->openOverlays();
        // A few turns of the loop: pages build, the stacked page arrives.
        QTimer::singleShot(400, &app, [gallery, screenshot] {
            const bool saved = gallery->grab().save(screenshot);
            std::fprintf(stderr, "widget_gallery: %s %s\n", saved ? "wrote" : "could not write",
                         qPrintable(screenshot));
            QCoreApplication::exit(saved ? 0 : 1);
        });
        return app.exec();
    }
    QScrollArea window;
    window.setWidget(gallery);
    KineticScroll::enable(&window);
    window.setWindowTitle(QStringLiteral("Widget gallery"));
    window.resize(GalleryView::galleryWidth + 24, 900);
    window.show();
    QTimer::singleShot(0, gallery, [gallery] { gallery->openOverlays(); });
    return app.exec();
}
