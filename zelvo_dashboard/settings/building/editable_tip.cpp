/*
 * Builds the editor for one tip around three cells that hold its icon, title and message. The two
 * inputs are given their cells to edit, the icon sheet sets the icon cell, and getDetails reads
 * all three back. The icon button and the choices in an open sheet watch the icon cell, so they
 * follow a change wherever it came from.
 */
#include "settings/building/editable_tip.h"

#include "controls/input_counter.h"
#include "controls/std_icon_button.h"
#include "controls/wrap_layout.h"
#include "controls/zelvo_free_form_input.h"
#include "controls/zelvo_text_input.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_bottom_sheet.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "tiles/parts/tile_parts.h"

#include <QHBoxLayout>

namespace {

constexpr int choiceSpacing = 15;
constexpr int choiceLineSpacing = 10;

QColor choiceColour(bool chosen) {
    return QColor::fromRgba(chosen ? ZelvoColors::active : ZelvoColors::Std::black);
}

} // namespace

// Missing options become an empty text, or the fallback icon's path for the icon. Title and
// message are cut to their limits before they enter the cells, so getDetails cannot return a
// longer stored text even if nobody types.
EditableTip::EditableTip(Options options, std::function<void()> onDelete, QWidget* parent)
    : Frame({}, Frame::Options{false, QMargins(8, 8, 8, 8), QMargins(8, 4, 8, 8), options.width},
            parent),
      icon_(StateCell<QString>::of(
          options.icon.value_or(ZelvoIcons::path(QString(ZelvoIcons::fallbackName))))),
      title_(StateCell<QString>::of(options.title.value_or(QString()).left(titleLength))),
      message_(StateCell<QString>::of(
          options.message.value_or(QString()).left(ZelvoFreeFormInput::maximum))) {
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 4);

    StdIconButton::Options iconOptions;
    iconOptions.width = iconWidth;
    iconOptions.colour = QColor::fromRgba(ZelvoColors::active);
    iconButton_ = new StdIconButton(
        iconPath(icon_->value()), [this] { openIconSheet(); }, iconOptions);
    iconButton_->setObjectName(QStringLiteral("tipIcon"));
    icon_->watch(iconButton_, [this] { iconButton_->setIconPath(iconPath(icon_->value())); });

    ZelvoTextInput::Options titleOptions;
    titleOptions.counter = true;
    titleOptions.hintText = QStringLiteral("tip_title");
    titleOptions.init = title_->value();
    titleOptions.length = titleLength;
    titleOptions.textAlign = Qt::AlignHCenter;
    // The title has its 150 to itself; the counter stands beside it.
    titleOptions.width = titleWidth + InputCounter::reserved;
    titleInput_ = new ZelvoTextInput(title_, titleOptions);

    StdIconButton::Options deleteOptions;
    deleteOptions.colour = QColor::fromRgba(ZelvoColors::alert);
    // The tip does not remove itself: the button only runs onDelete, and taking the tip off the
    // page is left to whoever passed it.
    deleteButton_ = new StdIconButton(ZelvoIcons::path(QStringLiteral("delete.svg")),
                                      std::move(onDelete), deleteOptions);
    deleteButton_->setObjectName(QStringLiteral("tipDelete"));

    rowLayout->addWidget(iconButton_);
    // The equal stretches on both sides of the title share the spare width, which keeps the two
    // buttons at the edges of the row.
    rowLayout->addStretch(1);
    rowLayout->addWidget(titleInput_);
    rowLayout->addStretch(1);
    rowLayout->addWidget(deleteButton_);

    messageInput_ =
        new ZelvoFreeFormInput(QStringLiteral("input_text"), message_->value(), message_);
    auto* messageHolder = new QWidget;
    auto* messageLayout = new QVBoxLayout(messageHolder);
    messageLayout->setContentsMargins(0, 8, 0, 0);
    messageLayout->addWidget(messageInput_);

    addChild(row);
    addChild(TileParts::divider(Qt::Horizontal));
    addChild(messageHolder);
}

// The icon goes out as the cell holds it, a scene name or a path, and not as the path that
// iconPath resolves for drawing.
Json EditableTip::getDetails() const {
    return Json{{"icon", JsonValue::toStd(icon_->value())},
                {"title", JsonValue::toStd(title_->value())},
                {"message", JsonValue::toStd(message_->value())}};
}

QString EditableTip::iconPath(const QString& value) {
    const IconTable& scenes = ZelvoIcons::sceneIconMap();
    return scenes.contains(value) ? scenes.value(value) : value;
}

// Null until the sheet is first opened, and null again once it has been destroyed, because sheet_
// is a QPointer.
ModalOverlay* EditableTip::iconSheet() const {
    return sheet_;
}

ModalOverlay* EditableTip::openIconSheet() {
    // A second tap while the sheet exists returns that sheet instead of stacking another one. Once
    // it is destroyed the pointer clears itself and the next tap builds a new sheet.
    if (sheet_) {
        return sheet_;
    }
    auto* grid = new QWidget;
    auto* layout = new WrapLayout(choiceSpacing, choiceLineSpacing, grid);
    const IconTable& scenes = ZelvoIcons::sceneIconMap();
    for (const QString& key : scenes.keys()) {
        auto* box = new QWidget;
        box->setFixedSize(choiceBox);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        StdIconButton::Options choiceOptions;
        choiceOptions.width = iconWidth;
        choiceOptions.colour = choiceColour(key == icon_->value());
        // The key is captured by value because the callback runs long after the loop has moved on.
        auto* button = new StdIconButton(
            scenes.value(key), [this, key] { icon_->set(key); }, choiceOptions);
        button->setObjectName(key);
        // Every choice compares its own key with the cell, so one tap both highlights the new
        // choice and turns the former one back to black. An icon that is a plain path matches no
        // key and leaves all of them black.
        icon_->watch(button, [this, button, key] {
            button->setColour(choiceColour(key == icon_->value()));
        });
        boxLayout->addWidget(button, 0, Qt::AlignCenter);
        layout->addWidget(box);
    }
    sheet_ = ZelvoBottomSheet::open(this, QStringLiteral("sel_icon"), grid, sheetHeight);
    return sheet_;
}
