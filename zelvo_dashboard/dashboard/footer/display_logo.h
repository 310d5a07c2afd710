#pragma once

#include <QImage>
#include <QWidget>

class AppContext;
class MakerLogoButton;
class QHBoxLayout;
class UnlockDialog;

// The logo row of the side panel: the owner's logo (when the controller has
// one) beside the maker's logo. Holding the maker's logo down asks for the
// unlock password; the right one replaces the dashboard by the settings.
class DisplayLogo : public QWidget {
    Q_OBJECT
public:
    DisplayLogo(AppContext& access, QSize screen, QWidget* parent = nullptr);

    MakerLogoButton* makerButton() const { return maker_; }
    UnlockDialog* unlockDialog() const { return unlock_; }
    bool hasOwnerLogo() const { return !ownerLogo_.isNull(); }

private:
    void build();

    AppContext& access_;
    QSize screen_;
    QHBoxLayout* row_;
    MakerLogoButton* maker_;
    QWidget* owner_ = nullptr;
    QWidget* divider_ = nullptr;
    bool built_ = false;
    QString logoText_;
    QImage ownerLogo_;
    UnlockDialog* unlock_;
};
