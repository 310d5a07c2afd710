#pragma once

#include "state/json.h"

#include <QDateTime>

// The cells an energy tile reads, filled with small series around the clock
// of 16 March 2024, 10:30: one meter, every period with data, a year of
// intensity data rating "good" on 5200 sqm.
namespace EnergySets {

inline const QDateTime clock{QDate(2024, 3, 16), QTime(10, 30), Qt::UTC};

// Settings with the intensity panel on tile "1" when euiOnTile1.
Json energyDocument(bool euiOnTile1);
// The building of that floor area; "" leaves it without an area.
Json buildingDocument(const char* size = "5200");

// Sets the clock, the history and the documents, and publishes the nine sets.
void publishAll(bool euiOnTile1 = true, const char* size = "5200");
// Sets the controller clock to date and time ("2024-03-16", "10:30:00").
void setClock(const char* date, const char* time);
// An hourly series of one meter, each hour worth value.
Json hours(double value);

} // namespace EnergySets
