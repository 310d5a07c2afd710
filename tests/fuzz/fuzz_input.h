#pragma once

#include "state/json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional: set-up that every input shares.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// The input as bytes, without a copy; valid for the call only.
inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

// The input as a document, as the program parses documents from outside.
inline std::optional<Json> fuzzDocument(const std::uint8_t* data, std::size_t size) {
    return JsonText::parse(fuzzBytes(data, size));
}

// A property the target checks failed: libFuzzer keeps the input.
inline void fuzzRequire(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}
