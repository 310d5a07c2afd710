#pragma once

#include "state/json.h"

#include <QString>
#include <QStringList>

#include <optional>

class CellDirectory;

// A settings document as stored on the controller, read with the types the
// program expects: a value of another type counts as absent, a list that is
// absent or not a list counts as empty. Every page and tile reads documents
// through here.
class SettingsDocument {
public:
    // The document published under the cell name, or nothing when the cell
    // does not exist; a cell without a value reads as an empty document.
    static std::optional<SettingsDocument> fromCell(const CellDirectory& cells,
                                                    const QString& cellName);

    explicit SettingsDocument(Json document = Json::object());

    const Json& json() const { return document_; }
    bool isEmpty() const { return document_.empty(); }

    std::optional<QString> text(const char* key) const;
    std::optional<qint64> integer(const char* key) const;
    // The texts of a list, in order; entries of other types are left out.
    QStringList list(const char* key) const;
    // A member object, or an empty one.
    Json object(const char* key) const;
    // An integer given as a number or as decimal text ("eui_period": "-1").
    std::optional<int> number(const char* key) const;
    // A number given as a number or as decimal text ("size": "5200.5").
    std::optional<double> decimal(const char* key) const;
    // The building's floor area: decimal text or a number, above zero.
    std::optional<double> size() const;
    // The floor area as written: a text as it is, a number in its shortest
    // form; empty for anything else.
    QString sizeText() const;

private:
    Json document_;
};
