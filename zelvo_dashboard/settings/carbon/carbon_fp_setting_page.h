#pragma once

#include "page/zelvo_page.h"
#include "settings/carbon/carbon_level_table.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

class AppContext;

class DonutChartTileWidget;
class LineGraphTileWidget;
class QHBoxLayout;

// Edits the carbon footprint: up to six named emission levels with a value
// for each of the last five years, typed in by hand, with a preview of the
// dashboard's graph and donut. A document saved in an earlier year opens
// with its values under their own years. Saving replaces the document.
class CarbonFpSettingPage : public ZelvoPage {
    Q_OBJECT
public:
    static constexpr int previewHeight = 300;

    explicit CarbonFpSettingPage(AppContext& context, QWidget* parent = nullptr);

    // The page's state, made on the first build. Levels count from 1.
    const QStringList& years() const { return years_; }
    int levelCount() const;
    const std::shared_ptr<StateCell<QString>>& name(int level) const;
    const std::shared_ptr<StateCell<QString>>& value(int level, int year) const;
    // The document as loaded, or as last validated by a preview or a save.
    const Json& document() const { return document_; }
    CarbonLevelTable* table() const { return table_; }
    QWidget* previewArea() const { return previewArea_; }
    LineGraphTileWidget* previewGraph() const { return previewGraph_; }
    DonutChartTileWidget* previewDonut() const { return previewDonut_; }

    void addLevel();
    // Empties a level and moves the ones after it up; the last one cannot go.
    QCoro::Task<> deleteLevel(int level);
    // Shows the graph (and for several levels the donut) of what is entered.
    QCoro::Task<bool> preview();
    QCoro::Task<bool> save();

protected:
    void main() override;
    QWidget* body() override;

private:
    void setUp();
    // The document of what is entered, or the word key of the first problem.
    std::optional<Json> validated(QString* problem) const;
    void showPreview();

    AppContext& context_;
    Json document_ = Json::object();
    QStringList years_;
    std::shared_ptr<StateCell<int>> count_;
    std::vector<CarbonLevelTable::Level> levels_;
    bool setUp_ = false;
    CarbonLevelTable* table_ = nullptr;
    QWidget* previewArea_ = nullptr;
    QHBoxLayout* previewLayout_ = nullptr;
    LineGraphTileWidget* previewGraph_ = nullptr;
    DonutChartTileWidget* previewDonut_ = nullptr;
};
