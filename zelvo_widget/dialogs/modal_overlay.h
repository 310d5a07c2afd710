#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <QWidget>

// A modal layer over the whole screen area: it dims what lies behind, keeps
// input from reaching it, and holds one panel (a dialog, a sheet, a menu, a
// progress indicator). It closes once, with a result or with nothing
// (an invalid QVariant), and then deletes itself; whoever awaits result()
// always hears of the close, even when the screen goes away first.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement {
        Centre,   // at the panel's own size, in the middle
        Bottom,   // full width, the height given by sheetHeight, at the bottom
        Anchored, // at a rectangle of the screen area (drop-down lists)
    };

    struct Options {
        QColor dim = QColor(0, 0, 0, 0x8A);
        Placement placement = Placement::Centre;
        bool dismissible = true;  // a click outside the panel closes with nothing
        bool answerKeys = false;  // Enter closes with true, Escape with false
        bool dragToClose = false; // dragging the panel down closes with nothing
        QRect anchor;             // for Anchored, in screen-area coordinates
    };

    // Opens over the screen area of context, or returns nothing when there is
    // none. The overlay owns the panel.
    static ModalOverlay* open(QWidget* context, QWidget* panel, Options options);
    // The overlay that holds widget, if any.
    static ModalOverlay* of(QWidget* widget);
    // Closes the overlay that holds widget with a result.
    static bool closeFrom(QWidget* widget, const QVariant& result = {});
    // The overlays open over a screen area, bottom to top.
    static QList<ModalOverlay*> openOn(QWidget* screen);

    ~ModalOverlay() override;

    // Waits for the overlay to close: its result, or nothing when it went away
    // unanswered (or there was no overlay).
    static QCoro::Task<QVariant> result(ModalOverlay* overlay);

    void finish(const QVariant& result = {});
    bool isFinished() const { return finished_; }
    QWidget* panel() const { return panel_; }
    // Moves an anchored panel to another rectangle of the screen area.
    void setAnchor(const QRect& anchor);
    const Options& options() const { return options_; }
    // The height of the area of a sheet over a screen of this height.
    static int sheetHeight(int screenHeight, int topInset = 0);

Q_SIGNALS:
    void finished(const QVariant& result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    ModalOverlay(QWidget* screen, QWidget* panel, Options options);
    void placePanel();

    QPointer<QWidget> screen_;
    QPointer<QWidget> previousFocus_;
    QWidget* panel_;
    Options options_;
    bool finished_ = false;
    std::optional<int> dragStart_;
    int dragOffset_ = 0;
};
