/*
 * Forwards each key to getWord on the object GlobalAccess::rsys() returns.
 */
#include "words.h"

#include "global_access.h"

QString word(const QString& key) {
    return GlobalAccess::rsys().getWord(key);
}
