#pragma once

#include "page/zelvo_page.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

class AppContext;

class ControllerEntry;
class ModalOverlay;
class ProgressSpinner;
class QVBoxLayout;
class ZelvoButton;

// Where the person setting up the display chooses the controller and logs in
// to it: the controllers found on the local network or registered by QR
// code, a selection, and a login that restarts the dashboard on the new
// controller when it works.
class ControllerConnectionPage : public ZelvoPage {
    Q_OBJECT
public:
    // The models this program shows.
    static const QStringList shownModels;

    explicit ControllerConnectionPage(AppContext& context,
                                      std::shared_ptr<StateCell<qint64>> hubRefresh,
                                      QWidget* parent = nullptr);

    bool isSearching() const { return searching_; }
    // MAC address → controller record, as found or read.
    Json controllers() const;
    QString selected() const { return selected_->value(); }
    // The listed entries, top to bottom.
    QList<ControllerEntry*> entries() const;
    ZelvoButton* selectButton() const { return selectButton_; }
    QWidget* qrButton() const { return qrButton_; }
    ModalOverlay* loginDialog() const { return loginDialog_; }
    const std::shared_ptr<StateCell<QString>>& userName() const { return userName_; }
    const std::shared_ptr<StateCell<QString>>& password() const { return password_; }

    void select(const QString& mac);
    // Finds the controllers on the network anew; does nothing while a
    // search runs.
    QCoro::Task<> refreshList();
    // Puts a list in place of the one shown (the QR registration's).
    void replaceList(Json controllers);
    ModalOverlay* openLoginDialog();
    QCoro::Task<> login();
    // The sheet that chooses between reading a QR code from an image and
    // scanning it with the camera.
    ModalOverlay* openQrSheet();
    // The QR scan page over the settings; the controllers of the
    // registration files in the folder (Downloads unless told) replace the list.
    void openQrScan(bool fromImage);
    void setRegistrationFolder(QString folder) { registrationFolder_ = std::move(folder); }

protected:
    void main() override;
    QWidget* body() override;
    QWidget* footer() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showList();
    void onAccountRefused(const QString& result);
    void placeQrButton();

    AppContext& context_;
    std::shared_ptr<StateCell<qint64>> hubRefresh_;
    std::shared_ptr<StateCell<JsonSnapshot>> list_;
    std::shared_ptr<StateCell<QString>> selected_;
    std::shared_ptr<StateCell<QString>> userName_;
    std::shared_ptr<StateCell<QString>> password_;
    QString registrationFolder_;
    // The spinner shows from the start; a discovery runs only once asked.
    bool searching_ = true;
    bool discovering_ = false;
    bool firstLoad_ = true;
    bool loggingIn_ = false;

    QWidget* listArea_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    JsonSnapshot shownList_;
    QList<ControllerEntry*> entries_;
    ZelvoButton* selectButton_ = nullptr;
    QWidget* qrButton_ = nullptr;
    QPointer<ModalOverlay> loginDialog_;
};
