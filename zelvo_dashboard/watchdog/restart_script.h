#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

// The batch script that restarts the program: it kills every running copy,
// starts a new one from its working directory and brings its window to the
// front.
class RestartScript {
public:
    static constexpr QLatin1StringView fileName{"dbfre.bat"};

    enum class Outcome { Written, Kept, Failed };

    static QByteArray content();

    // The program's own directory; the script starts the program from there.
    // Needs a QCoreApplication.
    static QString defaultFolder();

    // Writes the script into folder unless a file of that name is there
    // already; an existing one is never replaced. A failed write leaves no
    // partial file behind.
    static Outcome writeInto(const QString& folder);
};
