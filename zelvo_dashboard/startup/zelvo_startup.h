#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

class ModalOverlay;
class QWidget;
class StartPage;

// What happens behind the start picture: the context's load, the screen check,
// the restart script, the tips, the login and everything the dashboard shows
// at once; then the dashboard, or the settings when there is nothing to log
// in to. A login that fails opens the dashboard offline, with the figures
// kept from the last load. The start page may be replaced at any wait: the
// sequence then ends.
class ZelvoStartup {
public:
    static constexpr int minimumWidth = 1008;
    static constexpr int minimumHeight = 681;

    // Starts the sequence for the page without waiting for it.
    static void run(StartPage* page);
    // The context's load; the rest a second after the start, if the page is
    // still there.
    static QCoro::Task<> start(QPointer<StartPage> page);
    // The screen check, the restart script and the tips.
    static QCoro::Task<> afterScreenCheckDelay(QPointer<StartPage> page);
    // The login and the data, then the next page.
    static QCoro::Task<> afterTips(QPointer<StartPage> page);

    // A progress indicator over a clear backdrop that taps do not close.
    static ModalOverlay* showWaitingScreen(QWidget* context);
    static void closeWaitingScreen(StartPage* page);
    // Whether the screen is below the smallest the dashboard fits; then the
    // "device_error" message was shown until it was closed or closed itself.
    static QCoro::Task<bool> checkScreensize(QPointer<QWidget> context);
    // Writes the restart script beside the program unless it is there.
    static void createBatchFile();

private:
    static void showNext(StartPage* page, bool dashboard);
};
