#pragma once

#include "page/zelvo_page.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppContext;

class MeterSelection;
class SelectedMeterList;
class ZelvoPopupMenu;

// Edits the energy settings: which energy meters the energy tiles sum, the
// two rating thresholds of the energy use intensity, and whether it is
// computed over the past twelve months or over a year from a chosen month.
// The rest of the document (such as which tiles show the intensity) is kept.
class EnergySettingPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr int thresholdLength = 5;

    explicit EnergySettingPage(AppContext& context, QWidget* parent = nullptr);

    // The page's state, made on the first build.
    const std::shared_ptr<MeterSelection>& meters() const { return meters_; }
    const std::shared_ptr<StateCell<QString>>& excellent() const { return excellent_; }
    const std::shared_ptr<StateCell<QString>>& good() const { return good_; }
    const std::shared_ptr<StateCell<bool>>& pastTwelveMonths() const { return pastTwelveMonths_; }
    const std::shared_ptr<StateCell<QString>>& startMonth() const { return startMonth_; }
    SelectedMeterList* meterList() const { return meterList_; }
    // The row with the start month; shown only for a chosen period.
    QWidget* startMonthRow() const { return startMonthRow_; }
    ZelvoPopupMenu* monthMenu() const { return monthMenu_; }

    // Offers every energy meter in a sheet; returns when the sheet closes.
    QCoro::Task<> chooseMeters();
    // Checks the thresholds and stores the document; true when it was stored.
    QCoro::Task<bool> save();

protected:
    void main() override;
    QWidget* body() override;

private:
    void setUp();
    QWidget* thresholds();
    QWidget* periodChoice();

    AppContext& context_;
    std::shared_ptr<MeterSelection> meters_;
    std::shared_ptr<StateCell<QString>> excellent_;
    std::shared_ptr<StateCell<QString>> good_;
    std::shared_ptr<StateCell<bool>> pastTwelveMonths_;
    std::shared_ptr<StateCell<QString>> startMonth_;
    // The period as loaded: a stored period that is not edited is saved
    // back untouched, even one this page cannot read.
    bool loadedPastTwelve_ = true;
    QString loadedMonth_;
    SelectedMeterList* meterList_ = nullptr;
    QWidget* startMonthRow_ = nullptr;
    ZelvoPopupMenu* monthMenu_ = nullptr;
};
