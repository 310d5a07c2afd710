/*
 * Lets the user pick a tile count and then one of its patterns, keeping both in state cells. The
 * count menu writes the count cell, whose watcher resets the selection to the first pattern; a
 * click on a preview writes the selection cell directly. showPreviews() brings the widgets in line
 * with both cells and is called from main(), body() and footer(), so it must cope with parts that
 * are not made yet. Both ways out push an editor made by the callback: select() for the selected
 * pattern, back() for the one the page was opened with.
 */
#include "settings/layout/layout_select_page.h"

#include "controls/std_icon_button.h"
#include "controls/zelvo_button.h"
#include "dialogs/modal_overlay.h"
#include "dialogs/zelvo_popup_menu.h"
#include "settings/layout/pattern_preview.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "tiles/layout/layout_patterns.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int previewSpacing = 16;
constexpr int firstCount = 2;
constexpr int lastCount = 6;

// Builds the menu entries keyed by the count as text, which is also the form the count cell holds:
// 4 gives key "4" with label "4_tiles".
Json countItems() {
    Json items = Json::object();
    for (int count = firstCount; count <= lastCount; ++count) {
        const std::string key = std::to_string(count);
        items[key] = Json{{"label", key + "_tiles"}};
    }
    return items;
}

} // namespace

// The second character of the pattern is taken as its tile count: "t401" gives "4". A
// one-character pattern gives an empty count, and an empty pattern is replaced by the default
// first.
LayoutSelectPage::LayoutSelectPage(QString pattern, OpenEditor openEditor, QWidget* parent)
    : ZelvoPage(parent), opened_(pattern.isEmpty() ? QString(defaultPattern) : std::move(pattern)),
      openEditor_(std::move(openEditor)),
      tileCount_(StateCell<QString>::of(opened_.size() > 1 ? opened_.mid(1, 1) : QString())),
      selected_(StateCell<QString>::of(opened_)) {
    setTitle(QStringLiteral("sel_pattern"));
    StdIconButton::Options options;
    auto* arrow = new StdIconButton(
        ZelvoIcons::path(QStringLiteral("arrow_left.svg")), [this] { back(); }, options);
    arrow->setObjectName(QStringLiteral("back"));
    setBackButton(arrow);
    // Another tile count starts from its first pattern.
    tileCount_->watch(
        this, [this] { selected_->set(LayoutPatterns::code(tileCount_->value().toInt(), 1)); });
}

void LayoutSelectPage::select() {
    // An empty selection opens nothing, so a direct call is covered as well as the button, which
    // has no action then.
    const QString pattern = selected_->value();
    if (pattern.isEmpty()) {
        return;
    }
    pushPage(openEditor_(pattern));
}

void LayoutSelectPage::back() {
    pushPage(openEditor_(opened_));
}

void LayoutSelectPage::main() {
    watch(tileCount_);
    watch(selected_);
    showPreviews();
}

QWidget* LayoutSelectPage::header() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    countMenu_ =
        new ZelvoPopupMenu(tileCount_, tileCount_->value(), countItems(), pageSize().width() / 2);
    countMenu_->setObjectName(QStringLiteral("tileCount"));
    column->addWidget(countMenu_, 0, Qt::AlignLeft);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::lightGray));
    divider->setPalette(palette);
    column->addWidget(divider);
    return area;
}

QWidget* LayoutSelectPage::body() {
    previewArea_ = new QWidget;
    previewArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid_ = new QGridLayout(previewArea_);
    grid_->setContentsMargins(0, previewSpacing, 0, previewSpacing);
    grid_->setSpacing(previewSpacing);
    showPreviews();
    return previewArea_;
}

QWidget* LayoutSelectPage::footer() {
    // Made without an action; the showPreviews() call below gives it one if a pattern is selected.
    selectButton_ = buttonFooter(QStringLiteral("select"), {});
    selectButton_->setObjectName(QStringLiteral("select"));
    showPreviews();
    return selectButton_;
}

// Works in two independent steps, the button first and the cards second, so either may still be
// missing. It can be called repeatedly, since cards are rebuilt only for a new count and otherwise
// just have their selection refreshed.
void LayoutSelectPage::showPreviews() {
    if (selectButton_) {
        // Without a selection the button is drawn inactive and does nothing.
        selectButton_->setAction(selected_->value().isEmpty() ? std::function<void()>()
                                                              : [this] { select(); });
    }
    if (!previewArea_) {
        return;
    }
    const QString count = tileCount_->value();
    // Clicking a card changes the selection but not the count, so the card is not deleted while
    // its own click is being handled.
    if (count != shownCount_) {
        shownCount_ = count;
        qDeleteAll(previews_);
        previews_.clear();
        const QSize screen = screenSize();
        // The width follows the screen height: 800 gives 800 / 1.9, rounded to 421. With a page
        // 1300 wide, (1300 + 16) / (421 + 16) gives 3 columns; one spacing is added because 3
        // cards have just 2 gaps. The max keeps at least one column on a narrow page, which also
        // avoids dividing by zero below.
        const int width = qRound(screen.height() / 1.9);
        // As many cards to a line as the page has room for; then the next line.
        const int columns =
            std::max(1, (pageSize().width() + previewSpacing) / (width + previewSpacing));
        const int variants = LayoutPatterns::variantCount(count.toInt());
        for (int variant = 1; variant <= variants; ++variant) {
            // Variants count from 1, hence the variant - 1 in the grid position: with 3 columns,
            // variant 4 lands in row 1, column 1.
            const QString pattern = LayoutPatterns::code(count.toInt(), variant);
            auto* preview = new PatternPreview(pattern, width, previewArea_);
            connect(preview, &QAbstractButton::clicked, this,
                    [this, pattern] { selected_->set(pattern); });
            // Columns 0 and columns + 1 stay empty and keep the cards centred.
            grid_->addWidget(preview, (variant - 1) / columns, 1 + (variant - 1) % columns,
                             Qt::AlignLeft | Qt::AlignTop);
            previews_.append(preview);
        }
        grid_->setColumnStretch(0, 1);
        grid_->setColumnStretch(columns + 1, 1);
    }
    // Comparing every card with the one selected pattern clears the old mark as it sets the new
    // one.
    for (PatternPreview* preview : std::as_const(previews_)) {
        preview->setSelected(preview->pattern() == selected_->value());
    }
}
