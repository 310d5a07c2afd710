#include "startup/start_page.h"

#include "app/app_context.h"
#include "startup/zelvo_startup.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

StartPage::StartPage(AppContext& context, bool start, QWidget* parent)
    : ZelvoPage(parent), context_(context), start_(start) {
    setObjectName(QString(key));
    setFlags(FL_NOAPPBAR | FL_NOSCROLL);
}

void StartPage::main() {
    if (!start_) {
        return;
    }
    // Cleared before the run, so that a later main() call cannot start a second sequence.
    start_ = false;
    ZelvoStartup::run(this);
}

QWidget* StartPage::body() {
    auto* image = new QLabel;
    // Through an image: a pixmap loaded by name would stay in the pixmap
    // cache long after the start page.
    const QImage full{QString(picture)};
    image->setPixmap(
        QPixmap::fromImage(full.scaledToWidth(pictureWidth, Qt::SmoothTransformation)));
    image->setAlignment(Qt::AlignCenter);
    return image;
}
