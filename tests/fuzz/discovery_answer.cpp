// Answers to the discovery request from two senders: the list never holds
// more than its bound, and each record is an object of texts.
#include "fuzz_input.h"

#include "link/find_controller.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FindController finder({});
    const QByteArray payload = fuzzBytes(data, size);
    finder.takeAnswer(payload, QHostAddress(QStringLiteral("192.168.1.20")));
    finder.takeAnswer(payload, QHostAddress(QStringLiteral("fe80::1")));
    const Json found = finder.list();
    fuzzRequire(found.is_object() && found.size() <= FindController::maxAnswers);
    for (const auto& [mac, record] : found.items()) {
        fuzzRequire(record.is_object() && JsonValue::text(record, "macaddr").has_value());
    }
    return 0;
}
