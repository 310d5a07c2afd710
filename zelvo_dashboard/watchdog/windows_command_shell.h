#pragma once

#include "watchdog/script_shell.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <chrono>

// Runs a script with cmd.exe from the system directory, so that neither the
// shell nor the script is looked up on a search path.
class WindowsCommandShell : public ScriptShell {
public:
    // The script normally ends this program; if it hangs, the watchdog goes on.
    static constexpr std::chrono::minutes timeout{2};

    QCoro::Task<std::optional<QString>> run(QString scriptPath) override;
};

#endif
