#pragma once

#include "document_store.h"
#include "point_catalog.h"
#include "state/json.h"

#include <QDate>
#include <QString>

// The demo data set of the user "demo": a layout with all four categories,
// building information with tips, a logo and four certificates, energy and
// water documents with meters and thresholds, carbon levels over the last
// five years, and the controller's air-quality rooms.
class DemoData {
public:
    static QString user() { return QStringLiteral("demo"); }

    // Replaces the demo user's documents and images; false when one could
    // not be written.
    static bool write(DocumentStore& store, const PointCatalog& points, const QDate& today);

    static Json layout();
    static Json building();
    static Json energy();
    static Json water();
    // Levels over the five years up to the given one.
    static Json carbon(int year);
    // Rooms in order, each with its sensors and thresholds.
    static Json airQuality(const PointCatalog& points);

    // "data:image/png;base64,…"
    static QString logo();
    static QString certificate(int number);
};
