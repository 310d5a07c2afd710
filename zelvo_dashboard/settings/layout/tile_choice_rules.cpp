/*
 * Decides what one tile of the layout may show, from its size, the settings documents and the
 * choices the other tiles hold. The constructor copies the tiles' cell values into a list of
 * pairs, so later changes to the cells go unseen and need a new object. A choice passes when
 * category and period fit together, the documents can fill it at this size, and no pair in the
 * list repeats it.
 */
#include "settings/layout/tile_choice_rules.h"

#include "settings/settings_document.h"
#include "tiles/parts/tile_categories.h"

#include <algorithm>

namespace {

// Tiles this large show recycling and a breakdown of levels as well.
bool isLarge(int sizeClass) {
    // Covers classes 3 to 5, that is 3 × 1, 1 × 2 and 2 × 2; an unlisted size is class 0 and
    // counts as small.
    return sizeClass >= 3;
}

} // namespace

TileChoiceRules::TileChoiceRules(QSize tileSize, const TileCells& categories,
                                 const TileCells& periods, Documents documents)
    : sizeClass_(sizeClass(tileSize)), documents_(std::move(documents)) {
    // Category cells must not be null, while a missing period cell reads as "". An emptied tile
    // enters with category "", which equals no real category in repeats().
    for (auto it = categories.constBegin(); it != categories.constEnd(); ++it) {
        const auto period = periods.value(it.key());
        used_.append({it.value()->value(), period ? period->value() : QString()});
    }
}

int TileChoiceRules::sizeClass(QSize size) {
    static const QList<QSize> classes{QSize(1, 1), QSize(2, 1), QSize(3, 1), QSize(1, 2),
                                      QSize(2, 2)};
    // indexOf() gives -1 for an unlisted size, hence 0 here; 1 × 2 is at index 3 and gives 4. The
    // order of the list therefore fixes the class numbers.
    return static_cast<int>(classes.indexOf(size)) + 1;
}

bool TileChoiceRules::isPeriodic(const QString& category) {
    return category == TileCategory::energy || category == TileCategory::water;
}

const QStringList& TileChoiceRules::periods() {
    static const QStringList codes = [] {
        QStringList all;
        for (const QLatin1StringView period : TilePeriod::all) {
            all.append(QString(period));
        }
        // Rotating is no member of TilePeriod::all, so it is added here to be offered, and
        // accepted by allows(), after the others.
        all.append(QString(TilePeriod::rotate));
        return all;
    }();
    return codes;
}

bool TileChoiceRules::allows(const QString& category, const QString& period) const {
    // Energy or water without a listed period is turned away, and so is another category that
    // comes with one.
    if (!TileCategory::isKnown(category) || isPeriodic(category) != periods().contains(period)) {
        return false;
    }
    return documentsAllow(category) && !repeats(category, period);
}

bool TileChoiceRules::enables(const QString& category) const {
    if (!isPeriodic(category)) {
        return allows(category);
    }
    // Energy stays enabled while one period is free and goes out once other tiles hold them all.
    return std::any_of(periods().begin(), periods().end(),
                       [&](const QString& period) { return allows(category, period); });
}

bool TileChoiceRules::documentsAllow(const QString& category) const {
    if (category == TileCategory::energy) {
        const SettingsDocument energy(documents_.energy);
        return !energy.isEmpty() && !energy.list("meter").isEmpty();
    }
    if (category == TileCategory::water) {
        const SettingsDocument water(documents_.water);
        const bool recycling = !water.list("wr_meter").isEmpty();
        const bool consumption = !water.list("wc_meter").isEmpty();
        // With consumption meters only, a 2 × 1 tile may take water but a 3 × 1 tile may not,
        // since large tiles need a recycling meter.
        return !water.isEmpty() && (recycling || consumption) &&
               (recycling || !isLarge(sizeClass_));
    }
    if (category == TileCategory::carbon) {
        const SettingsDocument carbon(documents_.carbon);
        if (carbon.isEmpty()) {
            return false;
        }
        if (!isLarge(sizeClass_)) {
            return true;
        }
        // A single level leaves nothing to break down.
        const Json levels = carbon.object("levelData");
        // Levels "1" and "2" allow a large tile; level "1" alone, or no levels, does not.
        for (auto it = levels.begin(); it != levels.end(); ++it) {
            if (it.key() != "1") {
                return true;
            }
        }
        return false;
    }
    // Remaining categories depend on the rooms alone; allows() has already turned unknown ones
    // away.
    return documents_.hasRooms;
}

bool TileChoiceRules::repeats(const QString& category, const QString& period) const {
    const bool periodic = isPeriodic(category);
    // An energy tile blocks energy for its own period only, whereas a carbon tile blocks carbon
    // whatever its period cell holds.
    return std::any_of(used_.begin(), used_.end(), [&](const QPair<QString, QString>& tile) {
        return tile.first == category && (!periodic || tile.second == period);
    });
}
