#pragma once

#include "charts/chart_types.h"
#include "style/zelvo_colors.h"

#include <functional>

// The data and settings of one chart, prepared when the chart is made or
// given new lines: series fitted to the labels, the y range, the donut's
// shares.
struct ChartData {
    using LabelTap = std::function<void(int)>;

    ChartLabels labels;
    ChartSeries series;
    SharedColors seriesColors = std::make_shared<ColorMap>();
    QRgb labelColor = ZelvoColors::Std::black;
    qreal fontSize = 14;
    QString unit;
    std::optional<QString> selectedKey;
    LabelTap onLabelTap;
    double yMax = 1;
    double yMin = 0;
    bool touchEnabled = true;
    bool pieMode = false;

    PieData pieData;
    bool showCenter = false;
    bool showCenterValue = false;
    qreal ringWidth = 0;
    QString centerCaption;
    bool captionPill = false;
    bool hidePercentages = false;
    bool ofTotal = false;
    PieData percentages;
    double pieTotal = 0;

    // A curved, filled line chart over the labels' columns.
    static ChartData standard(LabelTap onLabelTap, SharedColors seriesColors, ChartSeries series,
                              std::optional<QString> selectedKey, ChartLabels labels);

    // How a donut looks, apart from its colours and shares.
    struct DonutOptions {
        QString centerCaption;    // under the value in the hole
        bool captionPill = false; // the caption on a pill tinted with its colour
        QRgb captionColor = ZelvoColors::Std::black;
        bool hidePercentages = false; // no share written on the ring
        qreal fontSize = 14;          // of the shares on the ring; 0 hides them too
        qreal ringWidth = 15;
        // The "total" entry is the whole and the others are parts of it: the
        // ring shows what they leave of it as "total", and the hole the last
        // part's share instead of the sum.
        bool ofTotal = false;
        std::optional<QString> selectedKey; // the others are drawn faded
        bool showCenterValue = false;
    };

    // Takes new series and labels with the preparation standard() gives them:
    // values that are not numbers become gaps, the series are fitted to the
    // labels and the y range follows.
    void setLines(ChartSeries newSeries, ChartLabels newLabels);

    // A ring of slices with an optional value in its hole.
    static ChartData donut(SharedColors seriesColors, PieData pieData, DonutOptions options);

    // Pads every series with absent values, or cuts it, to the label count;
    // without labels the series keep their length.
    void dataLengthAdjustment();
    // yMin 0; yMax the largest value rounded up to one decimal, 1 when that is
    // not above 0.
    void setYaxisRange();
    // Shares in percent of pieTotal; with ofTotal the "total" entry becomes
    // the remainder that the other entries leave of it.
    void createPieData();

    // The series colour, or fallback when the key has none.
    QRgb colorOf(const QString& key, QRgb fallback) const;
    // Whether another key is highlighted, so this one is drawn faded.
    bool isDimmed(const QString& key) const { return selectedKey && *selectedKey != key; }
};
