#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <optional>

class AppContext;

// Commands for installers that use the real session without a window:
// list the controllers on the network, store a controller and its login,
// check that the stored login reaches a ready session, and replace the
// installation's default unlock password.
class InstallerCommands {
public:
    enum Exit { Ready = 0, Usage = 1, LoggedOut = 2, NotStored = 3 };

    // The context must outlive every command.
    InstallerCommands(AppContext& access, QTextStream& out, QTextStream& err);

    QCoro::Task<int> discover();
    // Exactly one of qrcFile and mac names the controller; no password means
    // the input ended before one was given. An empty one is refused.
    QCoro::Task<int> provision(QString qrcFile, QString mac, QString user,
                               std::optional<QString> password);
    QCoro::Task<int> check(bool withData);
    // Stores a new settings-unlock password; no password means the input
    // ended before one was given. An empty one is refused.
    QCoro::Task<int> setUnlockPassword(std::optional<QString> password);

    // One line of in for provision; on a terminal the prompt goes to prompt
    // and what is typed is not shown. Nothing at the end of input; a line is
    // cut at 4 KiB.
    static std::optional<QString> readPassword(std::FILE* in, QTextStream& prompt);

private:
    // A password that is missing (the input ended) or empty, said on err.
    bool refusesPassword(const char* command, const std::optional<QString>& password);
    QCoro::Task<std::optional<Json>> recordFor(QString qrcFile, QString mac);
    void printDataSets();

    AppContext& access_;
    QTextStream& out_;
    QTextStream& err_;
};
