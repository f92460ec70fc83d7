#pragma once
// Field tables of the fixed page-layout and style records. Each record is described once, as a
// constant table of its fields (place, width, entry count, default value, unset marker and the
// roles that some operations treat apart); the resets, copies, comparisons and the
// little-endian byte image of the record are all driven by that table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace vlk {

// Roles of a field; a field may carry several.
enum RecordFieldTrait : uint16_t {
    kKeptByDefaultReset = 1u << 0,  // the reset to defaults leaves the field as it is
    kKeptByUnsetReset = 1u << 1,    // the reset to unset leaves the field as it is
    kSteppedDefault = 1u << 2,      // entry i defaults to (i + 1) times the default value
    kReservedBytes = 1u << 3,       // never reset, copied or compared; kept in the byte image
    kFontIdSlots = 1u << 4,         // font ids: compared through the font table
    kDecorationValue = 1u << 5,     // the value of an upper line, underline, strike-through or border
    kLineBreakSwitch = 1u << 6,
    kParenOverlapSwitch = 1u << 7,
    kTabKindList = 1u << 8,
    kTabPositionList = 1u << 9,
    kNulEndedText = 1u << 10,     // UTF-16 units compared as a string up to the first NUL
    kPrintValueBlock = 1u << 11,  // the print-settings block: reset and compared by its library
    kHiddenAreaMargin = 1u << 12,  // the margin of a decoration area, ignored while it is hidden
    kTextStoreId = 1u << 13,       // names a text store: copied with the record, never compared
};

struct RecordField {
    uint16_t offset;  // byte offset in the record
    uint8_t width;    // bytes of one entry: 1, 2 or 4
    uint16_t count;   // entries
    uint32_t defaultValue;  // bit pattern of the entry, in the field's width
    uint32_t unsetValue;
    uint16_t traits;

    constexpr uint32_t Size() const { return uint32_t{width} * count; }
    constexpr uint32_t End() const { return offset + Size(); }
    constexpr bool Has(uint16_t trait) const { return (traits & trait) != 0; }
};

using RecordFieldList = std::span<const RecordField>;

namespace record_fields {

// Reached only when a table names a field at another offset than the one the record's
// declaration gives it: makes the table's constant initialisation fail to compile.
inline void FieldIsNotAtItsDeclaredOffset() {}

constexpr uint32_t WidthMask(std::size_t width) {
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
}

template <class Member>
constexpr RecordField MakeField(std::size_t actualOffset, std::size_t declaredOffset, int64_t defaultValue,
                                int64_t unsetValue, uint16_t traits = 0) {
    if (actualOffset != declaredOffset) FieldIsNotAtItsDeclaredOffset();
    using Entry = std::remove_all_extents_t<Member>;
    static_assert(sizeof(Entry) == 1 || sizeof(Entry) == 2 || sizeof(Entry) == 4);
    const uint32_t mask = WidthMask(sizeof(Entry));
    return RecordField{static_cast<uint16_t>(actualOffset), static_cast<uint8_t>(sizeof(Entry)),
                       static_cast<uint16_t>(sizeof(Member) / sizeof(Entry)),
                       static_cast<uint32_t>(defaultValue) & mask, static_cast<uint32_t>(unsetValue) & mask, traits};
}

// The tables of one record joined into one.
template <std::size_t... N>
constexpr auto JoinFields(const std::array<RecordField, N>&... parts) {
    std::array<RecordField, (N + ...)> joined{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + next), next += N), ...);
    return joined;
}

// A sub-record's table placed at an offset of the enclosing record.
template <std::size_t N>
constexpr std::array<RecordField, N> MovedFields(const std::array<RecordField, N>& fields, std::size_t base) {
    std::array<RecordField, N> moved = fields;
    for (RecordField& field : moved) field.offset = static_cast<uint16_t>(field.offset + base);
    return moved;
}

// True when the fields lie in ascending order inside a record of the given size without
// overlapping.
constexpr bool FieldsFitRecord(RecordFieldList fields, std::size_t recordSize) {
    uint32_t end = 0;
    for (const RecordField& field : fields) {
        if (field.offset < end || field.End() > recordSize) return false;
        end = field.End();
    }
    return true;
}

enum class ResetColumn { Defaults, Unset };

inline constexpr uint32_t kAllEntries = 0xFFFFFFFFu;

// The tab entries that comparisons of formats look at: the first TabCount, at most 32.
constexpr uint32_t TabEntriesCompared(uint8_t tabCount) { return tabCount < 32 ? tabCount : 32; }

// The entry's value as a bit pattern of its width.
uint32_t GetEntry(std::span<const uint8_t> record, const RecordField& field, uint32_t entry);
void SetEntry(std::span<uint8_t> record, const RecordField& field, uint32_t entry, uint32_t value);

// Writes the chosen column into every field that the column resets.
void Reset(std::span<uint8_t> record, RecordFieldList fields, ResetColumn column);
// Copies every field except reserved bytes and fields with a skipped trait.
void Copy(std::span<uint8_t> target, std::span<const uint8_t> source, RecordFieldList fields,
          uint16_t skippedTraits = 0);
// Compares every field except reserved bytes and fields with an ignored trait; of the tab
// lists only the first tabEntries entries.
bool Equal(std::span<const uint8_t> a, std::span<const uint8_t> b, RecordFieldList fields, uint16_t ignoredTraits,
           uint32_t tabEntries = kAllEntries);
// The record's fields from and to a little-endian byte image laid out like the record; Store
// writes the fields' bytes only.
void Load(std::span<uint8_t> record, std::span<const uint8_t> image, RecordFieldList fields);
void Store(std::span<const uint8_t> record, std::span<uint8_t> image, RecordFieldList fields);

template <class Record>
std::span<uint8_t, sizeof(Record)> BytesOf(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return std::span<uint8_t, sizeof(Record)>(reinterpret_cast<uint8_t*>(&record), sizeof(Record));
}

template <class Record>
std::span<const uint8_t, sizeof(Record)> BytesOf(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return std::span<const uint8_t, sizeof(Record)>(reinterpret_cast<const uint8_t*>(&record), sizeof(Record));
}

}  // namespace record_fields

}  // namespace vlk

// A table entry for a field of a record with a fixed layout: the field must lie at the given
// offset, which the compiler checks against the record's declaration.
#define VLK_RECORD_FIELD(Record, offset, member, ...)                                                     \
    ::vlk::record_fields::MakeField<decltype(Record::member)>(offsetof(Record, member), offset, __VA_ARGS__)
// A table entry for a field of a record whose memory layout is free.
#define VLK_RECORD_MEMBER(Record, member, ...)                                                           \
    ::vlk::record_fields::MakeField<decltype(Record::member)>(offsetof(Record, member), offsetof(Record, member), \
                                                              __VA_ARGS__)
