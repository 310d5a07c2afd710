#pragma once

#include "page/zelvo_page.h"

#include <QCoro/QCoroTask>

#include <memory>

class AppContext;

class MeterSelection;
class SelectedMeterList;

// Edits the water settings: the meters of water consumption and those of
// recycled water, which exclude each other, and the two rating thresholds
// of the recycling rate. Saving replaces the whole document.
class WaterEfficiencyPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr int thresholdLength = 3;

    enum class Panel { Consumption, Recycling };

    explicit WaterEfficiencyPage(AppContext& context, QWidget* parent = nullptr);

    // The page's state, made on the first build.
    const std::shared_ptr<MeterSelection>& meters(Panel panel) const;
    const std::shared_ptr<StateCell<QString>>& excellent() const { return excellent_; }
    const std::shared_ptr<StateCell<QString>>& good() const { return good_; }
    SelectedMeterList* meterList(Panel panel) const;

    // Offers the water meters that the other panel has not taken; returns
    // when the sheet closes.
    QCoro::Task<> chooseMeters(Panel panel);
    // Checks the thresholds and stores the document; true when it was stored.
    QCoro::Task<bool> save();

protected:
    void main() override;
    QWidget* body() override;

private:
    void setUp();
    QWidget* panel(Panel panel, const QString& labelKey);

    AppContext& context_;
    std::shared_ptr<MeterSelection> consumption_;
    std::shared_ptr<MeterSelection> recycling_;
    std::shared_ptr<StateCell<QString>> excellent_;
    std::shared_ptr<StateCell<QString>> good_;
    SelectedMeterList* consumptionList_ = nullptr;
    SelectedMeterList* recyclingList_ = nullptr;
};
