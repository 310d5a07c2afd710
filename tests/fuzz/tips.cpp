// One document read both as the building's (its "tips") and as the
// downloaded tips store (the display language's list): the slideshow stops
// at its limit, each tip followed by every certificate, texts cut.
#include "fuzz_input.h"

#include "dashboard/footer/display_tips.h"
#include "state/shown_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzzDocument(data, size);
    if (!document) {
        return 0;
    }
    constexpr int certificates = 4;
    const QList<DisplayTips::Slide> slides =
        DisplayTips::slides(*document, *document, QStringLiteral("EN"), certificates);
    fuzzRequire(slides.size() % (certificates + 1) == 0);
    fuzzRequire(slides.size() / (certificates + 1) <= ShownLimits::tips);
    for (const DisplayTips::Slide& slide : slides) {
        fuzzRequire(slide.tip.title.size() <= ShownLimits::tipTitle &&
                    slide.tip.message.size() <= ShownLimits::tipMessage &&
                    slide.tip.icon.size() <= ShownLimits::name);
    }
    return 0;
}
