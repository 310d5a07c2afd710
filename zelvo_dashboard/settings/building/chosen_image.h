#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A picture file chosen for the building's logo or a certificate, made fit
// to store on the controller: every dashboard that logs in downloads it, so
// a large photo is scaled down and stored as PNG.
class ChosenImage {
public:
    static constexpr qint64 maxBytes = 2 * 1024 * 1024;
    static constexpr int maxSide = 1920;
    // A camera's photo is larger than anything the controller sends.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    // The bytes to store: the file as it is when it is small enough, else
    // the picture, decoded at most maxSide wide and high, scaled down to fit
    // both limits as PNG; nothing when the data is not a picture the program
    // can decode.
    static std::optional<QByteArray> prepare(const QByteArray& file);
    // The same for a file on disk; nothing also when it cannot be read.
    static std::optional<QByteArray> fromFile(const QString& path);
};
