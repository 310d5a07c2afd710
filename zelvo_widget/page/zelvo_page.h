#pragma once

#include "page/operation_cell.h"
#include "page/page_base.h"
#include "state/json.h"
#include "style/decorated_box.h"

#include <QHash>
#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

class AppBar;
class QVBoxLayout;
class ZelvoButton;

// A screen of the program. A page supplies its hooks (main, header, body,
// footer) and flags; the base turns them into the app bar, background,
// scrolling, the loading and timeout screens, and, for host pages, the side
// menu beside the stacked page.
//
// A build runs main every time and makes the header, body and footer only
// when they are first needed (or after resetParts): a rebuild recomputes and
// repaints but keeps what the user is typing or looking at.
class ZelvoPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int defaultSideMenuWidth = 400;
    static constexpr QLatin1StringView flagConflictMessage{
        "FL_BOTTOMSHEET and FL_DIALOG cannot exist together! Choose one only!"};

    using Operation = OperationCell::Operation;
    using Decoration = DecoratedBox::Decoration;

    enum class Screen { None, Content, Loading, Timeout, Error };
    enum class Layout { None, Default, SideMenu, Stacked, BottomSheet, Dialog };

    explicit ZelvoPage(QWidget* parent = nullptr);
    ~ZelvoPage() override;

    // App bar.
    void setTitle(std::optional<QString> key);
    const std::optional<QString>& title() const { return title_; }
    // The leading button; nothing removes it.
    void setBackButton(QWidget* button);
    QWidget* backButton() const { return backButton_; }
    void setActions(const QList<QWidget*>& actions);
    void setAppBarColour(const QColor& colour);
    AppBar* appBar() const { return appBar_; }

    // Decoration and side menu.
    void setPageBackground(Decoration decoration);
    void setSideMenuBackground(Decoration decoration);
    void setSideMenuWidth(int width);
    int sideMenuWidth() const { return sideMenuWidth_; }
    void setNoDivider(bool noDivider);
    void setResizeForKeyboard(bool resize);

    // Operations whose outcome decides between the loading screen and the
    // page (with FL_FUTURE), in order; the last one decides.
    void setFutureData(std::vector<std::pair<QString, Operation>> operations);
    std::optional<Json> getFutureData(const QString& name) const;
    std::shared_ptr<StateCell<OperationState>> operationCell(const QString& name) const;

    const std::shared_ptr<StateCell<qint64>>& refreshCell() const { return refreshCell_; }
    void refreshPage() override;
    QSize pageSize() const override;

    // A text button for the app bar's actions.
    QWidget* buttonHeader(const QString& key, std::function<void()> action);
    // The page's main button at the bottom.
    ZelvoButton* buttonFooter(const QString& key, std::function<void()> action,
                              std::optional<QRgb> colour = {});

    // Builds now, visible or not.
    void rebuild();
    void markNeedsBuild();
    bool needsBuild() const;
    int buildCount() const { return buildCount_; }

    // What the latest build shows.
    Screen shownScreen() const { return shape_.screen; }
    Layout shownLayout() const { return shape_.layout; }
    bool showsAppBar() const;
    ZelvoPage* stackedPage() const { return shape_.stacked; }
    const QString& buildError() const { return buildError_; }
    QWidget* headerPart() const { return header_; }
    QWidget* bodyPart() const { return body_; }
    QWidget* footerPart() const { return footer_; }
    QWidget* timeoutBody() const { return timeoutBody_; }
    bool isEmbedded() const { return embedded_; }

    // The back button's action: empties the page stack and, for a page that
    // is its own screen, closes it.
    void goBack();
    // Set by the host that shows this page in its stack area.
    void setEmbedded(bool embedded);

protected:
    virtual void main() {}
    virtual QWidget* header() { return nullptr; }
    virtual QWidget* body() { return nullptr; }
    virtual QWidget* footer() { return nullptr; }
    // Drops header, body and footer; the next build makes them anew.
    void resetParts();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shape {
        Screen screen = Screen::None;
        Layout layout = Layout::None;
        bool appBarOnTop = false;
        QPointer<ZelvoPage> stacked;
        int generation = 0;
        bool operator==(const Shape& other) const;
    };

    void build();
    Shape shapeFor(Screen screen, ZelvoPage* stacked) const;
    void apply(const Shape& shape);
    void tearDown();
    QWidget* part(QPointer<QWidget>& slot, QWidget* (ZelvoPage::*hook)());
    QWidget* makeFullScreen();
    QWidget* makeColumn(QWidget* bodyWidget, const QMargins& bodyPadding, QWidget* bar);
    QWidget* makeTimeoutBody();
    void showError(const QString& message);
    void trackScreen();
    void updateKeyboardInset();
    void refreshAppBar();

    std::optional<QString> title_;
    QPointer<QWidget> backButton_;
    AppBar* appBar_;
    Decoration pageBackground_;
    Decoration sideMenuBackground_;
    int sideMenuWidth_ = defaultSideMenuWidth;
    bool noDivider_ = false;
    bool resizeForKeyboard_ = true;
    bool embedded_ = false;

    std::shared_ptr<StateCell<qint64>> refreshCell_;
    std::vector<std::pair<QString, OperationCell*>> operations_;
    QHash<QString, Json> results_;

    class BuildScheduler* scheduler_;
    QVBoxLayout* root_;
    QPointer<QWidget> content_;
    QPointer<QWidget> header_;
    QPointer<QWidget> body_;
    QPointer<QWidget> footer_;
    QPointer<QWidget> timeoutBody_;
    Shape shape_;
    int generation_ = 0;
    int scrollPosition_ = 0;
    QString buildError_;
    int buildCount_ = 0;
    QPointer<QWidget> screen_;
};
