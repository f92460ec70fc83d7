/*
 * Converts a property list to and from its big-endian bytes, finds properties by name, and
 * converts moments to and from seconds since the start of 1970. A property carries either a text
 * or a 32-bit value, and its type alone decides which one is stored, so encoder and decoder must
 * agree through IsTextProperty. The decoder refuses anything out of bounds, while the encoder cuts
 * counts and texts to the same limits.
 */
#include "platform/convlib/document_properties.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include "platform/util/byte_order.h"

namespace plat {

namespace {

constexpr uint16_t kPropertiesFormatWord = 1;
constexpr int64_t kSecondsPerDay = 86'400;

// An unknown type must be refused, not skipped: without knowing whether a text or a number
// follows, the decoder could not find the next property.
bool IsKnownType(uint16_t type) {
    switch (static_cast<PropertyType>(type)) {
        case PropertyType::kSigned:
        case PropertyType::kUnsigned:
        case PropertyType::kHiddenNumber:
        case PropertyType::kMoment:
        case PropertyType::kText:
        case PropertyType::kOtherText:
        case PropertyType::kDuration: return true;
    }
    return false;
}

// Reads a length and that many UTF-16 units; false for a length outside 1 (or 0) to limit.
bool ReadUnits(BigEndianReader& reader, size_t minimum, size_t limit, std::u16string& out) {
    // The length counts units of two bytes, hence the division; checking it before the resize
    // keeps a false length from allocating or reading past the end.
    const uint16_t length = reader.U16();
    if (!reader.Ok() || length < minimum || length > limit || length > reader.Remaining() / 2) return false;
    out.resize(length);
    for (char16_t& unit : out) unit = reader.U16();
    return reader.Ok();
}

void AppendUnits(BigEndianAppender& appender, std::u16string_view text, size_t limit) {
    // Cutting before the length is written keeps length and units in step and within what
    // ReadUnits accepts.
    text = text.substr(0, limit);
    appender.Append(static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) appender.Append(static_cast<uint16_t>(unit));
}

}  // namespace

bool IsTextProperty(PropertyType type) {
    return type == PropertyType::kText || type == PropertyType::kOtherText;
}

HRESULT DecodeDocumentProperties(std::span<const uint8_t> bytes, DocumentProperties& out) {
    BigEndianReader reader(bytes);
    if (reader.U16() != kPropertiesFormatWord) return STG_E_DOCFILECORRUPT;
    const uint16_t count = reader.U16();
    if (!reader.Ok() || count > kMaxProperties) return STG_E_DOCFILECORRUPT;
    DocumentProperties properties;
    std::set<std::u16string, std::less<>> names;
    for (uint16_t index = 0; index < count; ++index) {
        DocumentProperty property;
        const uint16_t type = reader.U16();
        if (!reader.Ok() || !IsKnownType(type)) return STG_E_DOCFILECORRUPT;
        property.type = static_cast<PropertyType>(type);
        // Names are 1 to kMaxPropertyNameUnits long and unique; insert reports a repeated one,
        // which FindProperty could never reach behind the first.
        if (!ReadUnits(reader, 1, kMaxPropertyNameUnits, property.name) || !names.insert(property.name).second) {
            return STG_E_DOCFILECORRUPT;
        }
        if (IsTextProperty(property.type)) {
            if (!ReadUnits(reader, 0, kMaxPropertyTextUnits, property.text)) return STG_E_DOCFILECORRUPT;
        } else {
            property.value = reader.U32();
            if (!reader.Ok()) return STG_E_DOCFILECORRUPT;
        }
        properties.push_back(std::move(property));
    }
    // Bytes after the last property make the list bad, and out is assigned only after this last
    // check.
    if (reader.Remaining() != 0) return STG_E_DOCFILECORRUPT;
    out = std::move(properties);
    return S_OK;
}

std::vector<uint8_t> EncodeDocumentProperties(const DocumentProperties& properties) {
    std::vector<uint8_t> bytes;
    BigEndianAppender appender(bytes);
    // The count written must match the properties that follow, so the same cut number drives both
    // the header and the loop.
    const size_t count = std::min(properties.size(), kMaxProperties);
    appender.Append(kPropertiesFormatWord);
    appender.Append(static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const DocumentProperty& property = properties[i];
        appender.Append(static_cast<uint16_t>(property.type));
        AppendUnits(appender, property.name, kMaxPropertyNameUnits);
        if (IsTextProperty(property.type)) {
            AppendUnits(appender, property.text, kMaxPropertyTextUnits);
        } else {
            appender.Append(property.value);
        }
    }
    return bytes;
}

// The pointer leads into the list and is good only until the list is resized or replaced; null
// means no such name.
const DocumentProperty* FindProperty(const DocumentProperties& properties, std::u16string_view name) {
    const auto found = std::find_if(properties.begin(), properties.end(),
                                    [name](const DocumentProperty& property) { return property.name == name; });
    return found != properties.end() ? &*found : nullptr;
}

DocumentProperty* FindProperty(DocumentProperties& properties, std::u16string_view name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is valid because the caller's list is not const.
    return const_cast<DocumentProperty*>(FindProperty(std::as_const(properties), name));
}

uint32_t ValueOfMoment(const PropertyMoment& moment) {
    using namespace std::chrono;
    const year_month_day date{year{moment.year}, month{moment.month}, day{moment.day}};
    // Impossible dates such as 30 February give 0, the value for no moment.
    if (moment.IsNone() || !date.ok()) return 0;
    // The fields are taken as they stand, with no time zone applied: 2 January 1970, 01:00:00
    // gives 86400 + 3600 = 90000.
    const int64_t seconds = static_cast<int64_t>(sys_days{date}.time_since_epoch().count()) * kSecondsPerDay +
                            (int64_t{moment.hour} * 60 + moment.minute) * 60 + moment.second;
    // Moments before 1970 become 0 and so read back as none, as does the first second of 1970
    // itself; moments past the 32-bit range, in 2106, stay at the maximum.
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<uint32_t>::max()));
}

PropertyMoment MomentOfValue(uint32_t value) {
    using namespace std::chrono;
    // Zero is kept for "no moment" and must not come back as 1 January 1970.
    if (value == 0) return {};
    const sys_days day{days{value / kSecondsPerDay}};
    const year_month_day date{day};
    // The seconds within the day: 90000 leaves day 1 and a rest of 3600, which gives 01:00:00 on 2
    // January 1970.
    const uint32_t rest = static_cast<uint32_t>(value % kSecondsPerDay);
    return {static_cast<uint16_t>(static_cast<int>(date.year())), static_cast<uint16_t>(static_cast<unsigned>(date.month())),
            static_cast<uint16_t>(static_cast<unsigned>(date.day())), static_cast<uint16_t>(rest / 3600),
            static_cast<uint16_t>(rest / 60 % 60), static_cast<uint16_t>(rest % 60)};
}

}  // namespace plat
