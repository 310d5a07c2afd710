/*
 * Blocks until the string table loads, then sets up fonts, words and theme.
 */
#include "bench_fixture.h"

#include "state/string_table.h"
#include "style/words.h"
#include "style/zelvo_style.h"

#include <QCoro/QCoroTask>

bool initBench() {
    // Static because the word source still reads it after this returns.
    static StringTable table;
    if (!QCoro::waitFor(table.loadStringTable()) || !ZelvoStyle::loadFonts()) {
        return false;
    }
    setWordSource([](const QString& key) { return table.get(key); });
    ZelvoStyle::applyTheme();
    return true;
}
