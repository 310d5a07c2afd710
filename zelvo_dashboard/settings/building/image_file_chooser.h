#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

// Lets the user pick one picture file. The building page asks through this
// interface, so that tests can answer without a dialog.
class ImageFileChooser {
public:
    // The type group offered: its name and its extensions.
    static constexpr QLatin1StringView groupName{"images"};
    static const QStringList extensions;

    virtual ~ImageFileChooser() = default;

    // The path chosen, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> choose(QWidget* context) = 0;

    // The system's file dialog over the window of context.
    static std::shared_ptr<ImageFileChooser> standard();
    // The name filter of the type group ("images (*.png *.jpg *.gif)").
    static QString nameFilter();
};
