#pragma once

#include "page/zelvo_page.h"

#include <QStringList>

// The rooms the controller monitors for indoor air quality, reloaded from
// the controller on each opening. The list is the controller's; nothing here
// changes it.
class AppContext;

class AirQualitySettingsPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr int roomWidth = 280;
    static constexpr int roomHeight = 55;

    explicit AirQualitySettingsPage(AppContext& context, QWidget* parent = nullptr);

    // The room names shown, in order.
    QStringList roomNames() const;

protected:
    QWidget* body() override;

private:
    AppContext& context_;
};
