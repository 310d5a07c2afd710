// An incoming text as either connection reads it: plain, "zip" (inflated
// and parsed as it goes, point lists included) and, on the local
// connection, "enc" with a fixed common key.
#include "fuzz_input.h"

#include "crypto/packet_codec.h"
#include "crypto/rsa_key.h"
#include "crypto/secure_data.h"

#include <QFile>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<SecureData> local;

QByteArray vector(const char* name) {
    QFile file(QStringLiteral(ZELVO_VECTORS_DIR "/") + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto key = RsaKey::fromPrivatePem(vector("rsa_private_pkcs1.pem"));
    if (!key) {
        std::abort();
    }
    local = std::make_unique<SecureData>(*key);
    if (!local->setCommonKey(QString::fromLatin1(vector("common_key_oaep_sha1.b64")))) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text = fuzzBytes(data, size);
    for (const SecureData* connection :
         {static_cast<const SecureData*>(local.get()), static_cast<const SecureData*>(nullptr)}) {
        PacketCodec::DecodeFailure failure = PacketCodec::DecodeFailure::None;
        const auto packet = PacketCodec::decodeIncoming(text, connection, &failure);
        fuzzRequire(packet.has_value() == (failure == PacketCodec::DecodeFailure::None));
        if (packet) {
            fuzzRequire(PacketCodec::isPacket(*packet));
            PacketCodec::commandWord(*packet);
            PacketCodec::commandData(*packet);
            PacketCodec::wireText(*packet);
        }
    }
    return 0;
}
