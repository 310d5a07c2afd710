/*
 * Holds one word source for the whole process; each lookup reads it afresh, so a replacement
 * applies from the next call.
 */
#include "style/words.h"

namespace {

WordSource& installed() {
    static WordSource source;
    return source;
}

} // namespace

QString word(const QString& key) {
    const WordSource& source = installed();
    return source ? source(key) : key;
}

void setWordSource(WordSource source) {
    installed() = std::move(source);
}
