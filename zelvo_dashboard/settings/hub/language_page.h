#pragma once

#include "page/zelvo_page.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppContext;

class SelectableList;

// Chooses the display language: a list of the supported languages with the
// current one selected. A choice switches the words and the number and date
// formats, and redraws this page and the hub at once.
class LanguagePage : public ZelvoPage {
    Q_OBJECT
public:
    // hubRefresh: the refresh cell of the hub that shows this page.
    explicit LanguagePage(AppContext& context, std::shared_ptr<StateCell<qint64>> hubRefresh,
                          QWidget* parent = nullptr);

    SelectableList* list() const { return list_; }

protected:
    QWidget* body() override;

private:
    QCoro::Task<> choose(QString code);

    AppContext& context_;
    std::shared_ptr<StateCell<qint64>> hubRefresh_;
    std::shared_ptr<StateCell<QString>> chosen_;
    SelectableList* list_ = nullptr;
};
