#include "dashboard/header/display_location.h"

#include "app/app_context.h"
#include "settings/settings_document.h"
#include "state/cell_names.h"
#include "state/shown_limits.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int nameSize = 42;
constexpr int rowSize = 30;
constexpr int smallestSize = 12;
constexpr qreal iconGap = 16;
constexpr qreal areaHeight = 0.16;

const Json& documentOf(const JsonSnapshot& snapshot) {
    static const Json empty = Json::object();
    return snapshot && snapshot->is_object() ? *snapshot : empty;
}

QString textOf(const Json& document, const char* key) {
    return JsonValue::text(document, key).value_or(QString());
}

// Rounded down, so that a scaled text never comes out wider than its share.
int wholePixels(qreal size) {
    return std::max(1, static_cast<int>(std::floor(size + 1e-6)));
}

QFont textFont(qreal size, int weight) {
    return ZelvoStyle::font(ZelvoStyle::buttonLabel.withSize(wholePixels(size)).withWeight(weight));
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal rowGap(qreal size) {
    return size * 0.4;
}

} // namespace

DisplayLocation::DisplayLocation(AppContext& context, QSize screenSize, QWidget* parent)
    : QWidget(parent), context_(context), screenSize_(screenSize) {
    const QRgb white = ZelvoStyle::buttonLabel.colour;
    icon_ = new IconView(ZelvoIcons::path(QStringLiteral("location.svg")), QColor::fromRgba(white),
                         std::nullopt, std::nullopt, this);
    nameLabel_ = TileParts::text(QFont(), white, this);
    nameLabel_->setObjectName(QStringLiteral("name"));
    locationLabel_ = TileParts::text(QFont(), white, this);
    locationLabel_->setObjectName(QStringLiteral("location"));
    separator_ = TileParts::text(QFont(), white, this);
    separator_->setText(QStringLiteral("|"));
    areaLabel_ = TileParts::text(QFont(), white, this);
    areaLabel_->setObjectName(QStringLiteral("area"));

    context_.cells().jsonCell(QString(CellName::buildingSettings))->watch(this, [this] {
        recompute();
    });
    // Also before the first load, which may come later (a display started offline).
    context_.cells().jsonCell(QString(CellName::controllerInfo))->watch(this, [this] {
        recompute();
    });
    recompute();
}

Json DisplayLocation::completeBuilding(const Json& building, const Json& controllerInfo) {
    Json completed = building.is_object() ? building : Json::object();
    if (textOf(completed, "unit").isEmpty()) {
        completed["unit"] = "sqm";
    }
    if (!controllerInfo.is_object() || controllerInfo.empty()) {
        return completed;
    }
    for (const char* key : {"name", "location"}) {
        if (textOf(completed, key).isEmpty()) {
            completed[key] = JsonValue::toStd(textOf(controllerInfo, key));
        }
    }
    if (SettingsDocument(completed).sizeText().isEmpty()) {
        const auto size = controllerInfo.find("size");
        completed["size"] = size != controllerInfo.end() && (size->is_string() || size->is_number())
                                ? *size
                                : Json("");
    }
    return completed;
}

QString DisplayLocation::nameText() const {
    return nameLabel_->text();
}

QString DisplayLocation::locationText() const {
    return locationLabel_->text();
}

QString DisplayLocation::areaText() const {
    return areaLabel_->text();
}

void DisplayLocation::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void DisplayLocation::recompute() {
    const auto buildingCell = context_.cells().jsonCell(QString(CellName::buildingSettings));
    const JsonSnapshot building = buildingCell->value();
    const auto infoCell = context_.cells().find<JsonSnapshot>(QString(CellName::controllerInfo));
    const Json completed =
        completeBuilding(documentOf(building), documentOf(infoCell ? infoCell->value() : nullptr));
    if (building && building->is_object() && completed != *building) {
        // Later readers (the energy intensity) take the completed document.
        // Completing it again changes nothing, so this publishes only once.
        context_.cells().publish(QString(CellName::buildingSettings), completed);
    }
    // Measured at up to thirty sizes on each arrangement: cut to what the
    // editor allows first.
    name_ = ShownLimits::cut(textOf(completed, "name"), ShownLimits::buildingName);
    location_ = ShownLimits::cut(textOf(completed, "location"), ShownLimits::buildingLocation);
    const QString size =
        ShownLimits::cut(SettingsDocument(completed).sizeText(), ShownLimits::floorArea);
    areaLabel_->setText((size.isEmpty() ? QStringLiteral("0") : size) + QLatin1Char(' ') +
                        ShownLimits::cut(word(textOf(completed, "unit")), ShownLimits::name));
    arrange();
}

void DisplayLocation::arrange() {
    const QString name = name_.isEmpty() ? QStringLiteral("-") : name_;
    const QString location = location_.isEmpty() ? QStringLiteral("-") : location_;
    const QString area = areaLabel_->text();
    if (width() <= 0 || height() <= 0) {
        nameLabel_->setText(name);
        locationLabel_->setText(location);
        return;
    }
    const qreal iconSize = screenSize_.width() * 0.25 / 12 + 18;
    const qreal column = std::max(0.0, width() - iconSize - iconGap);

    // The texts shrink to stay on one line, down to the smallest size; what
    // is still too long there ends in an ellipsis.
    int nameAt = nameSize;
    while (nameAt > smallestSize && advance(textFont(nameAt, QFont::Medium), name) > column) {
        --nameAt;
    }
    const auto rowWidth = [&](int size, const QString& place) {
        return advance(textFont(size, QFont::Thin), place) +
               advance(textFont(size + 2, QFont::Thin), separator_->text()) +
               advance(textFont(size, QFont::Thin), area) + 2 * rowGap(size);
    };
    int rowAt = rowSize;
    while (rowAt > smallestSize && rowWidth(rowAt, location) > column) {
        --rowAt;
    }
    const QString nameShown =
        QFontMetricsF(textFont(nameAt, QFont::Medium)).elidedText(name, Qt::ElideRight, column);
    const qreal placeRoom = column - (rowWidth(rowAt, QString()));
    const QString locationShown =
        QFontMetricsF(textFont(rowAt, QFont::Thin))
            .elidedText(location, Qt::ElideRight, std::max(0.0, placeRoom));
    nameLabel_->setText(nameShown);
    locationLabel_->setText(locationShown);

    // Then the whole block scales down into its area.
    const qreal nameHeight = QFontMetricsF(textFont(nameAt, QFont::Medium)).height();
    const qreal rowHeight = QFontMetricsF(textFont(rowAt + 2, QFont::Thin)).height();
    const qreal natural = std::max(iconSize, nameHeight + rowHeight);
    const qreal room = std::min<qreal>(screenSize_.height() * areaHeight, height());
    const qreal factor = std::min(1.0, room / natural);

    const qreal top = (height() - natural * factor) / 2;
    const qreal icon = iconSize * factor;
    icon_->setFixedSize(QSizeF(icon, icon).toSize());
    icon_->move(0, qRound(top + (natural * factor - icon) / 2));

    const qreal left = (iconSize + iconGap) * factor;
    const QFont nameFont = textFont(nameAt * factor, QFont::Medium);
    const QFontMetricsF nameMetrics(nameFont);
    const qreal columnTop = top + (natural - nameHeight - rowHeight) * factor / 2;
    nameLabel_->setFont(nameFont);
    nameLabel_->setGeometry(
        QRectF(left, columnTop, nameMetrics.horizontalAdvance(nameShown), nameMetrics.height())
            .toAlignedRect());

    const qreal rowTop = columnTop + nameMetrics.height();
    const qreal scaledRow = QFontMetricsF(textFont((rowAt + 2) * factor, QFont::Thin)).height();
    qreal x = left;
    for (QLabel* label : {locationLabel_, separator_, areaLabel_}) {
        const int size = label == separator_ ? rowAt + 2 : rowAt;
        const QFont font = textFont(size * factor, QFont::Thin);
        const QFontMetricsF metrics(font);
        const qreal textWidth = metrics.horizontalAdvance(label->text());
        label->setFont(font);
        label->setGeometry(
            QRectF(x, rowTop + (scaledRow - metrics.height()) / 2, textWidth, metrics.height())
                .toAlignedRect());
        x += textWidth + rowGap(rowAt * factor);
    }
}
