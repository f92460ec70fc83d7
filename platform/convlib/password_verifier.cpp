/*
 * Makes, checks and stores argon2id hash strings through libsodium. A password goes through
 * SecretUtf8 on its way to the hash, and a verifier given by a caller or read from a storage must
 * pass IsWellFormedVerifier before it is used. SodiumReady has to succeed before the hash
 * functions are called.
 */
#include "platform/convlib/password_verifier.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

#include "platform/convlib/library_stream.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

constexpr uint16_t kVerifierFormatWord = 1;
constexpr std::string_view kVerifierPrefix = "$argon2id$";
// crypto_pwhash_STRBYTES counts the terminating zero, which a std::string's size does not.
constexpr size_t kMaxVerifierChars = crypto_pwhash_STRBYTES - 1;
constexpr unsigned long long kOpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;

bool SodiumReady() {
    // The static runs sodium_init once, even with several threads calling; a failure is remembered
    // and not tried again.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The UTF-8 form of a password in a buffer of its final size, wiped when it goes.
class SecretUtf8 {
public:
    // A UTF-16 unit needs at most 3 bytes and a surrogate pair 4 for its two units, so the buffer
    // never grows; growing would leave an unwiped copy behind. The spare byte serves the empty
    // password.
    explicit SecretUtf8(std::u16string_view password) : bytes_(password.size() * 3 + 1) {  // never null
        for (size_t start = 0; start < password.size();) {
            const bool pair = start + 1 < password.size() && IsHighSurrogate(password[start]) &&
                              IsLowSurrogate(password[start + 1]);
            const size_t units = pair ? 2 : 1;
            std::string piece = Utf16ToUtf8(password.substr(start, units));  // at most 4 bytes: no heap copy
            std::copy(piece.begin(), piece.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
            size_ += piece.size();
            sodium_memzero(piece.data(), piece.size());
            start += units;
        }
    }
    ~SecretUtf8() { sodium_memzero(bytes_.data(), bytes_.size()); }
    SecretUtf8(const SecretUtf8&) = delete;
    SecretUtf8& operator=(const SecretUtf8&) = delete;

    const char* Data() const { return bytes_.data(); }
    size_t Size() const { return size_; }

private:
    std::vector<char> bytes_;
    size_t size_ = 0;
};

// An argon2id hash string of our work limits, in printable ASCII and short enough.
bool IsWellFormedVerifier(const std::string& verifier) {
    if (verifier.size() > kMaxVerifierChars || !verifier.starts_with(kVerifierPrefix)) return false;
    // This also rules out an embedded zero, at which c_str() would end early for libsodium.
    for (const char c : verifier) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    // The answer is 0 only for a string that parses and has exactly these limits; 1 (other limits)
    // and -1 (malformed) are both refused.
    return crypto_pwhash_argon2id_str_needs_rehash(verifier.c_str(), kOpsLimit, kMemLimit) == 0;
}

}  // namespace

HRESULT MakePasswordVerifier(std::u16string_view password, std::string& verifier) {
    if (!SodiumReady()) return E_OUTOFMEMORY;
    const SecretUtf8 secret(password);
    char hashed[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_argon2id_str(hashed, secret.Data(), secret.Size(), kOpsLimit, kMemLimit) != 0) {
        return E_OUTOFMEMORY;
    }
    verifier = hashed;
    return S_OK;
}

HRESULT VerifyPassword(const std::string& verifier, std::u16string_view password, bool& matches) {
    if (!SodiumReady()) return E_OUTOFMEMORY;
    // Must come before the hash, because verification takes its memory and pass count from the
    // string itself.
    if (!IsWellFormedVerifier(verifier)) return STG_E_DOCFILECORRUPT;
    const SecretUtf8 secret(password);
    // A wrong password is S_OK with `matches` false; on a failure result `matches` is left as it
    // was.
    matches = crypto_pwhash_argon2id_str_verify(verifier.c_str(), secret.Data(), secret.Size()) == 0;
    return S_OK;
}

HRESULT ReadPasswordVerifier(IStorage* storage, PasswordVerifier& out) {
    std::vector<uint8_t> bytes;
    const HRESULT read = ReadLibraryStream(storage, kPasswordVerifierStream, 2 + kMaxVerifierChars, bytes);
    if (read == STG_E_FILENOTFOUND) {
        out.reset();
        return S_OK;
    }
    if (Failed(read)) return read;
    BigEndianReader reader(bytes);
    if (reader.U16() != kVerifierFormatWord) return STG_E_DOCFILECORRUPT;
    std::string verifier(bytes.begin() + 2, bytes.end());
    if (!SodiumReady()) return E_OUTOFMEMORY;
    if (!IsWellFormedVerifier(verifier)) return STG_E_DOCFILECORRUPT;
    // Assigned only after all checks, so a failure leaves the caller's setting unchanged.
    out = std::move(verifier);
    return S_OK;
}

HRESULT WritePasswordVerifier(IStorage* storage, const PasswordVerifier& verifier) {
    if (!verifier) return RemoveLibraryStream(storage, kPasswordVerifierStream);
    std::vector<uint8_t> bytes;
    BigEndianAppender appender(bytes);
    appender.Append(kVerifierFormatWord);
    // No length or terminator is written; the reader takes everything after the 2-byte format word
    // as the verifier.
    appender.AppendBytes(std::span(reinterpret_cast<const uint8_t*>(verifier->data()), verifier->size()));
    return WriteLibraryStream(storage, kPasswordVerifierStream, bytes);
}

}  // namespace plat
