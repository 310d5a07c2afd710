#pragma once

#include "state/state_cell.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QValidator;
class StdIconButton;

// One line of text on the input surface. Every change goes to its cell at
// once. It can limit the length and count it, hide a password behind an eye
// toggle, and gives the focus up when the user taps anywhere else.
class ZelvoTextInput : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { Text, Number, Decimal };

    struct Options {
        bool autoFocus = false;
        bool counter = false;
        QString hintText; // a string-table key
        std::optional<QString> init;
        QValidator* inputFormatter = nullptr; // the input takes it
        KeyboardType keyboardType = KeyboardType::Text;
        int length = 30;
        QMargins margin;
        bool password = false;
        Qt::Alignment textAlign = Qt::AlignLeft;
        std::optional<int> width;
    };

    static constexpr int surfaceHeight = 40;
    static constexpr int eyeWidth = 20;

    explicit ZelvoTextInput(std::shared_ptr<StateCell<QString>> cell, Options options,
                            QWidget* parent = nullptr);
    explicit ZelvoTextInput(std::shared_ptr<StateCell<QString>> cell = nullptr,
                            QWidget* parent = nullptr)
        : ZelvoTextInput(std::move(cell), Options{}, parent) {}

    QString text() const;
    const std::shared_ptr<StateCell<QString>>& cell() const { return cell_; }
    // Whether a password is shown in clear (false at the start).
    const std::shared_ptr<StateCell<bool>>& visibleCell() const { return visible_; }
    void toggleVisibility();
    QLineEdit* lineEdit() const { return edit_; }
    StdIconButton* eyeButton() const { return eye_; }
    bool showsCounter() const { return options_.counter; }
    QString counterText() const;
    QRectF surfaceRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyVisibility();

    Options options_;
    std::shared_ptr<StateCell<QString>> cell_;
    std::shared_ptr<StateCell<bool>> visible_;
    QLineEdit* edit_;
    StdIconButton* eye_ = nullptr;
};
