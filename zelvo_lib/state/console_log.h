#pragma once

#include <QString>

// The one path for console lines: standard error and a size-bounded log file
// in the data directory. Lines are the program's own fixed texts; secrets and
// decrypted data never go through here.
class ConsoleLog {
public:
    static constexpr qint64 defaultMaxBytes = 1024 * 1024;

    // Starts appending to the file; when it grows past maxBytes it moves to
    // "<file>.1" (replacing the older one) and a new file begins.
    static void setLogFile(const QString& path, qint64 maxBytes = defaultMaxBytes);
    static void line(const QString& text);
};
