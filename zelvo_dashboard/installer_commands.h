#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTextStream>

class GlobalAccess;

// Commands for installers that use the real session without a window:
// list the controllers on the network, store a controller and its login,
// and check that the stored login reaches a ready session.
class InstallerCommands {
public:
    enum Exit { Ready = 0, Usage = 1, LoggedOut = 2 };

    // The global state must outlive every command.
    InstallerCommands(GlobalAccess& access, QTextStream& out, QTextStream& err);

    QCoro::Task<int> discover();
    // Exactly one of qrcFile and mac names the controller.
    QCoro::Task<int> provision(QString qrcFile, QString mac, QString user, QString password);
    QCoro::Task<int> check(bool withData);

private:
    QCoro::Task<std::optional<Json>> recordFor(QString qrcFile, QString mac);
    void printDataSets();

    GlobalAccess& access_;
    QTextStream& out_;
    QTextStream& err_;
};
