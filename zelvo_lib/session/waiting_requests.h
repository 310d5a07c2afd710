#pragma once

#include "session/reply_channel.h"
#include "state/json.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>

// The requests of a controller that wait for their replies, by request key
// and in the order they were sent.
class WaitingRequests {
public:
    // A new channel waiting under the key, behind those already there.
    std::shared_ptr<ReplyChannel> add(const QString& key);
    // Hands the message to the oldest channel under the key; false, and the
    // message left as it is, when none waits.
    bool deliver(const QString& key, Json&& message);
    // Takes out this very channel, wherever it stands under the key.
    void withdraw(const QString& key, const std::shared_ptr<ReplyChannel>& channel);
    // Answers every waiting channel ["fail"] and forgets them.
    void failAll();

private:
    QHash<QString, std::deque<std::shared_ptr<ReplyChannel>>> pending_;
};
