#pragma once

#include "page/zelvo_widget.h"
#include "state/json.h"
#include "state/state_cell.h"

#include <QList>
#include <QWidget>

#include <memory>

class CheckBox;

// One row of a MultiSelection: optional icon, the word for a label key and a
// check box bound to the row's cell; a tap anywhere on it flips the cell.
class MultiSelectionItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    MultiSelectionItem(QString key, const QString& labelKey, const QString& icon,
                       std::shared_ptr<StateCell<bool>> selected, bool tinted,
                       QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    bool isSelected() const { return selected_->value(); }
    CheckBox* checkBox() const { return checkBox_; }
    bool isTinted() const { return tinted_; }
    // The tint over the row: alternate rows, and hover.
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString key_;
    std::shared_ptr<StateCell<bool>> selected_;
    CheckBox* checkBox_;
    bool tinted_;
    bool hovered_ = false;
};

// A multiple-choice list: items are key → {"label": key, "selected": bool,
// optional "icon"}. Every change writes a new copy of the whole map key →
// selected into the result cell.
class MultiSelection : public ZelvoWidget {
    Q_OBJECT
public:
    MultiSelection(std::shared_ptr<StateCell<JsonSnapshot>> result, const Json& items,
                   QWidget* parent = nullptr);

    const QList<MultiSelectionItem*>& rows() const { return rows_; }
    const Json& selection() const { return selection_; }

private:
    std::shared_ptr<StateCell<JsonSnapshot>> result_;
    QList<MultiSelectionItem*> rows_;
    Json selection_ = Json::object();
};
