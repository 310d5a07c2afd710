#include "dashboard/header/top_display.h"

#include "app/app_context.h"
#include "dashboard/header/display_date_time.h"
#include "dashboard/header/display_location.h"
#include "dashboard/header/offline_marker.h"
#include "style/zelvo_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal radius = 10;
// The blue panel's place in the side panel, and the texts' place in the blue.
constexpr QMargins panelMargins{14, 14, 6, 0};
constexpr QMargins textMargins{14, 14, 6, 0};

} // namespace

TopDisplay::TopDisplay(AppContext& context, QSize screenSize, QWidget* parent)
    : QWidget(parent), context_(context), screenSize_(screenSize) {
    setFixedHeight(qRound(screenSize_.height() * 0.375));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(panelMargins + textMargins);
    layout->setSpacing(0);
    dateTime_ = new DisplayDateTime(context_, screenSize_, this);
    layout->addWidget(dateTime_, 1);
    offlineMarker_ = new OfflineMarker(context_, screenSize_, this);
    layout->addWidget(offlineMarker_, 0, Qt::AlignLeft);
    location_ = new DisplayLocation(context_, screenSize_, this);
    layout->addWidget(location_, 1);
}

QRect TopDisplay::panel() const {
    return rect() - panelMargins;
}

QSize TopDisplay::sizeHint() const {
    return {qRound(screenSize_.width() * 0.25), qRound(screenSize_.height() * 0.375)};
}

void TopDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panel()), radius, radius);
    painter.fillPath(path, QColor::fromRgba(ZelvoColors::Std::blue));
}
