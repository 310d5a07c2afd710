#pragma once

#include "state/json.h"
#include "state/state_cell.h"

#include <QWidget>

#include <memory>

class ZelvoTextInput;

// One rating threshold of a settings page: its caption, a right-aligned
// input for digits only, and an optional unit after it.
class ThresholdInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int inputWidth = 90;

    ThresholdInput(const QString& caption, std::shared_ptr<StateCell<QString>> cell, int length,
                   const QString& unit = QString(), QWidget* parent = nullptr);

    ZelvoTextInput* input() const { return input_; }

    // A threshold as a document holds it (a number or text), as text of at
    // most length characters, as its input shows it.
    static QString textOf(const Json& thresholds, const char* key, int length);

private:
    ZelvoTextInput* input_;
};
