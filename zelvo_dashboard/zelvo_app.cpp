#include "zelvo_app.h"

#include "state/global_access.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QCoro/QCoroTask>
#include <QPainter>

ZelvoApp::ZelvoApp(GlobalAccess& access, QWidget* parent) : QWidget(parent), access_(access) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QCoro::connect(access_.load(), this, [this] {
        loaded_ = true;
        update();
        Q_EMIT loaded();
    });
}

void ZelvoApp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ZelvoColors::background));
    painter.setPen(QColor::fromRgba(ZelvoColors::fontGray));
    painter.setFont(ZelvoStyle::font(ZelvoStyle::pageTitleL));
    painter.drawText(rect(), Qt::AlignCenter, access_.appName());
}
