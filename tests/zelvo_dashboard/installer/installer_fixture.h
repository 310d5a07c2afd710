#pragma once

#include "app_context_fixture.h"
#include "installer_commands.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTextStream>

// A PC's data directory with its own context, secrets in a file; the
// commands write into text.
struct InstallerFixture {
    QTemporaryDir dir;
    AppContext access{testConfig(dir.path())};
    QString out;
    QString err;
    QTextStream outStream{&out};
    QTextStream errStream{&err};
    InstallerCommands commands{access, outStream, errStream};

    // Runs a command to its end; its exit code.
    int run(QCoro::Task<int> command) {
        const int code = QCoro::waitFor(std::move(command));
        outStream.flush();
        errStream.flush();
        return code;
    }
};
