/*
 * Passes the key to the global state's getWord() and returns its result.
 */
#include "style/words.h"

#include "state/global_access.h"

QString word(const QString& key) {
    return GlobalAccess::rsys().getWord(key);
}
