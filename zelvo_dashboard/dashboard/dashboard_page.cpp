#include "dashboard/dashboard_page.h"

#include "app/app_context.h"
#include "dashboard/dashboard_display.h"
#include "dashboard/footer/bottom_display.h"
#include "dashboard/header/top_display.h"
#include "session/login_keeper.h"
#include "state/console_log.h"
#include "style/zelvo_colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

void paintGradient(QPainter& painter, const QRectF& rect) {
    const QColor background = QColor::fromRgba(ZelvoColors::background);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.1, ZelvoColors::withOpacity(ZelvoColors::active, 0.3));
    gradient.setColorAt(0.4, ZelvoColors::withOpacity(ZelvoColors::background, 0.1));
    gradient.setColorAt(0.6, ZelvoColors::withOpacity(ZelvoColors::background, 0.4));
    gradient.setColorAt(0.9, background);
    painter.fillRect(rect, gradient);
}

// Slides and clock values repaint parts of the background many times a
// minute: the gradient is drawn once per size, small, since it is smooth,
// and stretched from then on.
DecoratedBox::Decoration cachedBackground() {
    constexpr int shrink = 8;
    auto cache = std::make_shared<QPixmap>();
    auto drawnFor = std::make_shared<QSizeF>();
    return [cache, drawnFor](QPainter& painter, const QRectF& rect) {
        if (*drawnFor != rect.size()) {
            *drawnFor = rect.size();
            *cache = QPixmap((rect.size() / shrink).toSize().expandedTo(QSize(1, 1)));
            cache->fill(Qt::transparent);
            QPainter drawing(cache.get());
            paintGradient(drawing, QRectF(QPointF(0, 0), cache->size()));
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect, *cache, QRectF(QPointF(0, 0), cache->size()));
        painter.restore();
    };
}

} // namespace

DashboardPage::DashboardPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    QCoro::connect(context_.setLang(context_.localSettings().lang()), this, [] {});
    setFlags(FL_SIDEMENU | FL_NOAPPBAR);
    setNoDivider(true);
    setResizeForKeyboard(false);
    setPageBackground(cachedBackground());
    setSideMenuBackground(DecoratedBox::colour(Qt::transparent));
    // A configured display keeps trying to log in while its dashboard shows.
    new LoginKeeper(context_, this);
    // Once this page stands, so that the display fills the room beside the panel.
    QTimer::singleShot(1, this, [this] { pushPage(new DashboardDisplay(context_)); });
}

void DashboardPage::main() {
    watchConnectionStatus();
    if (timedOut()) {
        ConsoleLog::line(QStringLiteral("Disconnected!"));
    }
    setSideMenuWidth(pageSize().width() / 4);
}

QWidget* DashboardPage::header() {
    return new TopDisplay(context_, screenSize());
}

QWidget* DashboardPage::footer() {
    return new BottomDisplay(context_, screenSize());
}
