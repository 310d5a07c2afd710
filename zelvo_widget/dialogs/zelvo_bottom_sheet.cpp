/*
 * Places content on a sheet of fixed height at the bottom of a ModalOverlay. ZelvoBottomSheet
 * wraps the caller's content in a body with a title row and passes that as a builder to
 * SafeModalBottomSheet, which chooses placement and dragging and puts the built widget into a
 * SheetPanel. In both classes open() returns the overlay at once, while show() also waits for its
 * result.
 */
#include "dialogs/zelvo_bottom_sheet.h"

#include "controls/zelvo_icon_button.h"
#include "dialogs/modal_overlay.h"
#include "page/keyboard_inset.h"
#include "style/decorated_box.h"
#include "style/frame_circle.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The sheet's area: the background, and the built content filling it above
// the on-screen keyboard.
class SheetPanel : public DecoratedBox {
public:
    SheetPanel(QColor background, QWidget* content) : layout_(new QVBoxLayout(this)) {
        setObjectName(QStringLiteral("SheetPanel"));
        setDecoration(DecoratedBox::colour(background));
        layout_->setSpacing(0);
        if (content) {
            layout_->addWidget(content);
        }
        // Called once directly because the keyboard may already be up when the sheet is made; the
        // signal tells only of later changes.
        liftAboveKeyboard();
        connect(&KeyboardInset::instance(), &KeyboardInset::changed, this,
                [this] { liftAboveKeyboard(); });
    }

private:
    void liftAboveKeyboard() {
        // The sheet keeps its height and the margin squeezes the content: a keyboard of 200 leaves
        // it 320 of a 520-high sheet.
        layout_->setContentsMargins(0, 0, 0, KeyboardInset::instance().height());
    }

    QVBoxLayout* layout_;
};

} // namespace

ModalOverlay* SafeModalBottomSheet::open(QWidget* context, QColor background,
                                         const Builder& builder) {
    ModalOverlay::Options options;
    options.placement = ModalOverlay::Placement::Bottom;
    options.dragToClose = true;
    // The builder runs before it is known whether context has a screen. If there is none, the
    // overlay deletes the panel together with the built content.
    return ModalOverlay::open(context, new SheetPanel(background, builder ? builder() : nullptr),
                              options);
}

QCoro::Task<QVariant> SafeModalBottomSheet::show(QWidget* context, QColor background,
                                                 Builder builder) {
    co_return co_await ModalOverlay::result(open(context, background, builder));
}

QCoro::Task<QVariant> ZelvoBottomSheet::show(QWidget* context, QString titleKey, QWidget* content,
                                             double heightFraction) {
    co_return co_await ModalOverlay::result(open(context, titleKey, content, heightFraction));
}

ModalOverlay* ZelvoBottomSheet::open(QWidget* context, const QString& titleKey, QWidget* content,
                                     double heightFraction) {
    // The builder below can capture by reference, since it is called before open() returns and is
    // not kept.
    Q_UNUSED(heightFraction)
    return SafeModalBottomSheet::open(context, QColor::fromRgba(ZelvoColors::background),
                                      [&] { return createBody(titleKey, content); });
}

QWidget* ZelvoBottomSheet::createBody(const QString& titleKey, QWidget* content) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ZelvoBottomSheet"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(4, 12, 4, 0);
    headerColumn->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Empty space set against the framed close button at the other end, so that the centred title
    // is not pushed to the left.
    row->addSpacing(FrameCircle::diameter + 2 * FrameCircle::overhang);
    auto* title = new QLabel(word(titleKey));
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ZelvoStyle::font(ZelvoStyle::title));
    row->addWidget(title, 1);
    // The body has no overlay yet; the handler searches upwards from it at the time of the click.
    auto* close = new ZelvoIconButton(ZelvoIcons::path(QStringLiteral("cross.svg")),
                                      [body] { ModalOverlay::closeFrom(body); });
    close->setObjectName(QStringLiteral("close"));
    row->addWidget(new FrameCircle(close));
    headerColumn->addLayout(row);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ZelvoColors::lightGray));
    divider->setPalette(palette);
    headerColumn->addWidget(divider);
    column->addWidget(header);

    // The content takes all the height the header and the lower space leave. Without content an
    // empty stretch takes it, which keeps the header at the top.
    if (content) {
        column->addWidget(content, 1);
    } else {
        column->addStretch(1);
    }
    column->addSpacing(16);
    return body;
}
