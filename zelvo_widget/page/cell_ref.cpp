/*
 * Ends the watches made for one build, when dispose is called or at the latest when the object is
 * destroyed.
 */
#include "page/cell_ref.h"

CellRef::CellRef(std::function<void()> onWatchedChange, QObject* parent)
    : QObject(parent), onWatchedChange_(std::move(onWatchedChange)) {}

CellRef::~CellRef() {
    dispose();
}

void CellRef::dispose() {
    disposed_ = true;
    for (const QMetaObject::Connection& connection : std::as_const(connections_)) {
        QObject::disconnect(connection);
    }
    connections_.clear();
}
