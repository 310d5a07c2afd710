#pragma once

#include "state/json.h"
#include "tiles/layout/layout_pattern_maker.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

// Which categories, and for energy and water which periods, one tile of the
// layout may take: the documents must make the category showable at the
// tile's size, and no other tile may show the same thing already (carbon
// footprint and health and wellbeing once per layout, energy and water once
// per period).
class TileChoiceRules {
public:
    struct Documents {
        Json energy = Json::object();
        Json water = Json::object();
        Json carbon = Json::object();
        // Whether at least one monitored room has data.
        bool hasRooms = false;
    };

    // categories and periods: every tile's cells, the chosen tile's emptied.
    TileChoiceRules(QSize tileSize, const TileCells& categories, const TileCells& periods,
                    Documents documents);

    // 1: 1 × 1, 2: 2 × 1, 3: 3 × 1, 4: 1 × 2, 5: 2 × 2; 0 for any other size.
    static int sizeClass(QSize size);
    static bool isPeriodic(const QString& category);
    // The period codes in the order they are offered.
    static const QStringList& periods();

    // For a periodic category, whether that period may be chosen; for the
    // others, whether the category may (period "").
    bool allows(const QString& category, const QString& period = QString()) const;
    // Whether a category's button is enabled: for a periodic one, when at
    // least one of its periods may be chosen.
    bool enables(const QString& category) const;

private:
    bool documentsAllow(const QString& category) const;
    bool repeats(const QString& category, const QString& period) const;

    int sizeClass_;
    QList<QPair<QString, QString>> used_;
    Documents documents_;
};
