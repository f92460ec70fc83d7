#pragma once
// The properties of a document: named values (texts, numbers, moments, durations) that a
// document keeps in its document-information item (document_items.h kDocumentInformation), so
// that they travel with it through saves and loads. document_information.h keeps a document's
// own properties in such a list.
//
// Item layout, big-endian: format word 1; property count (16 bits, at most kMaxProperties); per
// property: type (16 bits, a PropertyType), name length (16 bits, 1 to kMaxPropertyNameUnits
// units), the name's UTF-16 units, then the value: for the text types a length (16 bits, at
// most kMaxPropertyTextUnits units) and the text's units, for every other type 32 bits. Names
// are unique. The item ends with the last property; anything else is bad data.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/storage_result.h"

namespace plat {

enum class PropertyType : uint16_t {
    kSigned = 3,        // a 32-bit signed number
    kUnsigned = 4,      // a 32-bit unsigned number
    kHiddenNumber = 5,  // a 32-bit number kept for its owner and never shown
    kMoment = 10,       // a moment (PropertyMoment as ValueOfMoment gives it)
    kText = 12,
    kOtherText = 13,    // a text of a second kind, read and shown as kText
    kDuration = 19,     // a length of time in seconds
};

// A moment of the local calendar; all zero for none.
struct PropertyMoment {
    uint16_t year = 0;
    uint16_t month = 0;   // 1-12
    uint16_t day = 0;     // 1-31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;

    bool IsNone() const { return year == 0; }
    friend bool operator==(const PropertyMoment&, const PropertyMoment&) = default;
};

struct DocumentProperty {
    std::u16string name;
    PropertyType type = PropertyType::kText;
    std::u16string text;  // the text types
    uint32_t value = 0;   // every other type

    friend bool operator==(const DocumentProperty&, const DocumentProperty&) = default;
};

using DocumentProperties = std::vector<DocumentProperty>;

inline constexpr size_t kMaxProperties = 64;
inline constexpr size_t kMaxPropertyNameUnits = 64;
inline constexpr size_t kMaxPropertyTextUnits = 255;

bool IsTextProperty(PropertyType type);

// Decodes an item's bytes: STG_E_DOCFILECORRUPT for bytes that do not follow the layout, and
// then out is untouched.
[[nodiscard]] HRESULT DecodeDocumentProperties(std::span<const uint8_t> bytes, DocumentProperties& out);
// The item's bytes for a list within the limits of the layout (a longer name or text is cut,
// properties beyond kMaxProperties are left out).
std::vector<uint8_t> EncodeDocumentProperties(const DocumentProperties& properties);

// The property of that name; null when the list has none.
const DocumentProperty* FindProperty(const DocumentProperties& properties, std::u16string_view name);
DocumentProperty* FindProperty(DocumentProperties& properties, std::u16string_view name);

// A moment kept as the seconds from 1970-01-01 00:00 of the local calendar; 0 is none. Moments
// before 1970 or after 2106 are kept as none or as the last second of 2106.
uint32_t ValueOfMoment(const PropertyMoment& moment);
PropertyMoment MomentOfValue(uint32_t value);

}  // namespace plat
