#pragma once

#include "page/cell_ref.h"
#include "page/inheritance_error.h"
#include "state/state_cell.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class ModalOverlay;
class ZelvoPage;

// What every page shares: its flags, the context and cell reference of its
// latest build, checked access to cells, the waiting overlay and the way to
// show a page in the stack area.
class PageBase : public QWidget {
    Q_OBJECT
public:
    enum Flag : int {
        FL_SIDEMENU = 1,
        FL_FUTURE = 2,
        FL_NOAPPBAR = 4,
        FL_BOTTOMSHEET = 8,
        FL_NOSCROLL = 16,
        FL_NOTIMEOUTMSG = 32,
        FL_NOREFRESH_LOGIN = 64,
        FL_NOREFRESH_LOGOUT = 128,
        FL_DIALOG = 256,
    };
    // Screens wider than this many logical pixels use the wide layout.
    static constexpr int wideLimit = 680;

    explicit PageBase(QWidget* parent = nullptr);
    ~PageBase() override;

    // Adds value to the flags.
    void setFlags(int value) { flags_ |= value; }
    int flags() const { return flags_; }
    bool hasFlag(int flag) const { return (flags_ & flag) != 0; }

    bool isWaiting() const { return waiting_; }
    bool timedOut() const { return timedOut_; }
    bool isWide() const { return wide_; }
    QSize screenSize() const { return screenSize_; }
    bool isStandalone() const { return standalone_; }
    void setStandalone(bool standalone) { standalone_ = standalone; }
    // The screen size; narrower by the side menu for an embedded page on a
    // wide layout.
    virtual QSize pageSize() const;

    template <typename T> const T& read(const std::shared_ptr<StateCell<T>>& cell) {
        requireRef(QStringLiteral("READ"));
        return cell->value();
    }
    template <typename T> void write(const std::shared_ptr<StateCell<T>>& cell, T value) {
        requireRef(QStringLiteral("WRITE"));
        cell->set(std::move(value));
    }
    // Reads the cell and rebuilds the page when it changes.
    template <typename T> const T& watch(const std::shared_ptr<StateCell<T>>& cell) {
        return requireRef(QStringLiteral("WATCH")).watch(cell);
    }
    template <typename T>
    void listen(const std::shared_ptr<StateCell<T>>& cell,
                std::function<void(const T& previous, const T& next)> callback) {
        requireRef(QStringLiteral("LISTEN")).listen(cell, std::move(callback));
    }
    // Writes the time in milliseconds into an integer cell, so that whatever
    // watches it rebuilds.
    void refresh(const std::shared_ptr<StateCell<qint64>>& cell);
    virtual void refreshPage() = 0;

    CellRef& getRef() const;
    QWidget* getContext() const;

    // A modal layer that only closeWaitingScreen removes: the screen dimmed
    // and a progress indicator in the middle.
    void showWaitingScreen();
    void closeWaitingScreen();

    // Shows a page in the stack area: the current top leaves, the page is
    // marked as not standalone and becomes the top, so the stack holds at
    // most one page filled this way.
    void pushPage(ZelvoPage* page);

    // The clock that refresh writes; tests replace it.
    static void setClock(std::function<qint64()> clock);
    static qint64 now();

protected:
    // The base build step: remembers the context, starts a new cell reference
    // and reads the screen size. Every build calls it first.
    void beginBuild(std::function<void()> onWatchedChange);
    // Follows the login status of the current controller (see the flags).
    void watchConnectionStatus();
    CellRef& requireRef(const QString& operation) const;
    CellRef* ref() const { return ref_; }
    void setWaitingOverlay(ModalOverlay* overlay);

private:
    int flags_ = 0;
    QPointer<QWidget> context_;
    CellRef* ref_ = nullptr;
    QPointer<ModalOverlay> waitingOverlay_;
    bool waiting_ = false;
    bool timedOut_ = false;
    bool wide_ = false;
    QSize screenSize_;
    bool standalone_ = true;
};
