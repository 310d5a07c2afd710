/*
 * Shows one room as a name, a gauge and two figures, and keeps them up to date. The constructor
 * builds the widgets once, sized from the screen; recompute() reads the room from the current
 * controller, rates it and hands the results to the widgets. It also passes the status cells of
 * the room's points to watch(), whose callbacks run recompute() again, so a change in a point
 * leads back to fresh figures.
 */
#include "tiles/air_quality/air_quality_room_view.h"

#include "app/app_context.h"
#include "controls/lines_label.h"
#include "session/zelvo_controller.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"
#include "tiles/air_quality/air_quality_meter.h"
#include "tiles/air_quality/bottom_info.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* greyLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("separator"));
    line->setFixedWidth(1);
    // A plain QWidget does not paint its palette's window colour by itself; without this the line
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ZelvoColors::Std::grey));
    line->setPalette(palette);
    return line;
}

} // namespace

AirQualityRoomView::AirQualityRoomView(AppContext& context, QString roomKey, QSize screenSize,
                                       QWidget* parent)
    : QWidget(parent), context_(context), roomKey_(std::move(roomKey)) {
    const int w = screenSize.width();
    const int h = screenSize.height();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything visible sits in this inner widget, so a missing room can be hidden without hiding
    // the view itself.
    content_ = new QWidget(this);
    outer->addWidget(content_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    name_ =
        new LinesLabel(QString(), ZelvoStyle::font({std::max(1, qRound(w / 75.0)), QFont::Bold}),
                       ZelvoStyle::colour(ZelvoStyle::std), 1, Qt::AlignHCenter, content_);
    name_->setObjectName(QStringLiteral("name"));
    // The name's own width is ignored in the layout, so a long name does not widen the view.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(name_);
    column->addSpacing(qRound(h / 250.0 + 10));
    meter_ = new AirQualityMeter(QString(AirQualityRating::noData), AirQualityMeter::scaleFor(w),
                                 content_);
    column->addWidget(meter_, 0, Qt::AlignHCenter);

    auto* figures = new QWidget(content_);
    figures->setObjectName(QStringLiteral("figures"));
    figures->setFixedHeight(qRound(h / 12.0 + 2));
    auto* row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    temperature_ = new BottomInfo(QStringLiteral("temp"), reading_.temperature, w, figures);
    humidity_ = new BottomInfo(QStringLiteral("humi"), reading_.humidity, w, figures);
    row->addStretch(1);
    row->addWidget(temperature_);
    row->addStretch(1);
    row->addWidget(greyLine(figures));
    row->addStretch(1);
    row->addWidget(humidity_);
    row->addStretch(1);
    column->addWidget(figures);
    column->addStretch(1);

    // Must come last, as it writes to the widgets made above.
    recompute();
}

QString AirQualityRoomView::roomName() const {
    return name_->text();
}

void AirQualityRoomView::recompute() {
    const std::shared_ptr<ZelvoController> controller = context_.current();
    const std::optional<Json> room =
        controller && !roomKey_.isEmpty() ? controller->api().roomIaqData(roomKey_) : std::nullopt;
    Cells cells;
    if (room) {
        if (const Json* data = JsonValue::member(*room, "data"); data && data->is_object()) {
            for (const auto& item : data->items()) {
                cells.push_back(controller->pointStatusCell(JsonValue::fromStd(item.key())));
            }
        }
    }
    // Done before the check for a room, so that a room that is gone, with its empty list, also
    // drops its old connections.
    watch(std::move(cells));

    hasRoom_ = room.has_value();
    content_->setVisible(hasRoom_);
    if (!hasRoom_) {
        reading_ = {};
        return;
    }
    // A room is found only through a controller, so the pointer is not null here. The local shared
    // pointer keeps the controller alive while api is in use.
    const ControllerApi& api = controller->api();
    reading_ = AirQualityRating::rate(
        *room, [&api](const QString& id) { return api.pointData(id); },
        context_.localSettings().tempUnit(), word(QStringLiteral("DEG")));
    name_->setText(JsonValue::text(*room, "name").value_or(QString()));
    meter_->setStatus(reading_.status);
    temperature_->setValue(reading_.temperature);
    humidity_->setValue(reading_.humidity);
}

void AirQualityRoomView::watch(Cells cells) {
    // The usual case when a cell's change brought us here: the same cells keep their connections.
    // The comparison is by pointer, so a replaced cell counts as a change.
    if (cells == watched_) {
        return;
    }
    // The old connections go first; otherwise a cell in both lists would call recompute() twice
    // for each change, and dropped cells would go on calling it.
    for (const QMetaObject::Connection& connection : std::as_const(connections_)) {
        disconnect(connection);
    }
    connections_.clear();
    watched_ = std::move(cells);
    for (const std::shared_ptr<PointStatus>& cell : watched_) {
        connections_.append(cell->watch(this, [this] { recompute(); }));
    }
}
