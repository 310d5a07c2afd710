/*
 * Turns a [word, data] message into the text of a [flag, route, message] packet. pack() asks
 * flag() how the data element is to travel and then replaces that element alone, leaving the word
 * readable. malformed() either spoils the message before packing, damages the packed text, or
 * builds a special data element and wraps it itself. There is no shared state: form, cipher and
 * route come in with each call.
 */
#include "reply_packer.h"

#include "zip_deflate.h"

namespace ReplyPacker {
namespace {

// Compressed bytes travel as a JSON array of numbers from 0 to 255.
Json byteList(const QByteArray& bytes) {
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(static_cast<size_t>(bytes.size()));
    for (const char byte : bytes) {
        // Where char is signed, the byte 0xFF would be listed as -1 without this cast.
        list.push_back(static_cast<unsigned char>(byte));
    }
    return list;
}

QString wire(Json flag, const Json& route, const Json& message) {
    return JsonText::dumpText(Json::array({std::move(flag), route, message}));
}

// The result has a different JSON type from the input in each case: "OK" becomes 0, 5 becomes "5",
// and an object becomes an empty array.
Json spoiled(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return Json::array();
    case Json::value_t::array:
        return Json::object();
    case Json::value_t::string:
        return 0;
    case Json::value_t::null:
        return Json::object();
    default: // numbers and booleans become their text
        return JsonText::dump(value);
    }
}

// Goes one level deep and keeps the keys, so {"result": "OK"} becomes {"result": 0}. Nested values
// are replaced whole, not walked through.
Json spoiledMembers(const Json& value) {
    if (!value.is_object()) {
        return spoiled(value);
    }
    Json result = Json::object();
    for (const auto& [key, member] : value.items()) {
        result[key] = spoiled(member);
    }
    return result;
}

// The data element of a hostile reply as text: the element bomb would take
// the simulator hundreds of megabytes as a value, and printing the deep array
// would recurse once per level.
QByteArray hostileData(MalformedKind kind) {
    switch (kind) {
    case MalformedKind::ManyKeys: {
        Json keys = Json::object();
        for (int i = 0; i < manyKeysCount; ++i) {
            keys["k" + std::to_string(i)] = i;
        }
        return QByteArray::fromStdString(JsonText::dump(keys));
    }
    case MalformedKind::ElementBomb: {
        // "[" + (n - 1) times "[]," + "[]]" is 3n + 1 bytes.
        const auto items = qsizetype((elementBombSize - 1) / 3);
        return '[' + QByteArray("[],").repeated(items - 1) + "[]]";
    }
    case MalformedKind::DeepArray:
        // Opening and closing brackets are equal in number, so the text is valid JSON, 200000
        // bytes long.
        return QByteArray(deepArrayDepth, '[') + QByteArray(deepArrayDepth, ']');
    case MalformedKind::PointList: {
        Json points = Json::object();
        for (int i = 0; i < pointListSize; ++i) {
            const std::string id = "meter-" + std::to_string(i);
            points[id] = Json{{"type", "Value"},     {"name", "Meter " + std::to_string(i)},
                              {"icon", "Meter.png"}, {"usage", "emeter"},
                              {"unit", "kWh"},       {"comm_stat", true}};
        }
        return QByteArray::fromStdString(JsonText::dump(points));
    }
    case MalformedKind::FatPoints: {
        Json points = Json::object();
        // One name is shared by all the points, so the repeated text compresses very well.
        const std::string name(fatPointNameBytes, 'n');
        for (int i = 0; i < fatPointCount; ++i) {
            points["lamp-" + std::to_string(i)] = Json{{"type", "Light"}, {"name", name}};
        }
        return QByteArray::fromStdString(JsonText::dump(points));
    }
    // malformed() deals with these kinds without asking for a data text; they are listed so that
    // the switch names each kind.
    case MalformedKind::None:
    case MalformedKind::NotJson:
    case MalformedKind::BadHex:
    case MalformedKind::ZipBomb:
    case MalformedKind::WrongTypes:
        break;
    }
    return {};
}

// A hostile reply [word, data] with its data as text, compressed when the
// reply form is "zip". The element bomb and the fat points always go
// compressed: as plain text they would pass the client's message bound and
// never reach its parser.
QString hostile(const Json& word, MalformedKind kind, ReplyForm form, const Json& route) {
    const QByteArray data = hostileData(kind);
    if (form == ReplyForm::Zip || kind == MalformedKind::ElementBomb ||
        kind == MalformedKind::FatPoints) {
        return wire("zip", route, Json::array({word, byteList(ZipDeflate::deflate(data))}));
    }
    // The text is joined by hand because data must not become a Json value. Dumping [null, route,
    // [word]] and cutting the last two brackets leaves the inner array open, so a comma, the data
    // and the same two brackets complete it.
    QByteArray packet = QByteArray::fromStdString(
        JsonText::dump(Json::array({nullptr, route, Json::array({word})})));
    packet.chop(2); // "]]"
    return QString::fromUtf8(packet + ',' + data + "]]");
}

} // namespace

std::optional<ReplyForm> parseForm(const QString& text) {
    if (text == QLatin1String("zip")) {
        return ReplyForm::Zip;
    }
    if (text == QLatin1String("enc")) {
        return ReplyForm::Enc;
    }
    if (text == QLatin1String("plain")) {
        return ReplyForm::Plain;
    }
    return std::nullopt;
}

QString formName(ReplyForm form) {
    switch (form) {
    case ReplyForm::Zip:
        return QStringLiteral("zip");
    case ReplyForm::Enc:
        return QStringLiteral("enc");
    case ReplyForm::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// Zip needs a data element to compress, while enc needs just a key. Without a key, an enc request
// falls through to null and the message goes out plain.
Json flag(const Json& message, ReplyForm form, const ControllerCipher& cipher) {
    const bool hasData = message.is_array() && message.size() >= 2;
    if (form == ReplyForm::Enc && cipher.isSet()) {
        return "enc";
    }
    if (form == ReplyForm::Zip && hasData) {
        return "zip";
    }
    return nullptr;
}

QString pack(const Json& message, ReplyForm form, const ControllerCipher& cipher,
             const Json& route) {
    Json flagged = flag(message, form, cipher);
    const bool hasData = message.is_array() && message.size() >= 2;
    // An enc message without data leaves here with its flag but nothing encrypted, so message[1]
    // below is known to exist.
    if (!hasData || flagged.is_null()) {
        return wire(std::move(flagged), route, message);
    }
    Json packed = message;
    const QByteArray text = QByteArray::fromStdString(JsonText::dump(message[1]));
    // encrypt() takes the JSON value itself, whereas deflate() takes its dumped text. Elements
    // after the second are copied unchanged.
    packed[1] = flagged == "enc" ? Json(JsonValue::toStd(cipher.encrypt(message[1])))
                                 : byteList(ZipDeflate::deflate(text));
    return wire(std::move(flagged), route, packed);
}

QString malformed(const Json& message, MalformedKind kind, ReplyForm form,
                  const ControllerCipher& cipher, const Json& route) {
    // A message without a first element still needs a word for the spoiled packet, so "reply"
    // stands in.
    const Json word = message.is_array() && !message.empty() ? message[0] : Json("reply");
    switch (kind) {
    case MalformedKind::NotJson: {
        // Cut in the middle, as a broken writer would leave it.
        const QString whole = pack(message, form, cipher, route);
        return whole.left(whole.size() / 2);
    }
    case MalformedKind::BadHex: {
        // A message without data, or a cipher without a key, gives nothing to encrypt, so a fixed
        // text is used. Either way the first two digits become "zz", which keeps the length and
        // leaves the non-hex characters as the fault.
        const QString hex = cipher.isSet() && message.size() >= 2
                                ? cipher.encrypt(message[1])
                                : QStringLiteral("00112233445566778899aabbccddeeff");
        return wire("enc", route,
                    Json::array({word, JsonValue::toStd(QStringLiteral("zz") + hex.mid(2))}));
    }
    case MalformedKind::ZipBomb:
        return wire("zip", route, Json::array({word, byteList(ZipDeflate::bomb(bombSize))}));
    case MalformedKind::WrongTypes:
        // The values are spoiled before packing, so compression or encryption stays valid and the
        // fault shows after the client has unpacked the data.
        return pack(withWrongTypes(message), form, cipher, route);
    case MalformedKind::ManyKeys:
    case MalformedKind::ElementBomb:
    case MalformedKind::DeepArray:
    case MalformedKind::PointList:
    case MalformedKind::FatPoints:
        return hostile(word, kind, form, route);
    case MalformedKind::None:
        break;
    }
    return pack(message, form, cipher, route);
}

Json withWrongTypes(const Json& message) {
    if (!message.is_array() || message.size() < 2) {
        return message;
    }
    Json result = message;
    Json& data = result[1];
    // An array that starts with a string is treated as a data reply: ["data", ["x", {"a": 1}]]
    // becomes ["data", ["x", {"a": "1"}]]. Other data is spoiled from its first level, so an array
    // starting with a number becomes an empty object.
    if (data.is_array() && !data.empty() && data[0].is_string()) {
        for (size_t i = 1; i < data.size(); ++i) {
            data[i] = spoiledMembers(data[i]);
        }
    } else {
        data = spoiledMembers(data);
    }
    return result;
}

} // namespace ReplyPacker
