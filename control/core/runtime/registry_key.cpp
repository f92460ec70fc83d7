/*
 * Copies the values of one settings key into memory and converts them on request. Open fills
 * values_; a read then finds an entry by name or position and passes it with a converter to Read,
 * which alone writes the caller's variable. Because reads work on the copy, a later change in the
 * registry shows up after another Open and not before.
 */
#include "control/core/runtime/registry_key.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/registry/registry.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace vlk {
namespace {

// Longest decimal text taken as a number; anything longer is not a setting.
constexpr size_t kMaxNumberText = 64;

// The text as ASCII, when it is short and holds nothing else.
[[nodiscard]] std::optional<std::string> NarrowNumberText(const std::u16string& text) {
    // The length is checked before anything is copied, so oversized text costs nothing.
    if (text.empty() || text.size() > kMaxNumberText) return std::nullopt;
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text) {
        if (unit > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(unit));
    }
    return narrow;
}

template <class Number>
[[nodiscard]] std::optional<Number> ParseNumber(const std::u16string& text) {
    const std::optional<std::string> narrow = NarrowNumberText(text);
    if (!narrow) return std::nullopt;
    Number value{};
    const char* end = narrow->data() + narrow->size();
    const auto [stop, error] = std::from_chars(narrow->data(), end, value);
    // The whole text must be consumed: "12" gives 12, but "12 px" stops at the space and is
    // refused. Leading blanks and a plus sign are refused too, as from_chars does not skip them.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

[[nodiscard]] std::optional<int32_t> ToLong(const plat::RegistryValue& value) {
    // The stored number is unsigned but read as signed, so 0xFFFFFFFF gives -1.
    if (const uint32_t* number = value.AsDword()) return static_cast<int32_t>(*number);
    if (const std::u16string* text = value.AsString()) return ParseNumber<int32_t>(*text);
    return std::nullopt;
}

[[nodiscard]] std::optional<double> ToDouble(const plat::RegistryValue& value) {
    // Goes through int32_t first, so that a negative setting gives -1.0 and not 4294967295.0.
    if (const uint32_t* number = value.AsDword()) return static_cast<int32_t>(*number);
    const std::u16string* text = value.AsString();
    if (!text) return std::nullopt;
    const std::optional<double> real = ParseNumber<double>(*text);
    // from_chars also accepts "inf" and "nan", which are refused here.
    if (!real || !std::isfinite(*real)) return std::nullopt;
    return real;
}

[[nodiscard]] std::optional<std::u16string> ToText(const plat::RegistryValue& value) {
    if (const uint32_t* number = value.AsDword()) {
        return plat::Utf8ToUtf16(std::to_string(static_cast<int32_t>(*number)));
    }
    if (const std::u16string* text = value.AsString()) return *text;
    return std::nullopt;
}

// 1 with the converted value in out, else 0 with out untouched.
template <class Out, class Convert>
[[nodiscard]] int32_t Read(const plat::RegistryValue* value, Convert convert, Out& out) {
    if (!value) return 0;
    auto converted = convert(*value);
    if (!converted) return 0;
    // Reached after a successful conversion, which is what keeps the caller's default intact on
    // failure.
    out = std::move(*converted);
    return 1;
}

}  // namespace

int32_t CRegistryKey::Open(std::u16string_view subkey) {
    std::u16string path(kUserProfileKey);
    path += subkey;
    const plat::Registry& registry = plat::CurrentRegistry();
    if (registry.OpenKey(plat::RegistryRoot::CurrentUser, path) != plat::RegStatus::Success) return 0;
    // Collected in a local list, so that a failure midway leaves the values of an earlier Open
    // whole.
    std::vector<Value> values;
    for (uint32_t index = 0;; ++index) {
        Value value;
        const plat::RegStatus status =
            registry.EnumValue(plat::RegistryRoot::CurrentUser, path, index, value.first, value.second);
        if (status == plat::RegStatus::NoMoreItems) break;
        if (status != plat::RegStatus::Success) return 0;  // the key went while it was read
        values.push_back(std::move(value));
    }
    values_ = std::move(values);
    open_ = true;
    return 1;
}

// Linear search; the first match wins. The pointer leads into values_ and is valid until the next
// successful Open.
const plat::RegistryValue* CRegistryKey::Find(std::u16string_view name) const {
    if (!open_) return nullptr;
    for (const Value& value : values_) {
        if (plat::EqualsNoCaseAscii(std::u16string_view(value.first), name)) return &value.second;
    }
    return nullptr;
}

const plat::RegistryValue* CRegistryKey::At(uint32_t index) const {
    // A position past the end gives null, so a caller can count up from 0 until a read returns 0.
    return open_ && index < values_.size() ? &values_[index].second : nullptr;
}

int32_t CRegistryKey::GetLong(std::u16string_view name, int32_t& out) const { return Read(Find(name), ToLong, out); }

int32_t CRegistryKey::GetDouble(std::u16string_view name, double& out) const {
    return Read(Find(name), ToDouble, out);
}

int32_t CRegistryKey::GetString(std::u16string_view name, std::u16string& out) const {
    return Read(Find(name), ToText, out);
}

int32_t CRegistryKey::GetLongAt(uint32_t index, int32_t& out) const { return Read(At(index), ToLong, out); }

int32_t CRegistryKey::GetStringAt(uint32_t index, std::u16string& out) const { return Read(At(index), ToText, out); }

}  // namespace vlk
