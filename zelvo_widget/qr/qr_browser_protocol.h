#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the program and its QR browser process say to each other, one line
// each way per message: a word, a space, a text, in UTF-8. Header only: the
// browser process does not link the widget kit.
namespace QrBrowserProtocol {

// To the browser: "place X Y W H" (the page area on the screen), "quit".
inline constexpr QLatin1StringView place{"place"};
inline constexpr QLatin1StringView quit{"quit"};
// From the browser: the page's "address" and "title", "loaded ok|failed",
// a registration file "saved" (its path), a "console" line to log.
inline constexpr QLatin1StringView address{"address"};
inline constexpr QLatin1StringView title{"title"};
inline constexpr QLatin1StringView loaded{"loaded"};
inline constexpr QLatin1StringView saved{"saved"};
inline constexpr QLatin1StringView console{"console"};

// One message; control characters in the text become spaces, so that a
// text from a page can neither end the line nor steer a terminal.
inline QByteArray line(QLatin1StringView word, QString text = {}) {
    for (QChar& character : text) {
        if (character.category() == QChar::Other_Control || character == QChar::LineSeparator ||
            character == QChar::ParagraphSeparator) {
            character = QLatin1Char(' ');
        }
    }
    return QByteArray(word.data(), word.size()) + ' ' + text.toUtf8() + '\n';
}

// The word and the text of a line (its newline removed).
inline std::pair<QString, QString> parse(const QByteArray& line) {
    QString text = QString::fromUtf8(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? std::pair{text, QString()}
                     : std::pair{text.left(space), text.mid(space + 1)};
}

inline QString placeText(const QRect& area) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// "X Y W H" with a width and height of at least 1; nothing otherwise.
inline std::optional<QRect> parsePlace(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4] = {};
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        values[index] = parts.at(index).toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (values[2] < 1 || values[3] < 1) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace QrBrowserProtocol
