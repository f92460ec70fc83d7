/*
 * Maps between registry values and macro values, and reads or replaces all the values of one key.
 * PlaceOf resolves the path first; ReadValues then enumerates the key and stores each value under
 * a key made from its name. Writers convert with RegistryValueOf beforehand and hand the finished
 * list to WriteValuesExactly, so a value that cannot be kept stops the call before the registry
 * changes.
 */
#include "host/objects/registry_values.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/registry_array_blob.h"
#include "host/objects/registry_object.h"
#include "platform/util/ascii_case.h"

namespace khost {

using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

// The bytes of an array of longs 0-255 at 0, 1, ...; nothing for any other array.
std::optional<std::vector<uint8_t>> BytesOf(const MacroArray& array) {
    // The vector's size is the index expected next, so a gap or another order fails: { 0: 7, 2: 9
    // } stops at 2, where 1 was due. An empty array passes and gives zero bytes.
    std::vector<uint8_t> bytes;
    bool fits = true;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        const int32_t* index = std::get_if<int32_t>(&key);
        const uint32_t type = element.GetType();
        const bool whole = type == kelto::macro_type::kLong || type == kelto::macro_type::kShort ||
                           type == kelto::macro_type::kByte;
        if (!fits || !index || *index != static_cast<int32_t>(bytes.size()) || !whole) {
            fits = false;
            return;
        }
        const int32_t number = element.ToLong();
        if (number < 0 || number > 0xFF) {
            fits = false;
            return;
        }
        bytes.push_back(static_cast<uint8_t>(number));
    });
    if (!fits) return std::nullopt;
    return bytes;
}

// The shortest text that reads back as the same number (a real kept as a string value).
std::u16string NumberText(double number) {
    // The shortest form of a double needs at most 24 characters, so 32 hold it. to_chars writes no
    // terminating zero; `written.ptr` marks the end.
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    return std::u16string(digits, written.ptr);
}

}  // namespace

KeyPlace PlaceOf(std::u16string_view path) {
    struct Root {
        std::u16string_view prefix;
        plat::RegistryRoot root;
    };
    // Each prefix includes its backslash, so "HKEY_CURRENT_USER" alone matches none and raises the
    // invalid-call error, while "HKEY_CURRENT_USER\" gives an empty key path under that root.
    static constexpr Root kRoots[] = {{u"HKEY_CLASSES_ROOT\\", plat::RegistryRoot::ClassesRoot},
                                      {u"HKEY_CURRENT_USER\\", plat::RegistryRoot::CurrentUser},
                                      {u"HKEY_LOCAL_MACHINE\\", plat::RegistryRoot::LocalMachine}};
    for (const Root& root : kRoots) {
        if (path.size() >= root.prefix.size() &&
            plat::EqualsNoCaseAscii(path.substr(0, root.prefix.size()), root.prefix)) {
            return {root.root, std::u16string(path.substr(root.prefix.size()))};
        }
    }
    if (path.empty() || path[0] != u'\\') kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The path keeps its leading backslash, which joins the two parts: "\Fonts" becomes
    // "SOFTWARE\VizaRidire\Fonts".
    return {plat::RegistryRoot::CurrentUser, std::u16string(kMakerRegistryKey) + std::u16string(path)};
}

[[noreturn]] void RaiseRegistryError(plat::RegStatus status) {
    // Builds the HRESULT form of a Win32 error code, with the status in the low 16 bits: status 2
    // becomes 0x80070002.
    const uint32_t code = 0x80070000u | (static_cast<uint32_t>(status) & 0xFFFFu);
    kelto::RaiseMacroError(static_cast<kelto::MacroErrorCode>(static_cast<int32_t>(code)));
}

void StoreValue(CMacroValue& slot, const plat::RegistryValue& value) {
    if (const uint32_t* number = value.AsDword()) {
        slot.SetLong(static_cast<int32_t>(*number));
    } else if (const std::u16string* text = value.AsString()) {
        SetResultText(slot, *text);
    } else if (const std::u16string* expand = value.AsExpandString()) {
        SetResultText(slot, *expand);
    } else if (const std::vector<uint8_t>* bytes = value.AsBinary()) {
        // The blob is tried first, since plain bytes would fit any binary value. On failure the
        // slot is unchanged and is filled as a byte array.
        if (DecodeArrayBlob(*bytes, slot)) return;
        slot.MakeArray();
        for (size_t i = 0; i < bytes->size(); ++i) {
            slot.GetArray()->Slot(MacroArray::Key{static_cast<int32_t>(i)}).SetLong((*bytes)[i]);
        }
    }
}

std::optional<plat::RegistryValue> RegistryValueOf(const CMacroValue& value) {
    switch (value.GetType()) {
        case kelto::macro_type::kBool:
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
            return plat::RegistryValue::Dword(static_cast<uint32_t>(value.ToLong()));
        case kelto::macro_type::kString:
            return plat::RegistryValue::String(std::u16string(value.GetStringBuffer()->View()));
        case kelto::macro_type::kDouble:
            return plat::RegistryValue::String(NumberText(value.ToDouble()));
        case kelto::macro_type::kArray:
            // EncodeArrayBlob would accept a byte array too, so BytesOf has to go first to keep it
            // as plain bytes. { 0: 1, 1: 300 } fails there on 300 and becomes a blob.
            if (auto bytes = BytesOf(*value.GetArray())) return plat::RegistryValue::Binary(std::move(*bytes));
            if (auto blob = EncodeArrayBlob(*value.GetArray())) return plat::RegistryValue::Binary(std::move(*blob));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The array key of a value name: a name that is an integer's decimal form (as an integer key
// is written) reads as that integer, any other as the name.
MacroArray::Key KeyOfName(const std::u16string& name) {
    const bool negative = !name.empty() && name[0] == u'-';
    const std::u16string_view digits = std::u16string_view(name).substr(negative ? 1 : 0);
    // Forms that no integer key is written as stay names: "007" and "-0" would otherwise come back
    // as 7 and 0. Ten digits are enough for a 32-bit number and keep the 64-bit sum below from
    // overflowing.
    if (digits.empty() || digits.size() > 10 || (digits[0] == u'0' && (digits.size() > 1 || negative))) {
        return MacroArray::Key{name};
    }
    int64_t number = 0;
    for (const char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return MacroArray::Key{name};
        number = number * 10 + (unit - u'0');
    }
    if (negative) number = -number;
    // 2147483648 has ten digits but is one too large, so it stays a name; -2147483648 just fits.
    if (number < INT32_MIN || number > INT32_MAX) return MacroArray::Key{name};
    return MacroArray::Key{static_cast<int32_t>(number)};
}

// The returned reference points into `result`, so it holds only while the outer array is left
// alone.
CMacroValue& KeyedByPath(CMacroValue& result, const std::u16string& path) {
    result.Clear();
    result.MakeArray();
    CMacroValue& inner = result.GetArray()->Slot(MacroArray::Key{path});
    inner.MakeArray();
    return inner;
}


void ReadValues(const KeyPlace& place, CMacroValue& values) {
    const plat::Registry& registry = plat::CurrentRegistry();
    for (uint32_t index = 0;; ++index) {
        std::u16string name;
        plat::RegistryValue value;
        const plat::RegStatus status = registry.EnumValue(place.root, place.path, index, name, value);
        // A key that is not there is treated like the end of its values, so it reads as empty.
        // `values` must already be an array.
        if (status == plat::RegStatus::NoMoreItems || status == plat::RegStatus::FileNotFound) break;
        if (status != plat::RegStatus::Success) RaiseRegistryError(status);
        StoreValue(values.GetArray()->Slot(KeyOfName(name)), value);
    }
}

void WriteValuesExactly(const KeyPlace& place, NamedValues wanted) {
    plat::Registry& registry = plat::CurrentRegistry();
    if (const plat::RegStatus made = registry.CreateKey(place.root, place.path); made != plat::RegStatus::Success) {
        RaiseRegistryError(made);
    }
    // Names are gathered first and deleted afterwards, because deleting during the enumeration
    // would shift the indexes and skip values.
    std::vector<std::u16string> absent;
    for (uint32_t index = 0;; ++index) {
        std::u16string name;
        plat::RegistryValue value;
        const plat::RegStatus status = registry.EnumValue(place.root, place.path, index, name, value);
        // FileNotFound does not end the loop quietly as it does in ReadValues: the key was just
        // made, so its absence is an error.
        if (status == plat::RegStatus::NoMoreItems) break;
        if (status != plat::RegStatus::Success) RaiseRegistryError(status);
        bool kept = false;
        // ASCII case is ignored, so a wanted "Size" keeps a stored "SIZE" from being deleted.
        for (const auto& entry : wanted) kept = kept || plat::EqualsNoCaseAscii<char16_t>(entry.first, name);
        if (!kept) absent.push_back(std::move(name));
    }
    for (const std::u16string& name : absent) {
        if (const plat::RegStatus status = registry.DeleteValue(place.root, place.path, name);
            status != plat::RegStatus::Success) {
            RaiseRegistryError(status);
        }
    }
    for (auto& [name, value] : wanted) {
        if (const plat::RegStatus status = registry.SetValue(place.root, place.path, name, std::move(value));
            status != plat::RegStatus::Success) {
            RaiseRegistryError(status);
        }
    }
}

}  // namespace khost
