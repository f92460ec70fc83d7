#pragma once
// Password checks of documents. A document with a password keeps only a verifier of it: an
// argon2id hash string with its own random salt and the interactive work limits, made from the
// password's UTF-8 form (whose copy is wiped after use), never the password itself.
//
// A compound file keeps the verifier in a stream of the library's own in its root, named U+0003
// "PasswordVerifier": format word 1 (16 bits, big-endian), then the verifier's ASCII text. A
// verifier of another kind, with other work limits or longer than the hash string can be, is bad
// data: it is never taken for a match, and its work limits are never used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace plat {

// A document's password setting: none, or the verifier of its password.
using PasswordVerifier = std::optional<std::string>;

inline constexpr std::u16string_view kPasswordVerifierStream = u"\u0003PasswordVerifier";

// A new verifier of the password (E_OUTOFMEMORY when the hash cannot be made).
[[nodiscard]] HRESULT MakePasswordVerifier(std::u16string_view password, std::string& verifier);
// Whether the password matches the verifier; STG_E_DOCFILECORRUPT for a malformed verifier.
[[nodiscard]] HRESULT VerifyPassword(const std::string& verifier, std::u16string_view password, bool& matches);

// Reads the password setting of a storage: none without the stream; STG_E_DOCFILECORRUPT for a
// malformed stream or verifier, else the storage's result.
[[nodiscard]] HRESULT ReadPasswordVerifier(IStorage* storage, PasswordVerifier& out);
// Writes (replacing) the password setting of a storage; none removes the stream.
[[nodiscard]] HRESULT WritePasswordVerifier(IStorage* storage, const PasswordVerifier& verifier);

}  // namespace plat
