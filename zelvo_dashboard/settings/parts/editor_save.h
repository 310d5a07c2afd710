#pragma once

#include "session/user_documents.h"
#include "state/json.h"

#include <QCoro/QCoroTask>
#include <QString>

class AppContext;
class ZelvoPage;

// How a settings editor stores its document on the controller: under the
// waiting overlay; when it worked the document's cell is published anew,
// "succeed" is shown and the page leaves the stack once the message is
// dismissed; when it did not, the failure message is shown and the page
// stays with what the user entered.
class EditorSave {
public:
    static QCoro::Task<bool> run(AppContext& context, ZelvoPage* page, UserDocument stored,
                                 Json document, QString failKey);
};
