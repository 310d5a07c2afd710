#pragma once

#include "page/zelvo_page.h"
#include "session/user_documents.h"
#include "settings/building/editable_tip.h"
#include "settings/building/image_file_chooser.h"
#include "state/shown_limits.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <vector>

class AppContext;

class ImageSelectBox;
class QVBoxLayout;
class StdSwitch;
class ZelvoPopupMenu;
class ZelvoTextInput;

// Edits what the dashboard's header shows of the building: its name,
// location and floor area, the owner's logo and four certificates, the
// tips, and beside them the settings-unlock password and the clock format.
// The images that changed are saved first, then the building document.
class BuildingInfoPage : public ZelvoPage {
    Q_OBJECT
public:
    enum ImageIndex { Logo, Cert1, Cert2, Cert3, Cert4, ImageCount };

    static constexpr int nameLength = ShownLimits::buildingName;
    static constexpr int locationLength = ShownLimits::buildingLocation;
    static constexpr int sizeLength = 7;
    static constexpr int unitMenuWidth = 80;
    static constexpr int logoHeight = 200;
    static constexpr QSize certificateSize{200, 280};
    static constexpr int certificateGap = 8;
    static constexpr double inputShare = 0.35;
    static constexpr double boxShare = 0.65;

    static const QStringList unitCodes;
    // The stored names of the images after the user name, in saving order.
    // The pictures in the page's order: the owner's logo, then the certificates.
    static const std::array<UserDocument, ImageCount> pictures;

    // unlockPassword is the one stored now; the hub reads it.
    BuildingInfoPage(AppContext& context, QString unlockPassword,
                     std::shared_ptr<ImageFileChooser> chooser = ImageFileChooser::standard(),
                     QWidget* parent = nullptr);

    const std::shared_ptr<StateCell<QString>>& name() const { return name_; }
    const std::shared_ptr<StateCell<QString>>& location() const { return location_; }
    const std::shared_ptr<StateCell<QString>>& floorSize() const { return floorSize_; }
    const std::shared_ptr<StateCell<QString>>& unit() const { return unit_; }
    const std::shared_ptr<StateCell<QString>>& unlockPassword() const { return unlock_; }
    const std::shared_ptr<StateCell<bool>>& clock24() const { return clock24_; }
    const std::shared_ptr<StateCell<QByteArray>>& image(int index) const {
        return images_.at(index);
    }
    bool imageChanged(int index) const { return changed_.at(index); }

    const QList<EditableTip*>& tips() const { return tips_; }
    EditableTip* addTip(EditableTip::Options options);
    // The "+" button's tip: the default scene icon, no title, no message;
    // none once the page holds as many tips as the slideshow shows.
    EditableTip* addDefaultTip();
    void removeTip(EditableTip* tip);

    ImageSelectBox* imageBox(int index) const { return boxes_.at(index); }
    ZelvoTextInput* input(const QString& key) const;
    ZelvoPopupMenu* unitMenu() const { return unitMenu_; }
    StdSwitch* clockSwitch() const { return clockSwitch_; }
    QWidget* leftHalf() const { return left_; }
    QWidget* rightHalf() const { return right_; }

    // Empties the image and offers the file chooser for it.
    QCoro::Task<> chooseImage(int index);
    // The building document as the page's cells hold it now.
    Json document() const;
    // Whether everything was saved; the page leaves the stack when it was.
    QCoro::Task<bool> save();

protected:
    void main() override;
    QWidget* body() override;

private:
    void firstFill();
    void fillImages();
    void setImage(int index, QByteArray bytes);
    QWidget* makeLeftHalf();
    QWidget* makeRightHalf();
    // The floor area to save: the stored value when it was not edited.
    Json sizeValue() const;

    AppContext& context_;
    std::shared_ptr<ImageFileChooser> chooser_;
    std::shared_ptr<StateCell<QString>> name_;
    std::shared_ptr<StateCell<QString>> location_;
    std::shared_ptr<StateCell<QString>> floorSize_;
    Json loadedSize_;
    QString loadedSizeText_;
    std::shared_ptr<StateCell<QString>> unit_;
    std::shared_ptr<StateCell<QString>> unlock_;
    std::shared_ptr<StateCell<bool>> clock24_;
    std::array<std::shared_ptr<StateCell<QByteArray>>, ImageCount> images_;
    std::array<bool, ImageCount> changed_{};
    std::array<bool, ImageCount> imageTaken_{};
    bool filled_ = false;
    bool saving_ = false;
    std::vector<EditableTip::Options> loadedTips_;

    QList<EditableTip*> tips_;
    QVBoxLayout* tipColumn_ = nullptr;
    std::array<ImageSelectBox*, ImageCount> boxes_{};
    QHash<QString, ZelvoTextInput*> inputs_;
    ZelvoPopupMenu* unitMenu_ = nullptr;
    StdSwitch* clockSwitch_ = nullptr;
    QWidget* left_ = nullptr;
    QWidget* right_ = nullptr;
};
