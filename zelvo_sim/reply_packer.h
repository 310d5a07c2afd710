#pragma once

#include "controller_cipher.h"
#include "fault_switches.h"
#include "state/json.h"

#include <QString>

#include <optional>

enum class ReplyForm { Plain, Zip, Enc };

// Puts the controller's messages into packets: [flag, route, message] with the
// data element compressed ("zip"), encrypted ("enc") or as it is (null), and
// spoils them on purpose when a fault asks for it.
namespace ReplyPacker {

// A zip bomb inflates to this many bytes: four times the bound a careful
// client keeps.
inline constexpr qint64 bombSize = 64 * 1024 * 1024;

// The hostile but legal replies. The element bomb ("[[],[],...]") inflates
// to exactly the bound a careful client keeps, with millions of values in it.
inline constexpr int manyKeysCount = 200'000;
inline constexpr qint64 elementBombSize = 16 * 1024 * 1024;
inline constexpr int deepArrayDepth = 100'000;
inline constexpr int pointListSize = 10'000;
// Points whose names together pass any sane memory budget: 40 MiB once
// inflated, a few hundred KiB compressed.
inline constexpr int fatPointCount = 1'000;
inline constexpr std::size_t fatPointNameBytes = 40 * 1024;

std::optional<ReplyForm> parseForm(const QString& text);
QString formName(ReplyForm form);

// The flag that pack() puts on the message: a message without a data element
// goes out plain, except that "enc" keeps its flag.
Json flag(const Json& message, ReplyForm form, const ControllerCipher& cipher);
QString pack(const Json& message, ReplyForm form, const ControllerCipher& cipher,
             const Json& route);
QString malformed(const Json& message, MalformedKind kind, ReplyForm form,
                  const ControllerCipher& cipher, const Json& route);

// Every value of the data element replaced by one of another type; the inner
// word of a data reply stays so that the reply still finds its request.
Json withWrongTypes(const Json& message);

} // namespace ReplyPacker
