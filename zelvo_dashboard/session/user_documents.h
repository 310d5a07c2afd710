#pragma once

#include "state/cell_names.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QLatin1StringView>
#include <QString>

#include <array>

class AppContext;

// A document or picture of a user's dashboard on the controller: stored as
// the login name followed by its suffix, published under its cell.
struct UserDocument {
    QLatin1StringView suffix;
    QLatin1StringView cell;
};

namespace UserDocuments {

inline constexpr UserDocument layout{QLatin1StringView("_db_layout.json"),
                                     CellName::layoutSettings};
inline constexpr UserDocument building{QLatin1StringView("_db_info.json"),
                                       CellName::buildingSettings};
inline constexpr UserDocument energy{QLatin1StringView("_db_energy.json"),
                                     CellName::energySettings};
inline constexpr UserDocument carbon{QLatin1StringView("_db_carbonfp.json"),
                                     CellName::carbonSettings};
inline constexpr UserDocument water{QLatin1StringView("_db_water.json"), CellName::waterSettings};
// The settings documents in the order a login reads them.
inline constexpr std::array<UserDocument, 5> settings{layout, building, energy, carbon, water};

inline constexpr UserDocument logo{QLatin1StringView("_Logo.png"), CellName::logo};
inline constexpr std::array<UserDocument, 4> certificates{
    UserDocument{QLatin1StringView("_Cert1.png"), CellName::certificates[0]},
    UserDocument{QLatin1StringView("_Cert2.png"), CellName::certificates[1]},
    UserDocument{QLatin1StringView("_Cert3.png"), CellName::certificates[2]},
    UserDocument{QLatin1StringView("_Cert4.png"), CellName::certificates[3]}};

QString storedName(const QString& loginName, const UserDocument& document);
// The stored name for the login of the controller in use.
QString storedName(const AppContext& access, const UserDocument& document);

enum class Publish { Yes, No };
// Saves the document on the controller in use and, when it worked and it is
// asked, publishes it anew under its cell. False without a controller.
QCoro::Task<bool> save(AppContext& access, UserDocument document, Json value,
                       Publish publish = Publish::Yes);

} // namespace UserDocuments
