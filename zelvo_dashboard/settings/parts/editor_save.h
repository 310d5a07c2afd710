#pragma once

#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>

class ZelvoPage;

// How a settings editor stores its document on the controller: under the
// waiting overlay; when it worked the document's cell is published anew,
// "succeed" is shown and the page leaves the stack once the message is
// dismissed; when it did not, the failure message is shown and the page
// stays with what the user entered.
class EditorSave {
public:
    // The stored name of a user's document: the login name, then suffix.
    static QString storedName(const QString& suffix);

    static QCoro::Task<bool> run(ZelvoPage* page, QString suffix, QString cellName, Json document,
                                 QString failKey);
};
