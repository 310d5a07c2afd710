#pragma once

#include "session/reply_channel.h"
#include "state/json.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class ZelvoController;

// One step of a session. The controller hands it every packet; dispatch
// answers the state that takes over, or nothing to stay. Requests waiting
// for a reply belong to the state: when it is replaced they hear "fail".
class ZelvoConnectionState : public QObject {
    Q_OBJECT
public:
    using Next = std::unique_ptr<ZelvoConnectionState>;

    ZelvoConnectionState(ZelvoController& controller, QString name);

    const QString& name() const { return name_; }

    virtual Next dispatch(Json packet);

    // A new channel waiting under the key, behind those already there.
    std::shared_ptr<ReplyChannel> setReturnStream(const QString& key);
    // Hands the message to the oldest channel under the key; false when none waits.
    bool deliverReply(const QString& key, Json message);
    // Takes out this very channel, wherever it stands under the key.
    void withdrawReturnStream(const QString& key, const std::shared_ptr<ReplyChannel>& channel);
    // Answers every waiting channel ["fail"]; the state has been replaced.
    void endWaits();

protected:
    ZelvoController& controller_;

private:
    QString name_;
    QHash<QString, std::deque<std::shared_ptr<ReplyChannel>>> pending_;
};
