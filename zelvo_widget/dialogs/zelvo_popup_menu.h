#pragma once

#include "page/zelvo_widget.h"
#include "state/json.h"
#include "state/state_cell.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

class ModalOverlay;
class QVBoxLayout;

// A drop-down menu: the chosen entry inside a raised frame with a chevron; a
// tap opens the list below it, as wide as the menu. Items are key → {"label":
// word key, optional "icon"}; the key "sep" is a divider and "title" a heading
// (its label shown as it is) that cannot be chosen. Choosing writes the key
// into the result cell.
class ZelvoPopupMenu : public ZelvoWidget {
    Q_OBJECT
public:
    static constexpr int entryHeight = 48;

    ZelvoPopupMenu(std::shared_ptr<StateCell<QString>> result, QString selectedKey, Json items,
                   int width, QWidget* parent = nullptr);

    const QString& selectedKey() const { return selected_; }
    // The label shown in the closed menu.
    QString shownLabel() const;
    // Opens the list and waits for a choice; nothing happens without one.
    QCoro::Task<> open();
    ModalOverlay* openList() const { return list_; }
    // The list's panel, for the menu's own list or a picture of it.
    QWidget* createList();

protected:
    void build() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void choose(const QString& key);

    std::shared_ptr<StateCell<QString>> result_;
    QString selected_;
    QString shownKey_;
    Json items_;
    int width_;
    QVBoxLayout* frameLayout_ = nullptr;
    QPointer<QWidget> closed_;
    QPointer<ModalOverlay> list_;
};
