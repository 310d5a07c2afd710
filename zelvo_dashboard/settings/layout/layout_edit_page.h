#pragma once

#include "page/zelvo_page.h"
#include "state/json.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContext;

class LayoutPatternMaker;
class LayoutSelectPage;
class TileClassEdit;
class ZelvoButton;
struct LayoutEditState;

// The layout editor: the chosen pattern with one editable tile per position.
// Saving stores the layout document, then, when the tiles' choices changed
// its "eui_display", the energy document. An energy document that was not
// loaded (an empty one) is never saved: it would wipe the controller's.
class LayoutEditPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr QLatin1StringView defaultPattern{"t401"};
    // The height the body leaves to the app bar and the footer.
    static constexpr int bodyAllowance = 140;

    // Without a pattern (the hub): the saved layout. With one (the selection
    // page): that pattern with every tile empty.
    explicit LayoutEditPage(AppContext& context, std::optional<QString> pattern = std::nullopt,
                            QWidget* parent = nullptr);

    const QString& pattern() const { return pattern_; }
    const Json& layoutDocument() const { return layout_; }
    const std::shared_ptr<LayoutEditState>& state() const { return state_; }
    LayoutPatternMaker* maker() const { return maker_; }
    QWidget* saveButton() const { return saveButton_; }
    ZelvoButton* reselectButton() const { return reselectButton_; }
    // The editable tile of a position from 1; null when there is none.
    TileClassEdit* tile(int position) const;

    // Saves the layout, then the energy document when it changed; on success
    // the editor leaves. False when either save fails (the editor stays as
    // it was).
    QCoro::Task<bool> save();
    // Shows the selection page for the current pattern in place of the editor.
    void reselect();
    // The selection page for a pattern, which comes back to an editor.
    static LayoutSelectPage* chooser(AppContext& context, const QString& pattern);

protected:
    QWidget* body() override;
    QWidget* footer() override;

private:
    // The tile entries as the save stores them, one per tile, in key order.
    Json positionData() const;

    AppContext& context_;
    QString pattern_;
    Json layout_;
    std::shared_ptr<LayoutEditState> state_;
    // The energy document as it is on the controller, as far as this editor
    // knows; nothing when it was not loaded.
    std::optional<Json> storedEnergy_;
    LayoutPatternMaker* maker_ = nullptr;
    QWidget* saveButton_;
    ZelvoButton* reselectButton_ = nullptr;
    bool saving_ = false;
};
