#pragma once

#include "state/json.h"

#include <QObject>
#include <QString>

#include <memory>

class ZelvoController;

// One step of a session. The controller hands it every packet that answers
// no waiting request; dispatch answers the state that takes over, or nothing
// to stay.
class ZelvoConnectionState : public QObject {
    Q_OBJECT
public:
    using Next = std::unique_ptr<ZelvoConnectionState>;

    ZelvoConnectionState(ZelvoController& controller, QString name);

    const QString& name() const { return name_; }

    virtual Next dispatch(Json packet);

protected:
    ZelvoController& controller_;

private:
    QString name_;
};
