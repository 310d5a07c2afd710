#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>

// The simulator program beside the tests in the build tree, or $ZELVO_SIM_PROGRAM.
inline QString simProgramPath() {
    const QString given = qEnvironmentVariable("ZELVO_SIM_PROGRAM");
    if (!given.isEmpty()) {
        return given;
    }
    const QString dir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../zelvo_sim"));
    return QStandardPaths::findExecutable(QStringLiteral("zelvo-sim"), {dir});
}
