#pragma once

#include "state/json.h"

#include <QString>

#include <optional>

// A run-time change of one point, for tests and rehearsals of the live
// values (a command like the faults, on standard input or with "--fault"):
//
//   point ID av VALUE     the point's analogue value becomes VALUE (a number)
//   point ID comm on|off  the point communicates again, or stops
//
// The simulator applies it to its point list and tells logged-in clients
// with a "cos" event.
struct PointCommand {
    QString id;
    // The attributes to set, as the "cos" event carries them.
    Json changes;

    // Whether the line is meant as a point command (its first word is "point").
    static bool isPointCommand(const QString& line);
    // The command, or nothing (error then says why).
    static std::optional<PointCommand> parse(const QString& line, QString* error = nullptr);
    static QString usage();
};
