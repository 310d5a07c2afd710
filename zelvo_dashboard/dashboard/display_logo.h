#pragma once

#include "dialogs/modal_overlay.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

class GlobalAccess;
class MakerLogoButton;
class QHBoxLayout;

// The logo row of the side panel: the owner's logo (when the controller has
// one) beside the maker's logo. Holding the maker's logo down asks for the
// unlock password; the right one replaces the dashboard by the settings.
class DisplayLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize unlockDialogSize{400, 100};

    DisplayLogo(GlobalAccess& access, QSize screen, QWidget* parent = nullptr);

    MakerLogoButton* hemlarButton() const { return maker_; }
    bool hasOwnerLogo() const { return !ownerLogo_.isNull(); }
    const std::shared_ptr<StateCell<QString>>& password() const { return password_; }
    ModalOverlay* passwordDialog() const { return dialog_; }

    void displayPasswordDialog();
    // Compares the typed password with the stored one; on a match the
    // settings hub takes the dashboard's place.
    QCoro::Task<> unlock();

private:
    void build();

    GlobalAccess& access_;
    QSize screen_;
    QHBoxLayout* row_;
    MakerLogoButton* maker_;
    QWidget* owner_ = nullptr;
    QWidget* divider_ = nullptr;
    bool built_ = false;
    QString logoText_;
    QImage ownerLogo_;
    std::shared_ptr<StateCell<QString>> password_;
    QPointer<ModalOverlay> dialog_;
    bool unlocking_ = false;
};
