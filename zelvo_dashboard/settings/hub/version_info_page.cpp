/*
 * Lists the name, model and versions of the current controller, read once when body() builds the
 * rows. rowsOf() turns the controller's record into label and value pairs, and row() finds a built
 * row again by its label key.
 */
#include "settings/hub/version_info_page.h"

#include "app/app_context.h"
#include "controls/list_item.h"
#include "session/zelvo_controller.h"
#include "style/frame.h"

namespace {

// Label key and value of each row; an absent value shows as "".
QList<std::pair<QString, QString>> rowsOf(const Json& info) {
    const auto text = [&info](const char* key) {
        return JsonValue::text(info, key).value_or(QString());
    };
    // A model of "7" shows as "QMX7"; a missing one stays empty instead of showing the bare
    // prefix.
    const QString model = text("model");
    return {{QStringLiteral("controller_name"), text("name")},
            {QStringLiteral("model_number"),
             model.isEmpty() ? QString() : QStringLiteral("QMX") + model},
            {QStringLiteral("app_version"), text("appVer")},
            {QStringLiteral("system_version"), text("version")}};
}

} // namespace

VersionInfoPage::VersionInfoPage(AppContext& context, QWidget* parent)
    : ZelvoPage(parent), context_(context) {
    setTitle(QStringLiteral("ver_info"));
    setBackButton(nullptr);
}

// Returns null for an unknown key and before body() has run.
ListItem* VersionInfoPage::row(const QString& labelKey) const {
    for (ListItem* item : rows_) {
        if (item->objectName() == labelKey) {
            return item;
        }
    }
    return nullptr;
}

QWidget* VersionInfoPage::body() {
    const std::shared_ptr<ZelvoController> controller = context_.current();
    // Without a controller the empty record still gives all four rows, with empty values.
    const Json info = controller ? controller->controllerInfo() : Json::object();
    auto* frame = new Frame({});
    for (const auto& [key, value] : rowsOf(info)) {
        ListItem::Options options;
        options.value = value;
        auto* item = new ListItem(key, options);
        item->setObjectName(key);
        frame->addChild(item);
        rows_.append(item);
    }
    return frame;
}
