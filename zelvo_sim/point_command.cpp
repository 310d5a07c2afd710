/*
 * Splits a command line into words and turns it into a point id with a small attribute map to set.
 * Both isPointCommand() and parse() split the line the same way, so a line claimed by its first
 * word can still be turned down by parse() with a reason. Whether the point exists is not checked
 * here.
 */
#include "point_command.h"

#include <QStringList>

#include <cmath>

namespace {

QStringList wordsOf(const QString& line) {
    return line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::optional<PointCommand> refused(QString* error, const QString& why) {
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

} // namespace

bool PointCommand::isPointCommand(const QString& line) {
    const QStringList words = wordsOf(line);
    return !words.isEmpty() && words.at(0) == QLatin1String("point");
}

std::optional<PointCommand> PointCommand::parse(const QString& line, QString* error) {
    const QStringList words = wordsOf(line);
    // Extra spaces do not count as words, but an id containing a space makes the line too long and
    // is turned down.
    if (words.size() != 4 || words.at(0) != QLatin1String("point")) {
        return refused(error, QStringLiteral("point takes ID av VALUE or ID comm on|off"));
    }
    const QString& attribute = words.at(2);
    const QString& value = words.at(3);
    if (attribute == QLatin1String("av")) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            return refused(error, QStringLiteral("point av takes a number"));
        }
        return PointCommand{words.at(1), Json{{"av", number}}};
    }
    if (attribute == QLatin1String("comm")) {
        if (value != QLatin1String("on") && value != QLatin1String("off")) {
            return refused(error, QStringLiteral("point comm takes on or off"));
        }
        return PointCommand{words.at(1), Json{{"comm_stat", value == QLatin1String("on")}}};
    }
    return refused(error, QStringLiteral("point changes av or comm, not ") + attribute);
}

QString PointCommand::usage() {
    return QStringLiteral("point ID av VALUE; point ID comm on|off");
}
