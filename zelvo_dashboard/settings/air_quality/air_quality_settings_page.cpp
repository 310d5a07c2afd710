/*
 * Loads the keys of the monitored rooms and shows one framed name for each room found under them.
 * loadRooms runs as the page's "rooms" operation and hands the keys over as a JSON array, which
 * body() reads back and resolves one by one through the controller. The frames are display only.
 */
#include "settings/air_quality/air_quality_settings_page.h"

#include "app/app_context.h"
#include "charts/legend_layout.h"
#include "session/zelvo_controller.h"
#include "style/frame.h"
#include "style/zelvo_style.h"

#include <QLabel>

namespace {

const QString roomsOperation = QStringLiteral("rooms");

QCoro::Task<std::optional<Json>> loadRooms(std::shared_ptr<ZelvoController> controller) {
    if (!controller) {
        // No controller gives no result at all, while a controller without rooms gives an empty
        // array.
        co_return std::nullopt;
    }
    const QStringList keys = co_await controller->api().loadRoomIaqData();
    Json list = Json::array();
    for (const QString& key : keys) {
        list.push_back(JsonValue::toStd(key));
    }
    co_return list;
}

} // namespace

AirQualitySettingsPage::AirQualitySettingsPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    setFlags(FL_FUTURE);
    setTitle(QStringLiteral("room_list"));
    setBackButton(nullptr);
    // The controller is looked up when the operation runs, not when the page is made.
    setFutureData({{roomsOperation, [this] { return loadRooms(context_.current()); }}});
}

// Finds the labels by the object name body() gives them, so the two must agree. Before there is a
// body the list is empty.
QStringList AirQualitySettingsPage::roomNames() const {
    QStringList names;
    if (bodyPart()) {
        for (const QLabel* label : bodyPart()->findChildren<QLabel*>(QStringLiteral("roomName"))) {
            names.append(label->text());
        }
    }
    return names;
}

QWidget* AirQualitySettingsPage::body() {
    auto* area = new QWidget;
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The kit's wrapping layout: frames fill a line, then start the next.
    auto* flow = new LegendLayout(LegendLayout::Arrangement::Flow, 1, area);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::shared_ptr<ZelvoController> controller = context_.current();
    const Json keys = getFutureData(roomsOperation).value_or(Json::array());
    if (!controller || !keys.is_array()) {
        return area;
    }
    for (const Json& key : keys) {
        // The get relies on loadRooms putting nothing but strings in the array. A key without room
        // data is left out.
        const auto room = controller->api().roomIaqData(JsonValue::fromStd(key.get<std::string>()));
        if (!room) {
            continue;
        }
        auto* name = new QLabel(JsonValue::text(*room, "name").value_or(QString()));
        // Plain text shows a name such as "<b>1</b>" literally.
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QStringLiteral("roomName"));
        name->setAlignment(Qt::AlignCenter);
        name->setFixedHeight(roomHeight);
        name->setFont(ZelvoStyle::font(ZelvoStyle::std.withSize(16)));
        Frame::Options options;
        options.width = roomWidth;
        flow->addWidget(new Frame({name}, options));
    }
    return area;
}
