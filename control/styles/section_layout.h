#pragma once
// How one section of an encoded style record is laid out: its groups (presence bytes and flag
// pairs) and, per group, the record fields that travel in it with their wire widths and rules.
// The layouts are constant tables; section_codec applies them to any record whose fields lie at
// the places the table names.
//
// A place is a field of the record being encoded (RecordField: offset, width in memory, entry
// count), relative to the start of that record.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "control/styles/record_field_table.h"

namespace vlk::attr_codec {

// The place of a member of a record, for the section tables.
#define VLK_SECTION_PLACE(Record, member) VLK_RECORD_MEMBER(Record, member, 0, 0)

enum class WireRule : uint8_t {
    // Fields behind a presence bit.
    kCompared,         // written when it differs from the reference; all entries when any differs
    kSetUnless255,     // written when not 255; a clear bit makes it 255
    kTypeWithValue,    // a type byte, then `other` in `width` bytes, written when the type is not
                       // 255; a clear bit makes the type 255
    kUnsetAsFFFF,      // 0x7FFFFFFF travels as 0xFFFF and back
    kMirrored,         // the decoded value is stored into `other` as well
    kLowBitOnly,       // the decoder keeps bit 0
    kPattern,          // 4 bytes on the wire for old record variants; mode 5 writes 0..100 as 0
    kBaseShiftTenths,  // variant 1: a value read while `other` (the mode) is 0 becomes (v + 5) / 10
    kPackedFlags,      // one byte, bit k = packed field k is non-zero; decoded as 0 or 1 each
    // Bits of flag pairs: mask bit k when the flag is set, value bit k when it is non-zero.
    kFlag,                  // set when not 255; a clear mask bit stores 255 (into `other` when given)
    kFlagKeep,              // set when not 255; a clear mask bit keeps the reference value
    kFlagAgainstReference,  // set when it differs from the reference; a clear bit keeps it
    kFlagAlways,            // always set
    kFlagEncodeOnly,        // written, never decoded
};

enum class Widening : uint8_t { kUnsigned, kSigned };

struct WireField {
    RecordField place{};
    uint8_t width = 0;  // wire bytes of one entry (of `other` for kTypeWithValue)
    WireRule rule = WireRule::kCompared;
    Widening widening = Widening::kUnsigned;  // of a value narrower on the wire than in memory
    RecordField other{};
    std::span<const RecordField> packed{};
};

enum class GroupKind : uint8_t { kPresenceByte, kFlagPair };

struct SectionGroup {
    GroupKind kind = GroupKind::kPresenceByte;
    uint8_t count = 0;
    std::array<WireField, 8> fields{};  // bit k is fields[k]
};

struct SectionLayout {
    uint8_t groupCount = 0;
    std::array<SectionGroup, 6> groups{};
};

// What a section holds besides (or instead of) its field groups.
enum class SectionForm : uint8_t {
    kFields,          // the groups only
    kTabPositions,    // counted list: `list` entries, `count` of them while `mode` is set
    kTabKinds,        // counted list of bytes, the same condition
    kForbiddenText,   // a NUL-ended UTF-16 string in groups of eight units
    kFieldsThenList,  // the groups, then `count` entries of `list`, without a presence bit
};

// One section kind: its form, its field groups and the places of its list.
struct SectionShape {
    SectionForm form = SectionForm::kFields;
    const SectionLayout* fields = nullptr;
    RecordField list{};
    RecordField count{};
    RecordField mode{};
    uint8_t entryWidth = 0;      // wire bytes of one list entry
    bool alwaysWritten = false;  // written even when nothing in it differs
};

namespace layout_build {

constexpr WireField Wire(RecordField place, uint8_t width, Widening widening = Widening::kUnsigned) {
    return WireField{place, width, WireRule::kCompared, widening, {}, {}};
}

constexpr WireField Special(RecordField place, uint8_t width, WireRule rule, RecordField other = {},
                            Widening widening = Widening::kUnsigned) {
    return WireField{place, width, rule, widening, other, {}};
}

constexpr WireField Packed(std::span<const RecordField> fields) {
    return WireField{fields.front(), 1, WireRule::kPackedFlags, Widening::kUnsigned, {}, fields};
}

constexpr WireField Flag(RecordField place, WireRule rule = WireRule::kFlag, RecordField other = {}) {
    return WireField{place, 0, rule, Widening::kUnsigned, other, {}};
}

constexpr SectionGroup Group(GroupKind kind, std::initializer_list<WireField> fields) {
    SectionGroup group{kind, static_cast<uint8_t>(fields.size()), {}};
    std::size_t bit = 0;
    for (const WireField& field : fields) group.fields[bit++] = field;
    return group;
}

constexpr SectionGroup Presence(std::initializer_list<WireField> fields) {
    return Group(GroupKind::kPresenceByte, fields);
}

constexpr SectionGroup FlagPair(std::initializer_list<WireField> flags) { return Group(GroupKind::kFlagPair, flags); }

constexpr SectionLayout Layout(std::initializer_list<SectionGroup> groups) {
    SectionLayout layout{static_cast<uint8_t>(groups.size()), {}};
    std::size_t index = 0;
    for (const SectionGroup& group : groups) layout.groups[index++] = group;
    return layout;
}

}  // namespace layout_build

}  // namespace vlk::attr_codec
