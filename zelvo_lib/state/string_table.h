#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

// The texts shown to the user, one set per display language, looked up by
// word key.
class StringTable {
public:
    static constexpr QLatin1StringView defaultAssetPath{
        ":/packages/zelvo_lib/assets/StringTable.json"};

    explicit StringTable(QString assetPath = QString(defaultAssetPath));

    // Reads the asset once; later calls answer at once.
    QCoro::Task<bool> loadStringTable();

    QString get(const QString& key) const;

    // Chooses one of the supported codes (two-letter codes map to theirs,
    // anything else to "EN") and makes it current.
    QString setLang(const std::optional<QString>& code);
    QString setTempUnit(const QString& unit);

    QString lang() const { return lang_; }
    QString tempUnit() const { return tempUnit_; }
    bool isLoaded() const { return loaded_; }

    // Code → name shown in the language list, in display order.
    static const QList<QPair<QString, QString>>& languageNames();

private:
    QString assetPath_;
    Json table_ = Json::object();
    QString lang_ = QStringLiteral("EN");
    QString tempUnit_ = QStringLiteral("C");
    bool loaded_ = false;
};
