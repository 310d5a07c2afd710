/*
 * Switches the display language as soon as an entry of the list is picked. The list writes the
 * code to chosen_, whose watcher starts choose(); that waits for the new words, then applies the
 * locale and redraws this page and the hub.
 */
#include "settings/hub/language_page.h"

#include "app/app_context.h"
#include "controls/selectable_list.h"
#include "dashboard/header/display_date_time.h"
#include "style/frame.h"

#include <QPointer>

LanguagePage::LanguagePage(AppContext& context, std::shared_ptr<StateCell<qint64>> hubRefresh,
                           QWidget* parent)
    : ZelvoPage(parent), context_(context), hubRefresh_(std::move(hubRefresh)),
      // The stored code; the words' language while none is stored.
      chosen_(StateCell<QString>::of(
          context_.localSettings().lang().value_or(context_.stringTable().lang()))) {
    setTitle(QStringLiteral("sel_lang"));
    setBackButton(nullptr);
    chosen_->watch(this, [this] { QCoro::connect(choose(chosen_->value()), this, [] {}); });
}

QCoro::Task<> LanguagePage::choose(QString code) {
    // The page may be closed during the wait, so no member is touched before this check.
    const QPointer<LanguagePage> self(this);
    co_await context_.setLang(code);
    if (!self) {
        co_return;
    }
    // Uses the language the string table reports after the switch, not the requested code, so
    // locale, list and words agree.
    DisplayDateTime::applyLocale(context_.stringTable().lang());
    if (list_) {
        list_->select(context_.stringTable().lang());
    }
    refreshPage();
    if (hubRefresh_) {
        refresh(hubRefresh_);
    }
}

QWidget* LanguagePage::body() {
    Json items = Json::object();
    for (const auto& [code, name] : StringTable::languageNames()) {
        items[JsonValue::toStd(code)] = Json{{"label", JsonValue::toStd(name)}};
    }
    list_ = new SelectableList(chosen_, chosen_->value(), items);
    return new Frame({list_});
}
