#pragma once

#include "state/json.h"
#include "session/reply_channel.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class ZelvoController;

// One step of a session. The controller hands it every packet; dispatch
// answers the next state, this state, or nothing. Requests waiting for a
// reply belong to the state and go with it.
class ZelvoConnectionState : public QObject {
    Q_OBJECT
public:
    ZelvoConnectionState(ZelvoController& controller, QString name);

    const QString& name() const { return name_; }

    virtual ZelvoConnectionState* dispatch(const Json& packet);

    // Closes the controller's connections and answers a new logged-out state.
    ZelvoConnectionState* logout();

    void setReturnStream(const QString& key, std::shared_ptr<ReplyChannel> channel);
    // The oldest channel under the key, taken out of the table.
    std::shared_ptr<ReplyChannel> removeReturnStream(const QString& key);
    // Takes out this very channel, wherever it stands under the key.
    void withdrawReturnStream(const QString& key, const std::shared_ptr<ReplyChannel>& channel);

protected:
    static QString word(const Json& packet);
    static const Json& data(const Json& packet);

    ZelvoController& controller_;

private:
    QString name_;
    QHash<QString, std::deque<std::shared_ptr<ReplyChannel>>> pending_;
};
