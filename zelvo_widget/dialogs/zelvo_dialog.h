#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class ModalOverlay;
class QWidget;

// The program's three small modal dialogs over a dimmed screen. Each answers
// true, false or nothing (a click outside) when it closes; Enter answers true
// and Escape false.
class ZelvoDialog {
public:
    enum class Kind { Message, Error, Confirm };

    static QCoro::Task<std::optional<bool>> message(QWidget* context, QString key);
    static QCoro::Task<std::optional<bool>> error(QWidget* context, QString key);
    static QCoro::Task<std::optional<bool>> confirm(QWidget* context, QString key);

    // Opens a dialog without waiting for it; nothing when context has no screen.
    static ModalOverlay* open(QWidget* context, Kind kind, const QString& key);
    // The dialog's panel; its buttons close the overlay that holds it.
    static QWidget* createPanel(Kind kind, const QString& key);
    // The text a dialog shows for a key.
    static QString text(Kind kind, const QString& key);

private:
    static QCoro::Task<std::optional<bool>> show(QWidget* context, Kind kind, QString key);
};
