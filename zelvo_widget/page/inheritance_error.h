#pragma once

#include <QString>

#include <stdexcept>

// A page or widget used an operation that needs its build step before that
// step ran. A programming error of the page, raised where it happens.
class InheritanceError : public std::logic_error {
public:
    // name: the operation ("READ", "WRITE", "WATCH", "LISTEN", "REFRESH",
    // "REFRESHPAGE", "getRef", "getContext").
    explicit InheritanceError(const QString& name);

    const QString& name() const { return name_; }
    const QString& message() const { return message_; }

    static QString messageFor(const QString& name, const QString& remark);

private:
    InheritanceError(const QString& name, const QString& message);

    QString name_;
    QString message_;
};
