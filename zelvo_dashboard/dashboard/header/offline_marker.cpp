#include "dashboard/header/offline_marker.h"

#include "app/app_context.h"
#include "dashboard/header/display_date_time.h"
#include "data/kept_figures.h"
#include "page/login_status_follower.h"
#include "page/login_status_source.h"
#include "session/command_handler.h"
#include "session/state_preparing.h"
#include "state/session_timings.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Checks between clock values, so that a silent controller is noticed.
constexpr int checksPerLimit = 12;

} // namespace

OfflineMarker::OfflineMarker(AppContext& context, QSize screenSize, QWidget* parent)
    : QWidget(parent), context_(context),
      status_(new LoginStatusFollower([this] { check(); }, this)) {
    const int fontSize =
        std::max(12, qRound(7 * DisplayDateTime::textScale(screenSize.width()) + 5));
    const QColor colour = ZelvoColors::withOpacity(ZelvoColors::white, 0.9);
    auto* layout = new QHBoxLayout(this);
    const int inset = fontSize / 2;
    layout->setContentsMargins(inset, 2, inset, 2);
    layout->setSpacing(inset / 2);
    layout->addWidget(new IconView(ZelvoIcons::path(QStringLiteral("disconnected.svg")), colour,
                                   fontSize, std::nullopt, this));
    label_ =
        TileParts::text(ZelvoStyle::font(ZelvoStyle::std.withSize(fontSize)), colour.rgba(), this);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    sinceClock_.start();
    context_.cells().dateTimeInfo()->watch(this, [this] {
        sinceClock_.restart();
        check();
    });
    KeptFigures::of(context_).staleSince()->watch(this, [this] { check(); });
    std::static_pointer_cast<StateCell<QString>>(context_.cells().logoutReason())
        ->watch(this, [this] { check(); });
    recheck_.setInterval(SessionTimings::offlineAfter() / checksPerLimit);
    connect(&recheck_, &QTimer::timeout, this, &OfflineMarker::check);
    recheck_.start();
    check();
}

QString OfflineMarker::text() const {
    return label_->text();
}

void OfflineMarker::check() {
    const auto status = status_->follow();
    const bool ready = status && status->value() == LoginStatusSource::loggedIn;
    const bool silent = sinceClock_.elapsed() > SessionTimings::offlineAfter().count();
    // Kept figures are never shown without the marker, whatever the session does.
    const QDateTime stale = KeptFigures::of(context_).staleSince()->value();
    offline_ = !ready || silent || stale.isValid();
    if (offline_) {
        const QDateTime since = stale.isValid() ? stale : context_.cells().dateTimeInfo()->value();
        QString text = word(QStringLiteral("offline_since"))
                           .arg(since.time().toString(QStringLiteral("HH:mm")));
        const QString reason = context_.cells().logoutReason()->value();
        if (!ready &&
            (CommandHandler::isAccountError(reason) || StatePreparing::isFailure(reason))) {
            text += QStringLiteral(" \u00b7 ") + word(reason);
        }
        label_->setText(text);
    }
    setVisible(offline_);
}

void OfflineMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = height() / 2.0;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, ZelvoColors::withOpacity(ZelvoColors::white, 0.16));
}
