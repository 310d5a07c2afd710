/*
 * Builds the intensity panel once and afterwards changes only its texts, colours and the place of
 * the rating. The constructor and setData both end in recompute, which derives the value, then the
 * rating, then what the labels show. The rating pill moves between two layout lines depending on
 * the width, and that choice is made again after each recompute and each resize.
 */
#include "tiles/energy/eui_tile_widget.h"
#include "tiles/energy/energy_tile_rules.h"

#include "controls/lines_label.h"
#include "style/decorated_box.h"
#include "style/icon_view.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"
#include "tiles/parts/tile_parts.h"
#include "tiles/parts/tile_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QColor tinted(const QColor& colour) {
    QColor result = colour;
    // The change is made on a copy, so the caller still has the full colour to pass beside the
    // tint.
    result.setAlphaF(0.2f);
    return result;
}

} // namespace

EuiTileWidget::EuiTileWidget(QString hintText, Json euiSeries, Json buildingDocument,
                             SeriesRules::Thresholds thresholds, QSize screenSize, QWidget* parent)
    : QWidget(parent), euiSeries_(std::move(euiSeries)),
      buildingDocument_(std::move(buildingDocument)), thresholds_(thresholds),
      screenSize_(screenSize) {
    const int width = screenSize_.width();
    const bool narrow = width < 1300;
    auto* root = new QVBoxLayout(this);
    const int inset = padding(width);
    root->setContentsMargins(inset, inset, inset, inset);
    root->setSpacing(0);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(narrow ? 3 : 5);
    titleLine->addWidget(new IconView(ZelvoIcons::path(QStringLiteral("eui.svg")),
                                      QColor::fromRgba(ZelvoColors::active), width / 65.0,
                                      std::nullopt, this),
                         0, Qt::AlignVCenter);
    auto* title = new LinesLabel(
        word(QStringLiteral("eui")), ZelvoStyle::font({fontSize(1.0 / 100), QFont::Bold}),
        QColor::fromRgba(ZelvoStyle::themeTextColour), 2, Qt::AlignLeft, this);
    title->setObjectName(QStringLiteral("title"));
    // With the Ignored policy the title's own width hint does not count: it takes what the icon
    // and the period pill leave over, and a long translation cannot push the pill out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleLine->addWidget(title, 1, Qt::AlignVCenter);
    const int pillInset = narrow ? 5 : 10;
    auto* period = TileParts::periodPill(word(QStringLiteral("12_months")), width, this);
    titleLine->addWidget(period, 0, Qt::AlignVCenter);
    root->addLayout(titleLine);

    auto* valueLine = new QHBoxLayout;
    valueLine->setSpacing(0);
    valueText_ = TileParts::text(ZelvoStyle::font({fontSize(1.0 / 40), QFont::Bold}),
                                 ZelvoColors::Std::black, this);
    valueText_->setObjectName(QStringLiteral("value"));
    valueLine->addWidget(valueText_, 0, Qt::AlignVCenter);
    valueLine->addSpacing(5);
    unit_ = TileParts::text(ZelvoStyle::font({fontSize(1.0 / 100), QFont::Normal}),
                            ZelvoColors::Std::black, this);
    unit_->setObjectName(QStringLiteral("unit"));
    valueLine->addWidget(unit_, 0, Qt::AlignVCenter);
    valueLine->addSpacing(8);
    // The pill starts without text or valid colours; recompute supplies both before the
    // constructor returns.
    ratingPill_ = new TilePill(QString(),
                               {ZelvoStyle::font({fontSize(1.0 / 110), QFont::Medium}), QColor(),
                                QColor(), QMargins(pillInset, 2, pillInset, 2)},
                               this);
    ratingPill_->setObjectName(QStringLiteral("rating"));
    valueLine->addWidget(ratingPill_, 0, Qt::AlignVCenter);
    // This stretch has to stay the last item of the line, because placeRating puts the pill back
    // just before the last item.
    valueLine->addStretch(1);
    root->addLayout(valueLine);
    valueLine_ = valueLine;
    // Holds only a stretch until the pill moves here, so it takes no height while the rating
    // stands beside the value.
    ratingLine_ = new QHBoxLayout;
    ratingLine_->addStretch(1);
    root->addLayout(ratingLine_);

    // Takes up the spare height and so keeps the hint box at the bottom of the panel.
    root->addStretch(1);

    DecoratedBox* hintBox = TileParts::roundedBox(this);
    auto* hintLayout = new QVBoxLayout(hintBox);
    const int hintInset = qRound(width / 80.0);
    hintLayout->setContentsMargins(hintInset, hintInset, hintInset, hintInset);
    hint_ =
        new LinesLabel(std::move(hintText), ZelvoStyle::font({fontSize(1.0 / 100), QFont::Medium}),
                       QColor::fromRgba(ZelvoColors::hint), 4, Qt::AlignHCenter, hintBox);
    hint_->setObjectName(QStringLiteral("hint"));
    hintLayout->addWidget(hint_);
    root->addWidget(hintBox);
    root->addSpacing(5);

    // Has to come last: it writes to the labels and the pill and looks into both lines, which are
    // null before this point.
    recompute();
}

void EuiTileWidget::setData(Json euiSeries, Json buildingDocument,
                            SeriesRules::Thresholds thresholds) {
    euiSeries_ = std::move(euiSeries);
    buildingDocument_ = std::move(buildingDocument);
    thresholds_ = thresholds;
    recompute();
}

QString EuiTileWidget::areaUnit() const {
    // A missing unit and an empty one both fall back to sqm, so the text after the slash comes
    // from a real key.
    const QString unit = JsonValue::text(buildingDocument_, "unit").value_or(QString());
    return word(unit.isEmpty() ? QStringLiteral("sqm") : unit);
}

QColor EuiTileWidget::getRatingColor(const QString& rating) {
    if (rating == QLatin1StringView("excellent")) {
        return QColor::fromRgba(ZelvoColors::ratingExcellent);
    }
    if (rating == QLatin1StringView("good")) {
        return QColor::fromRgba(ZelvoColors::ratingGood);
    }
    if (rating == QLatin1StringView("moderate")) {
        return QColor::fromRgba(ZelvoColors::ratingModerate);
    }
    // The words compared above are the ones EnergyTileRules::rating returns; a word added there
    // without a case here would show white.
    return Qt::white;
}

int EuiTileWidget::padding(int screenWidth) {
    // Each full 150 pixels above 900 adds 2 to a base of 1. A width of 1280 gives floor(2.53) = 2
    // and so 5; widths under 1050 give 1.
    return 1 + 2 * std::max(0, static_cast<int>(std::floor((screenWidth - 900) / 150.0)));
}

void EuiTileWidget::recompute() {
    value_ = EnergyTileRules::euiValue(euiSeries_, buildingDocument_);
    // The rating uses the unrounded value: with an excellent limit of 50, 49.996 is displayed as
    // 50.00 and still rates excellent.
    rating_ = EnergyTileRules::rating(value_, thresholds_);
    valueText_->setText(QString::number(value_, 'f', 2));
    unit_->setText(QStringLiteral("kWh/") + areaUnit());
    const QColor colour = getRatingColor(rating_);
    ratingPill_->setText(word(rating_));
    ratingPill_->setColours(colour, tinted(colour));
    // Runs after the texts are set, since their size hints decide where the pill goes.
    placeRating();
}

bool EuiTileWidget::ratingUnder() const {
    // The layout itself records where the pill is; indexOf gives -1 when it is not in this line,
    // so no separate flag can go stale.
    return ratingLine_->indexOf(ratingPill_) >= 0;
}

void EuiTileWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRating();
}

// Adds up the width hints of the value, the unit and the pill with the gaps of 5 and 8, which must
// match the spacings added in the constructor. Hints of 90, 40 and 70 make 213, so in a width of
// 200 the pill goes under.
void EuiTileWidget::placeRating() {
    // The rating goes under the value rather than shrink out of sight.
    const int beside = valueText_->sizeHint().width() + 5 + unit_->sizeHint().width() + 8 +
                       ratingPill_->sizeHint().width();
    const bool under = beside > contentsRect().width();
    // Leaves the layouts alone when the pill is already in the right line, so most resizes cause
    // no further layout work.
    if (under == ratingUnder()) {
        return;
    }
    if (under) {
        // removeWidget takes the pill out of the layout without deleting it, so the same widget
        // can go straight into the other line.
        valueLine_->removeWidget(ratingPill_);
        ratingLine_->insertWidget(0, ratingPill_, 0, Qt::AlignVCenter);
    } else {
        ratingLine_->removeWidget(ratingPill_);
        valueLine_->insertWidget(valueLine_->count() - 1, ratingPill_, 0, Qt::AlignVCenter);
    }
}

int EuiTileWidget::fontSize(qreal fraction) const {
    // A 1920 wide screen gives 48 for 1/40 and 19 for 1/100. The floor of 1 keeps the size
    // positive when the screen size is empty.
    return std::max(1, qRound(screenSize_.width() * fraction));
}
