/*
 * Composes the text of the error raised when an operation runs before its build step: the
 * operation's name, a fixed hint and a remark picked at random.
 */
#include "page/inheritance_error.h"

#include <QRandomGenerator>

#include <array>

namespace {

QString pickRemark() {
    static const std::array<QLatin1StringView, 6> remarks{
        QLatin1StringView{"Even the best builders forget a brick now and then."},
        QLatin1StringView{"The page has no foundation to stand on yet."},
        QLatin1StringView{"No build, no house."},
        QLatin1StringView{"A page without its base is just a very thin wall."},
        QLatin1StringView{"Check the constructor's neighbour: the build step."},
        QLatin1StringView{"Coffee first, then the base build step."}};
    // bounded(6) yields 0 to 5, so the index stays within the array.
    return QString(remarks.at(QRandomGenerator::global()->bounded(int(remarks.size()))));
}

} // namespace

// The remark is drawn once here and handed on as a finished message, so what() and message() carry
// the same text.
InheritanceError::InheritanceError(const QString& name)
    : InheritanceError(name, messageFor(name, pickRemark())) {}

InheritanceError::InheritanceError(const QString& name, const QString& message)
    : std::logic_error(message.toStdString()), name_(name), message_(message) {}

QString InheritanceError::messageFor(const QString& name, const QString& remark) {
    return QStringLiteral("ERROR(") + name +
           QStringLiteral("): The result of this is NULL!\nDid the page's build step forget to "
                          "call the base build step first?\n") +
           remark;
}
