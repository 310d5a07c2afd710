#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Runs a batch script through the system command shell.
class ScriptShell {
public:
    virtual ~ScriptShell() = default;

    // Runs the script at this absolute path, in its own folder, and waits for
    // it. Nothing when it ran, else why it could not.
    virtual QCoro::Task<std::optional<QString>> run(QString scriptPath) = 0;
};
