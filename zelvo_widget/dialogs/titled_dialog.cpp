#include "dialogs/titled_dialog.h"

#include "controls/std_icon_button.h"
#include "dialogs/modal_overlay.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Rounded and drawn at a scale about its centre while it grows in.
class TitledPanel : public QWidget {
public:
    void setScale(qreal scale) {
        scale_ = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect().center());
        painter.scale(scale_, scale_);
        painter.translate(-rect().center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(ZelvoColors::background));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    qreal scale_ = 1;
};

} // namespace

namespace TitledDialog {

ModalOverlay* open(QWidget* context, const QString& titleKey, QWidget* content, QWidget* footer,
                   bool dismissible) {
    auto* panel = new TitledPanel;
    panel->setObjectName(QStringLiteral("TitledDialog"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 12, 12, 20);
    column->setSpacing(12);

    auto* titleLine = new QHBoxLayout;
    auto* title = new QLabel(word(titleKey), panel);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(ZelvoStyle::font(ZelvoStyle::title));
    titleLine->addWidget(title, 1);
    StdIconButton::Options crossOptions;
    crossOptions.width = 20;
    auto* cross = new StdIconButton(
        ZelvoIcons::path(QStringLiteral("cross.svg")), [panel] { ModalOverlay::closeFrom(panel); },
        crossOptions, panel);
    cross->setObjectName(QStringLiteral("cross"));
    titleLine->addWidget(cross, 0, Qt::AlignTop);
    column->addLayout(titleLine);

    content->setParent(panel);
    column->addWidget(content);
    if (footer) {
        footer->setParent(panel);
        column->addWidget(footer, 0, Qt::AlignHCenter);
    }

    ModalOverlay::Options options;
    options.dismissible = dismissible;
    ModalOverlay* overlay = ModalOverlay::open(context, panel, options);
    if (!overlay) {
        return nullptr;
    }
    // The panel keeps its place and size; only its drawing grows, and the
    // children appear once it has.
    auto* grow = new QVariantAnimation(panel);
    grow->setStartValue(0.8);
    grow->setEndValue(1.0);
    grow->setDuration(scaleInMs);
    grow->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(grow, &QVariantAnimation::valueChanged, panel,
                     [panel](const QVariant& value) { panel->setScale(value.toReal()); });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
    return overlay;
}

} // namespace TitledDialog
