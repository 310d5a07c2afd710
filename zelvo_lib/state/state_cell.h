#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

// The untyped face of a cell: what the directory of named cells stores and
// what watchers connect to.
class StateCellBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

namespace StateCellDetail {

// Plain values compare by value; shared snapshots by identity, so writing the
// same snapshot back notifies nobody and a new snapshot always does.
template <typename T> struct Same {
    static bool same(const T& a, const T& b) { return a == b; }
};
template <typename U> struct Same<std::shared_ptr<U>> {
    static bool same(const std::shared_ptr<U>& a, const std::shared_ptr<U>& b) {
        return a.get() == b.get();
    }
};

} // namespace StateCellDetail

// One observable value. The initializer runs on the first read or watch, not
// at creation; a write notifies watchers only when the value is different.
template <typename T> class StateCell : public StateCellBase {
public:
    using Initializer = std::function<T()>;

    explicit StateCell(Initializer initializer) : initializer_(std::move(initializer)) {}

    static std::shared_ptr<StateCell<T>> of(T value) {
        return std::make_shared<StateCell<T>>([v = std::move(value)] { return v; });
    }

    const T& value() {
        ensureInitialized();
        return value_;
    }

    void set(T value) {
        if (initialized_ && StateCellDetail::Same<T>::same(value_, value)) {
            return;
        }
        initialized_ = true;
        initializer_ = nullptr;
        value_ = std::move(value);
        Q_EMIT changed();
    }

    // Calls back on every real change for as long as context lives.
    template <typename Callback>
    QMetaObject::Connection watch(const QObject* context, Callback callback) {
        ensureInitialized();
        return QObject::connect(this, &StateCellBase::changed, context, std::move(callback));
    }

    bool isInitialized() const { return initialized_; }

private:
    void ensureInitialized() {
        if (initialized_) {
            return;
        }
        initialized_ = true;
        if (initializer_) {
            value_ = initializer_();
            initializer_ = nullptr;
        }
    }

    Initializer initializer_;
    T value_{};
    bool initialized_ = false;
};
