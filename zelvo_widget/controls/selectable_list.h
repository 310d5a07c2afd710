#pragma once

#include "page/zelvo_widget.h"
#include "state/json.h"
#include "state/state_cell.h"

#include <QList>
#include <QWidget>

#include <memory>

class QPainter;

// Paints one row of a single-choice list: raised, with a check at its right
// end, while selected.
class SelectableRowPainter {
public:
    static constexpr int padding = 10;
    static constexpr int labelIndent = 8;
    static constexpr int sideMargin = 3;

    bool selected = false;
    QString label;

    void paint(QPainter& painter, const QRectF& rect) const;
};

// One row of a SelectableList, bound to its own truth-value cell.
class SelectableListItem : public QWidget {
    Q_OBJECT
public:
    SelectableListItem(QString key, QString label, std::shared_ptr<StateCell<bool>> selected,
                       QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    bool isSelected() const { return selected_->value(); }
    const std::shared_ptr<StateCell<bool>>& selectedCell() const { return selected_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString key_;
    QString label_;
    std::shared_ptr<StateCell<bool>> selected_;
};

// A single-choice list: items are key → {"label": text shown as it is}. A tap
// writes the row's key into the result cell and selects that row alone.
class SelectableList : public ZelvoWidget {
    Q_OBJECT
public:
    SelectableList(std::shared_ptr<StateCell<QString>> result, const QString& selectedKey,
                   const Json& items, QWidget* parent = nullptr);

    const QList<SelectableListItem*>& rows() const { return rows_; }
    SelectableListItem* row(const QString& key) const;
    void select(const QString& key);

protected:
    void build() override;

private:
    std::shared_ptr<StateCell<QString>> result_;
    QList<SelectableListItem*> rows_;
};
