#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class MeterSelection;
class QVBoxLayout;

// The chosen meters of a settings page in a sunken panel of fixed height,
// each with its icon and name, scrolling when they do not fit. It follows
// the selection as it changes.
class SelectedMeterList : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelHeight = 200;

    explicit SelectedMeterList(std::shared_ptr<MeterSelection> selection,
                               QWidget* parent = nullptr);

    // The names listed, top to bottom.
    QStringList names() const;

private:
    void showSelection();

    std::shared_ptr<MeterSelection> selection_;
    QStringList shown_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
};
