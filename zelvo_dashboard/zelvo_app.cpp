/*
 * Lays a margin-free navigator over a painted background and opens it with a start page.
 */
#include "zelvo_app.h"

#include "page/zelvo_navigator.h"
#include "startup/start_page.h"
#include "style/zelvo_colors.h"

#include <QPainter>
#include <QVBoxLayout>

ZelvoApp::ZelvoApp(QWidget* parent) : QWidget(parent), navigator_(new ZelvoNavigator(this)) {
    // Qt does not erase the widget before an opaque paint event, so paintEvent must fill all of
    // rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    navigator_->push(new StartPage(true));
}

void ZelvoApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
}
