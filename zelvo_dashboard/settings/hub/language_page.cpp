#include "settings/hub/language_page.h"

#include "controls/selectable_list.h"
#include "dashboard/header/display_date_time.h"
#include "state/global_access.h"
#include "style/frame.h"

#include <QPointer>

LanguagePage::LanguagePage(std::shared_ptr<StateCell<qint64>> hubRefresh, QWidget* parent)
    : ZelvoPage(parent), hubRefresh_(std::move(hubRefresh)),
      // The stored code; the words' language while none is stored.
      chosen_(StateCell<QString>::of(GlobalAccess::rsys().localSettings().lang().value_or(
          GlobalAccess::rsys().stringTable().lang()))) {
    setTitle(QStringLiteral("sel_lang"));
    setBackButton(nullptr);
    chosen_->watch(this, [this] { QCoro::connect(choose(chosen_->value()), this, [] {}); });
}

QCoro::Task<> LanguagePage::choose(QString code) {
    const QPointer<LanguagePage> self(this);
    GlobalAccess& access = GlobalAccess::rsys();
    co_await access.setLang(code);
    if (!self) {
        co_return;
    }
    DisplayDateTime::applyLocale(access.stringTable().lang());
    if (list_) {
        list_->select(access.stringTable().lang());
    }
    refreshPage();
    if (hubRefresh_) {
        refresh(hubRefresh_);
    }
}

QWidget* LanguagePage::body() {
    Json items = Json::object();
    for (const auto& [code, name] : GlobalAccess::supportedLanguages()) {
        items[JsonValue::toStd(code)] = Json{{"label", JsonValue::toStd(name)}};
    }
    list_ = new SelectableList(chosen_, chosen_->value(), items);
    return new Frame({list_});
}
