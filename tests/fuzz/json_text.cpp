// Any text parsed as a document: a value that parses prints as JSON that
// parses back to the same value.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = fuzzDocument(data, size);
    if (!value) {
        return 0;
    }
    const auto again = JsonText::parse(QByteArray::fromStdString(JsonText::dump(*value)));
    fuzzRequire(again && *again == *value);
    return 0;
}
