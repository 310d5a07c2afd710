#pragma once

#include "state/shown_limits.h"
#include "state/state_cell.h"

#include <QWidget>

#include <memory>

class QPlainTextEdit;

// A text area on the input surface for free text of at most 150 characters,
// always with its counter. Every change goes to its cell at once; a tap
// anywhere else takes the focus away.
class ZelvoFreeFormInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximum = ShownLimits::tipMessage;
    static constexpr int areaHeight = 80;

    ZelvoFreeFormInput(QString hintKey, QString initialText,
                       std::shared_ptr<StateCell<QString>> cell, QWidget* parent = nullptr);

    QString text() const;
    const std::shared_ptr<StateCell<QString>>& cell() const { return cell_; }
    QPlainTextEdit* editor() const { return edit_; }
    QString counterText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void limit();

    std::shared_ptr<StateCell<QString>> cell_;
    QPlainTextEdit* edit_;
};
