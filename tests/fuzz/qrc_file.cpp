// A registration file's content: a record it gives names its controller by
// its MAC address, and an address only as an address literal.
#include "fuzz_input.h"

#include "link/address_literal.h"
#include "link/qrc_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QrcFileReader reader({}, QString());
    const auto record = reader.decode(fuzzBytes(data, size));
    if (record && record->is_object()) {
        fuzzRequire(JsonValue::text(*record, "macaddr").has_value());
        const auto address = JsonValue::text(*record, "ipaddr");
        fuzzRequire(!address || AddressLiteral::ip(*address).has_value());
    }
    return 0;
}
