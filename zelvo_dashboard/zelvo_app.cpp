#include "zelvo_app.h"

#include "app/app_context.h"
#include "page/zelvo_navigator.h"
#include "startup/start_page.h"
#include "style/zelvo_colors.h"

#include <QPainter>
#include <QVBoxLayout>

ZelvoApp::ZelvoApp(std::unique_ptr<AppContext> context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), navigator_(new ZelvoNavigator(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    navigator_->push(new StartPage(*context_, true));
}

ZelvoApp::~ZelvoApp() {
    // The screens go before the context they run on.
    delete navigator_;
}

void ZelvoApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
}
