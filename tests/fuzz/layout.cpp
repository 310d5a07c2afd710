// A layout document as the layout editor lays it out: its pattern code
// and the category and period of each position. A known pattern gives one
// tile and one area inside the screen per position.
#include "fuzz_input.h"

#include "tiles/layout/layout_pattern_maker.h"
#include "tiles/layout/layout_patterns.h"

#include <QApplication>

namespace {

QApplication* application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzzDocument(data, size);
    if (!document) {
        return 0;
    }
    const QSize screen(1920, 1080);
    LayoutPatternMaker::Options options;
    const QString code = JsonValue::text(*document, "pattern").value_or(QString());
    options.patternName = code;
    options.dbLayout = *document;
    options.screenSize = screen;
    LayoutPatternMaker maker(TileDisplay::edit, std::move(options));
    const QRectF area(0, 0, screen.width(), screen.height());
    const QList<QRectF> rects = maker.tileRects(area);
    const LayoutPattern* pattern = maker.pattern();
    fuzzRequire(pattern == LayoutPatterns::find(code));
    fuzzRequire(rects.size() == (pattern ? pattern->tileCount() : 0));
    for (int position = 1; position <= rects.size(); ++position) {
        fuzzRequire(maker.tile(position) != nullptr);
        fuzzRequire(area.united(rects.at(position - 1)) == area);
    }
    return 0;
}
