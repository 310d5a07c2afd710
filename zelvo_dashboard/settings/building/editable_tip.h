#pragma once

#include "state/json.h"
#include "state/shown_limits.h"
#include "state/state_cell.h"
#include "style/frame.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ModalOverlay;
class StdIconButton;
class ZelvoFreeFormInput;
class ZelvoTextInput;

// One tip of the building page being edited: its scene icon (chosen in a
// sheet), a title and a message, each in a cell, and a button that deletes
// the tip.
class EditableTip : public Frame {
    Q_OBJECT
public:
    static constexpr int titleWidth = 150;
    static constexpr int titleLength = ShownLimits::tipTitle;
    static constexpr int iconWidth = 30;
    static constexpr double sheetHeight = 0.5;
    static constexpr QSize choiceBox{75, 75};

    struct Options {
        std::optional<QString> icon;
        std::optional<QString> title;
        std::optional<QString> message;
        int width = 0;
    };

    EditableTip(Options options, std::function<void()> onDelete, QWidget* parent = nullptr);

    // The tip entry {"icon", "title", "message"} as the cells hold it now.
    Json getDetails() const;

    const std::shared_ptr<StateCell<QString>>& icon() const { return icon_; }
    const std::shared_ptr<StateCell<QString>>& title() const { return title_; }
    const std::shared_ptr<StateCell<QString>>& message() const { return message_; }

    // The icon drawn for an icon value: the scene icon of a scene name, the
    // value itself as an asset path otherwise.
    static QString iconPath(const QString& value);

    StdIconButton* iconButton() const { return iconButton_; }
    StdIconButton* deleteButton() const { return deleteButton_; }
    ZelvoTextInput* titleInput() const { return titleInput_; }
    ZelvoFreeFormInput* messageInput() const { return messageInput_; }

    // The sheet of scene icons; tapping one makes it the tip's icon and the
    // sheet stays open.
    ModalOverlay* openIconSheet();
    ModalOverlay* iconSheet() const;

private:
    std::shared_ptr<StateCell<QString>> icon_;
    std::shared_ptr<StateCell<QString>> title_;
    std::shared_ptr<StateCell<QString>> message_;
    StdIconButton* iconButton_;
    StdIconButton* deleteButton_;
    ZelvoTextInput* titleInput_;
    ZelvoFreeFormInput* messageInput_;
    QPointer<ModalOverlay> sheet_;
};
