#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <optional>

// The batch script that restarts the program: it kills every running copy,
// starts a new one from its working directory with the arguments this one
// was given, and brings its window to the front.
class RestartScript {
public:
    static constexpr QLatin1StringView fileName{"dbfre.bat"};

    enum class Outcome { Written, Kept, Failed };

    // The script; nothing when an argument cannot be passed on safely.
    static std::optional<QByteArray> content(const QStringList& arguments = {});
    // One argument as the command shell passes it on unchanged: in double
    // quotes, percent signs doubled, backslashes before the closing quote
    // doubled. Nothing for an argument with a double quote or a control
    // character, which no quoting carries through the shell intact.
    static std::optional<QString> quoted(const QString& argument);

    // The program's own directory; the script starts the program from there.
    // Needs a QCoreApplication.
    static QString defaultFolder();

    // The arguments a restarted program gets; set once at start.
    static void setProgramArguments(QStringList arguments);
    static QStringList programArguments();

    // Writes the script into folder unless the same bytes are there already:
    // a script of an older version or for other arguments is replaced. A
    // failed write leaves the old file as it was and no partial file behind.
    static Outcome writeInto(const QString& folder,
                             const QStringList& arguments = programArguments());
};
