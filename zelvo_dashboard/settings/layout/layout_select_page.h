#pragma once

#include "page/zelvo_page.h"

#include <QList>

#include <functional>

class PatternPreview;
class ZelvoButton;
class ZelvoPopupMenu;
class QGridLayout;

// Where a new layout pattern is chosen: a menu of tile counts and a preview
// of every pattern with that many tiles. "select" opens the editor with the
// chosen pattern and every tile empty; the back arrow returns to the editor
// with the pattern this page was opened with.
class LayoutSelectPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr QLatin1StringView defaultPattern{"t401"};
    // The editor for a pattern, made by whoever opened this page.
    using OpenEditor = std::function<ZelvoPage*(const QString& pattern)>;

    LayoutSelectPage(QString pattern, OpenEditor openEditor, QWidget* parent = nullptr);

    const QString& openedPattern() const { return opened_; }
    const std::shared_ptr<StateCell<QString>>& tileCount() const { return tileCount_; }
    const std::shared_ptr<StateCell<QString>>& selectedPattern() const { return selected_; }
    const QList<PatternPreview*>& previews() const { return previews_; }
    ZelvoPopupMenu* countMenu() const { return countMenu_; }
    ZelvoButton* selectButton() const { return selectButton_; }

    // The footer's action: the editor for the selected pattern.
    void select();
    // The back arrow's action.
    void back();

protected:
    void main() override;
    QWidget* header() override;
    QWidget* body() override;
    QWidget* footer() override;

private:
    void showPreviews();

    QString opened_;
    OpenEditor openEditor_;
    std::shared_ptr<StateCell<QString>> tileCount_;
    std::shared_ptr<StateCell<QString>> selected_;
    ZelvoPopupMenu* countMenu_ = nullptr;
    QWidget* previewArea_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QString shownCount_;
    QList<PatternPreview*> previews_;
    ZelvoButton* selectButton_ = nullptr;
};
