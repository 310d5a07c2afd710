#pragma once

#include "dialogs/modal_overlay.h"
#include "page/zelvo_page.h"

#include <QPointer>

class AppContext;

// The first screen: the start picture while the start-up runs. Built with its
// start flag set, it starts the start-up once.
class StartPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr QLatin1StringView key{"Start"};
    static constexpr QLatin1StringView picture{":/assets/images/zelvo_start.png"};
    static constexpr int pictureWidth = 500;

    explicit StartPage(AppContext& context, bool start, QWidget* parent = nullptr);

    AppContext& context() const { return context_; }
    bool startFlag() const { return start_; }
    // The start-up's waiting overlay while it is open.
    QPointer<ModalOverlay> waiting;

protected:
    void main() override;
    QWidget* body() override;

private:
    AppContext& context_;
    bool start_;
};
