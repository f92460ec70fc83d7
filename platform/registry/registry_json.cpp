/*
 * Converts the registry tree to JSON text and back. Writing walks each non-empty root down through
 * its keys and spells binary data as hex digits. Reading parses the text, looks the roots up by
 * name and fills their nodes recursively, taking what fits and leaving out the rest. One flag,
 * passed by reference through the whole recursion, records that something was left out, so that a
 * caller can tell a partial tree from a whole one.
 */
#include "platform/registry/registry_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>

#include "platform/util/utf16_string.h"

namespace plat {

namespace detail {

using RegistryJson = nlohmann::json;

// The high half of a byte comes first, so 0x0F gives "0f"; both halves are written even when zero,
// because BytesFromHex needs exactly two digits a byte.
std::string HexFromBytes(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

// Takes digits of either case, although HexFromBytes writes lower case only. An odd length or a
// single bad character refuses the whole text, while empty text gives an empty vector rather than
// nullopt, so an empty binary value survives a save and a load.
std::optional<std::vector<uint8_t>> BytesFromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "7f", high is 7 and low is 15, and 7 << 4 | 15 is 127; the shift binds before the
        // or.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

RegistryJson RegistryValueToJson(const std::u16string& name, const RegistryValue& value) {
    RegistryJson json = {{"name", Utf16ToUtf8(name)}};
    if (const auto* text = value.AsString()) {
        json["type"] = "string";
        json["data"] = Utf16ToUtf8(*text);
    } else if (const auto* expand = value.AsExpandString()) {
        json["type"] = "expand_string";
        json["data"] = Utf16ToUtf8(*expand);
    } else if (const auto* number = value.AsDword()) {
        json["type"] = "dword";
        json["data"] = *number;
    } else {
        // The three tests above leave only the binary alternative, so AsBinary is not null here.
        // Another alternative in the variant needs its own branch before this one, or null would
        // be dereferenced.
        json["type"] = "binary";
        json["data"] = HexFromBytes(*value.AsBinary());
    }
    return json;
}

// The data of a value object whose type is known and whose data has the right form.
[[nodiscard]] std::optional<RegistryValue> RegistryValueFromJson(const RegistryJson& json) {
    const auto type = json.find("type");
    const auto data = json.find("data");
    if (type == json.end() || data == json.end() || !type->is_string()) return std::nullopt;
    const auto& kind = type->get_ref<const std::string&>();
    if (kind == "string" && data->is_string())
        return RegistryValue::String(Utf8ToUtf16(data->get_ref<const std::string&>()));
    if (kind == "expand_string" && data->is_string())
        return RegistryValue::ExpandString(Utf8ToUtf16(data->get_ref<const std::string&>()));
    // The parser keeps non-negative integers as unsigned, so -1 and 5.0 both fail the form test.
    // The range is checked on 64 bits before the cast, which would otherwise turn 4294967296 into
    // 0.
    if (kind == "dword" && data->is_number_unsigned() && data->get<uint64_t>() <= UINT32_MAX) {
        return RegistryValue::Dword(static_cast<uint32_t>(data->get<uint64_t>()));
    }
    if (kind == "binary" && data->is_string()) {
        if (auto bytes = BytesFromHex(data->get_ref<const std::string&>()))
            return RegistryValue::Binary(std::move(*bytes));
    }
    return std::nullopt;
}

// Empty parts are left out, so a key with neither subkeys nor values becomes {}; the reader still
// creates a key for it.
RegistryJson RegistryKeyToJson(const RegistryKeyNode& node) {
    RegistryJson json = RegistryJson::object();
    if (!node.subkeys.empty()) {
        RegistryJson& keys = json["keys"] = RegistryJson::object();
        for (const auto& [name, child] : node.subkeys) keys[Utf16ToUtf8(name)] = RegistryKeyToJson(*child);
    }
    if (!node.values.empty()) {
        RegistryJson& values = json["values"] = RegistryJson::array();
        for (const auto& [name, value] : node.values) values.push_back(RegistryValueToJson(name, value));
    }
    return json;
}

// Whether the object has a member other than the given ones (a member the reader would drop).
bool HasOtherMembers(const RegistryJson& json, std::initializer_list<std::string_view> known) {
    for (const auto& [member, unused] : json.items()) {
        if (std::find(known.begin(), known.end(), member) == known.end()) return true;
    }
    return false;
}

// Fills node from a key object; depth counts the keys above node. Sets dropped when anything of
// the object is skipped.
void RegistryKeyFromJson(const RegistryJson& json, RegistryKeyNode& node, size_t depth, bool& dropped) {
    // The flag is raised before the early return, so that a root that is not an object is reported
    // as well.
    if (!json.is_object() || HasOtherMembers(json, {"keys", "values"})) dropped = true;
    if (!json.is_object()) return;
    if (const auto values = json.find("values"); values != json.end() && !values->is_array()) {
        dropped = true;
    } else if (values != json.end()) {
        // Names that differ only in ASCII case count as one value, as they do in FindValue, and
        // the first accepted entry wins. The set spares a scan of node.values for each entry.
        std::set<std::u16string, LessNoCaseAscii<char16_t>> seen;
        for (const RegistryJson& entry : *values) {
            dropped |= !entry.is_object() || HasOtherMembers(entry, {"name", "type", "data"});
            if (!entry.is_object()) continue;
            const auto name = entry.find("name");
            std::optional<RegistryValue> value;
            std::u16string valueName;
            if (name != entry.end() && name->is_string()) {
                valueName = Utf8ToUtf16(name->get_ref<const std::string&>());
                if (valueName.size() <= kMaxRegistryValueName && !seen.contains(valueName))
                    value = RegistryValueFromJson(entry);
            }
            if (!value) {
                dropped = true;
                continue;
            }
            // Only accepted names are remembered, so a malformed entry does not block a later good
            // one of the same name.
            seen.insert(valueName);
            node.values.emplace_back(std::move(valueName), std::move(*value));
        }
    }
    const auto keys = json.find("keys");
    if (keys == json.end()) return;
    // A root has depth 0, so keys may lie at depths 1 to 512: a node at 511 may still have
    // subkeys, one at 512 only an empty "keys" object. The limit also bounds this function's
    // recursion.
    if (!keys->is_object() || (depth >= kMaxRegistryDepth && !keys->empty())) {
        dropped = true;
        return;
    }
    for (const auto& [name, child] : keys->items()) {
        std::u16string keyName = Utf8ToUtf16(name);
        // A name with a backslash could never be reached, since paths are split there. "SOFTWARE"
        // and "software" are two JSON members but one key: members come in byte order, so
        // "SOFTWARE" is kept and the other is dropped with everything below it.
        if (keyName.empty() || keyName.size() > kMaxRegistryKeyName || keyName.find(u'\\') != std::u16string::npos ||
            !child.is_object() || node.subkeys.contains(keyName)) {
            dropped = true;
            continue;
        }
        auto childNode = std::make_unique<RegistryKeyNode>();
        RegistryKeyFromJson(child, *childNode, depth + 1, dropped);
        node.subkeys.emplace(std::move(keyName), std::move(childNode));
    }
}

}  // namespace detail

std::optional<RegistryTree> RegistryTreeFromJson(std::string_view text, bool* dropped) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const auto json = detail::RegistryJson::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    RegistryTree tree;
    bool anyDropped = false;
    size_t rootsFound = 0;
    for (size_t i = 0; i < kRegistryRootCount; ++i) {
        const auto root = json.find(RegistryRootName(static_cast<RegistryRoot>(i)));
        if (root == json.end()) continue;
        ++rootsFound;
        detail::RegistryKeyFromJson(*root, tree.roots[i], 0, anyDropped);
    }
    // Each root found is one member of the object, so a larger member count means unknown names:
    // two roots among three members sets the flag.
    if (dropped) *dropped = anyDropped || rootsFound != json.size();
    return tree;
}

std::string RegistryTreeToJson(const RegistryTree& tree) {
    detail::RegistryJson json = detail::RegistryJson::object();
    for (size_t i = 0; i < kRegistryRootCount; ++i) {
        const RegistryKeyNode& root = tree.roots[i];
        if (!root.subkeys.empty() || !root.values.empty()) {
            json[RegistryRootName(static_cast<RegistryRoot>(i))] = detail::RegistryKeyToJson(root);
        }
    }
    // By default dump throws on text that is not valid UTF-8; the replace handler writes a
    // replacement character instead, so a bad name or string cannot make the save fail.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace plat
