#include "settings/connection/controller_entry.h"

#include "state/shown_limits.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

QLabel* line(const QString& text, const ZelvoStyle::TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ZelvoStyle::font(style));
    return label;
}

} // namespace

ControllerEntry::ControllerEntry(QString mac, const Json& record, std::function<void()> onSelect,
                                 std::function<void()> onLogin, QWidget* parent)
    : QWidget(parent), mac_(std::move(mac)), onSelect_(std::move(onSelect)),
      onLogin_(std::move(onLogin)) {
    setObjectName(mac_);
    setCursor(Qt::PointingHandCursor);
    const auto text = [&record](const char* key) {
        return ShownLimits::cut(JsonValue::text(record, key).value_or(QString()),
                                ShownLimits::name);
    };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(4);
    grid->addWidget(line(text("name"), ZelvoStyle::title, this), 0, 0);
    grid->addWidget(line(QStringLiteral("QMX") + text("model"), ZelvoStyle::std, this), 0, 1,
                    Qt::AlignRight);
    grid->addWidget(line(word(QStringLiteral("ver")) + text("version"), ZelvoStyle::message, this),
                    1, 0, 1, 2);
    grid->addWidget(line(text("ipaddr") + QStringLiteral("   ") + mac_, ZelvoStyle::message, this),
                    2, 0, 1, 2);
}

void ControllerEntry::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        update();
    }
}

QStringList ControllerEntry::lines() const {
    QStringList shown;
    for (const QLabel* label : findChildren<QLabel*>()) {
        shown.append(label->text());
    }
    return shown;
}

void ControllerEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(selected_ ? ZelvoColors::active : ZelvoColors::Std::white);
    if (selected_) {
        fill.setAlphaF(0.1);
    }
    painter.setBrush(fill);
    painter.setPen(selected_ ? QPen(QColor::fromRgba(ZelvoColors::active), 2) : Qt::NoPen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void ControllerEntry::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onSelect_) {
        onSelect_();
    }
}

void ControllerEntry::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (onSelect_) {
        onSelect_();
    }
    if (onLogin_) {
        onLogin_();
    }
}
