#pragma once

#include "style/zelvo_style.h"

#include <QAbstractButton>
#include <QMargins>

#include <functional>
#include <optional>

class QLabel;

// A row button: a leading widget, the word for a key (cut with an ellipsis
// when too long) and an optional chevron, on a rounded background surface.
class ZelvoTextButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal radius = 5;

    struct Options {
        QWidget* leading = nullptr;
        QMargins padding{8, 8, 8, 8};
        ZelvoStyle::TextStyle labelStyle = ZelvoStyle::std;
        bool chevron = false;
    };

    ZelvoTextButton(QString labelKey, std::function<void()> action, Options options,
                    QWidget* parent = nullptr);

    const QString& labelKey() const { return labelKey_; }
    // Takes the word of the key again, after a change of language.
    void relabel();
    QString shownLabel() const;
    bool hasChevron() const { return chevron_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elide();

    QString labelKey_;
    QString fullLabel_;
    std::function<void()> action_;
    QLabel* label_;
    QWidget* chevron_ = nullptr;
};
