/*
 * Reads single user settings from the registry. Open joins the path and remembers whether the key
 * exists; no handle is kept, so each read queries the registry again by path. Reads write their
 * result only on success, and a later Open moves the object to another key.
 */
#include "control/shell/runtime/registry_key.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/registry/registry.h"

namespace vlk {
namespace {

// Longest decimal text taken as a real; anything longer is not a setting.
constexpr size_t kMaxRealText = 64;

// The whole text must be one number: "1.5" is taken, while "1.5 ", " 1.5" and "+1.5" are refused,
// as from_chars skips no blanks and takes no plus sign. "inf" parses but fails the finite test.
[[nodiscard]] std::optional<double> ParseReal(const std::u16string& text) {
    if (text.empty() || text.size() > kMaxRealText) return std::nullopt;
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text) {
        // Checked before the cast, which would cut U+0131 down to 0x31, the digit 1.
        if (unit > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(unit));
    }
    double value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

int32_t CRegistryKey::Open(std::u16string_view subkey) {
    path_ = std::u16string(kUserProfileKey);
    path_ += subkey;
    open_ = plat::CurrentRegistry().OpenKey(plat::RegistryRoot::CurrentUser, path_) == plat::RegStatus::Success;
    return open_ ? 1 : 0;
}

int32_t CRegistryKey::ReadInt(std::u16string_view name, int32_t& out) const {
    if (!open_) return 0;
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::CurrentUser, path_, name, value) !=
            plat::RegStatus::Success ||
        value.AsDword() == nullptr) {
        return 0;
    }
    out = static_cast<int32_t>(*value.AsDword());
    return 1;
}

int32_t CRegistryKey::ReadDouble(std::u16string_view name, double& out) const {
    if (!open_) return 0;
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::CurrentUser, path_, name, value) !=
        plat::RegStatus::Success) {
        return 0;
    }
    if (const uint32_t* number = value.AsDword()) {
        // Goes through the signed type, so 0xFFFFFFFF reads as -1.0, in line with ReadInt.
        out = static_cast<int32_t>(*number);
        return 1;
    }
    const std::u16string* text = value.AsString();
    if (text == nullptr) return 0;
    const std::optional<double> real = ParseReal(*text);
    if (!real) return 0;
    out = *real;
    return 1;
}

}  // namespace vlk
