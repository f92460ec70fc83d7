/*
 * Turns a text format into a tagged big-endian block and back. Both directions go through a
 * little-endian image of the record, and one set of group tables tells the writer and the reader
 * which image places belong to an item. A block is a head with tag and body length, then items
 * with their own tag and length, then an empty end item. Values equal to those of a reset record
 * are left out when writing, and reading starts from the image of such a record, which supplies
 * them again. Undo takes the image itself, without the block.
 */
#include "control/frames/box_layout_block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// The text format as one 384-byte image, addressed by the places the items name: the frame's
// own values first, the area format from place 32.
constexpr size_t kAreaPlace = 32;
using Image = BoxLayoutRecordImage;

// How a field lies in the image and on disk.
enum class Width : uint8_t {
    kByte,         // 1 and 1
    kU16,          // 2 and 2
    // The value -5 goes out as 0xFFFB and comes back as -5; kLow16 would bring the same two bytes
    // back as 65531.
    kLow16Signed,  // 4 in the image, its low 16 bits on disk, read back sign-extended
    kLow16,        // 4 in the image, its low 16 bits on disk, read back zero-extended
    kWhole32,      // 4 and 4
    kPattern,      // the u16 at 328: 4 bytes on disk in the oldest blocks, and in the older
                   // format a value of 100 or less is written as 0
};

// The place is a byte offset in the image, not in the block.
struct Field {
    uint16_t place;
    Width width;
};

// One flag byte announces the fields of a group, so it cannot hold more than eight.
constexpr size_t kGroupMax = 8;

// A value group (flag byte, then the values of its set bits) or a bit group (flag byte and
// value byte).
struct Group {
    bool bits = false;
    std::array<Field, kGroupMax> fields{};
    size_t count = 0;
    uint8_t readMask = 0xFF;  // bits of a bit group that the reader stores
};

constexpr uint16_t kItem6001 = 0x6001;
constexpr uint16_t kItem6002 = 0x6002;
constexpr uint16_t kItem6003 = 0x6003;
constexpr uint16_t kItem6004 = 0x6004;
constexpr uint16_t kItem6005 = 0x6005;
constexpr uint16_t kItem6006 = 0x6006;
constexpr uint16_t kItem6007 = 0x6007;
constexpr uint16_t kItem6008 = 0x6008;
constexpr uint16_t kItem6009 = 0x6009;
constexpr uint16_t kItem600A = 0x600A;
constexpr uint16_t kEndTag = 0xFFFF;

constexpr uint16_t kTabKindsPlace = 78;
constexpr uint16_t kTabCountPlace = 110;
constexpr uint16_t kTabModePlace = 111;
constexpr uint16_t kTabPositionsPlace = 112;
// The arrays fill their room exactly: kinds run from 78 to 109, just before the count at 110, and
// positions from 112 to 239, just before the value at 240. A larger limit would overwrite those.
constexpr size_t kTabMax = 32;
constexpr uint16_t kWordwrapPlace = 364;
constexpr uint16_t kLineBreakPlace = 361;
constexpr uint16_t kKeptBitPlace = 375;
constexpr uint16_t kPatternPlace = 328;
constexpr uint16_t kPatternOlderFloor = 100;

// A field's position in the list is its bit number in the flag byte and its order on disk, so
// reordering or inserting fields changes the file format. At most kGroupMax fields may be given,
// as the count is not checked.
constexpr Group Values(std::initializer_list<Field> fields) {
    Group group;
    for (const Field& field : fields) group.fields[group.count++] = field;
    return group;
}

// As in Values, the order of the places fixes the bit numbers.
constexpr Group Bits(std::initializer_list<uint16_t> places, uint8_t readMask = 0xFF) {
    Group group;
    group.bits = true;
    group.readMask = readMask;
    for (const uint16_t place : places) group.fields[group.count++] = {place, Width::kByte};
    return group;
}

constexpr Width B = Width::kByte;
constexpr Width U = Width::kU16;
constexpr Width S16 = Width::kLow16Signed;
constexpr Width U16 = Width::kLow16;
constexpr Width W32 = Width::kWhole32;

// The three value groups of item 0x6001 (wide = false) or 0x6009 (wide = true).
std::array<Group, 3> AreaHeadGroups(bool wide) {
    // Only the four margins and the value at 244 differ between the two items. A 70000 at 244
    // comes back as 4464 (70000 - 65536) from the narrow item, and whole from the wide one.
    const Width margin = wide ? W32 : S16;
    return {Values({{32, B}, {36, S16}, {40, B}, {44, S16}, {41, B}, {48, S16}, {52, B}, {54, U}}),
            Values({{56, B}, {68, margin}, {72, margin}, {60, margin}, {64, margin}, {76, B}, {363, B}, {110, B}}),
            Values({{111, B}, {240, B}, {244, wide ? W32 : U16}})};
}

// The tables are built once and live on, so the returned reference stays good. The list items
// 0x6002, 0x6003 and 0x600A have no groups and must be handled before asking here.
const std::vector<Group>& GroupsOf(uint16_t tag) {
    static const std::vector<Group> k6008 = {Values({{0, B}, {1, B}, {2, B}, {3, B}, {4, B}})};
    static const std::vector<Group> k6006 = {Values({{5, B}, {6, B}, {8, U16}, {12, U16}, {16, U16}, {20, U16}})};
    static const std::vector<Group> k6007 = {Values({{28, B}, {30, U}})};
    static const std::vector<Group> k6001 = [] {
        const auto groups = AreaHeadGroups(false);
        return std::vector<Group>(groups.begin(), groups.end());
    }();
    static const std::vector<Group> k6009 = [] {
        const auto groups = AreaHeadGroups(true);
        return std::vector<Group>(groups.begin(), groups.end());
    }();
    static const std::vector<Group> k6004 = {
        Bits({272, 304}),
        Values({{248, W32}, {252, U}, {254, U}, {256, U}, {258, U}, {261, B}, {262, U}, {260, B}}),
        Values({{264, B}, {268, S16}, {274, U}, {276, U}, {278, U}, {280, U}, {284, U16}, {288, U16}}),
        Values({{292, W32}, {296, U}, {298, U}, {300, W32}, {344, W32}, {305, B}, {308, U16}, {312, B}}),
        Values({{316, U16}, {320, B}, {324, U16}, {336, B}, {340, U16}, {kPatternPlace, Width::kPattern}, {332, W32},
                {348, W32}}),
    };
    // The first bit group is written from bytes 363, 364 and 378; the reader takes only 378 from
    // it, since 363 and 364 travel whole in other items.
    static const std::vector<Group> k6005 = {
        Bits({363, kWordwrapPlace, 378}, 0b100),
        Bits({362, 360, 372, 373, 374}),
        Bits({kKeptBitPlace, 376}),
        Values({{356, U16}, {352, U16}, {368, U16}, {kWordwrapPlace, B}, {377, B}, {383, B}, {382, B}, {379, B}}),
        Values({{380, B}, {381, B}}),
    };
    static const std::vector<Group> kNone;
    switch (tag) {
        case kItem6001: return k6001;
        case kItem6004: return k6004;
        case kItem6005: return k6005;
        case kItem6006: return k6006;
        case kItem6007: return k6007;
        case kItem6008: return k6008;
        case kItem6009: return k6009;
        default: return kNone;
    }
}

// The size in the image, used for comparing; kPattern is 2 here even where a block holds 4 bytes
// for it.
size_t ImageSize(Width width) {
    switch (width) {
        case Width::kByte: return 1;
        case Width::kU16:
        case Width::kPattern: return 2;
        default: return 4;
    }
}

Image ToImage(const CFrameTextFormat& record) {
    // Starts zeroed because some bytes, such as 7, 24 to 27 and 29, belong to no field and should
    // be the same in every image.
    Image image{};
    const uint8_t head[] = {record.DisplayUnit0, record.MarginUnit, record.CharSizeUnit, record.DisplayUnit3,
                            record.InterCharUnit, record.TextFlow,  record.AsideDot};
    std::copy(std::begin(head), std::end(head), image.begin());
    for (size_t i = 0; i < 4; ++i) plat::StoreLittle(image.data() + 8 + 4 * i, record.FrameValues[i]);
    image[28] = record.AutoExpand;
    plat::StoreLittle(image.data() + 30, record.LineCount);
    [[maybe_unused]] const bool written = record.Format.WriteTo(std::span(image).subspan(kAreaPlace));
    return image;
}

void FromImage(const Image& image, CFrameTextFormat& record) {
    // The pointers must stand in the same order as the head bytes in ToImage, as the index is the
    // image place.
    uint8_t* head[] = {&record.DisplayUnit0, &record.MarginUnit, &record.CharSizeUnit, &record.DisplayUnit3,
                       &record.InterCharUnit, &record.TextFlow,  &record.AsideDot};
    for (size_t i = 0; i < std::size(head); ++i) *head[i] = image[i];
    for (size_t i = 0; i < 4; ++i) record.FrameValues[i] = plat::LoadLittle<int32_t>(image.data() + 8 + 4 * i);
    record.AutoExpand = image[28];
    record.LineCount = plat::LoadLittle<uint16_t>(image.data() + 30);
    [[maybe_unused]] const bool read = record.Format.ReadFrom(std::span(image).subspan(kAreaPlace));
}

// The baseline for both directions: Differs leaves out what equals it, and ReadBoxLayoutBlock
// starts from it. Changing the reset values therefore changes what existing blocks mean, since the
// values they left out would come back as the new defaults.
const Image& UnsetImage() {
    static const Image image = [] {
        CFrameTextFormat record{};
        ResetBoxTextLayoutStyle(record);
        return ToImage(record);
    }();
    return image;
}

bool Differs(const Image& image, const Field& field) {
    return std::memcmp(image.data() + field.place, UnsetImage().data() + field.place, ImageSize(field.width)) != 0;
}

// ---- Writing ----

void WriteValue(plat::BigEndianAppender& out, const Image& image, const Field& field, BoxLayoutFormat format) {
    const uint8_t* at = image.data() + field.place;
    switch (field.width) {
        case Width::kByte: out.Append(*at); break;
        case Width::kU16: out.Append(plat::LoadLittle<uint16_t>(at)); break;
        case Width::kPattern: {
            const uint16_t value = plat::LoadLittle<uint16_t>(at);
            // In the older format 100 is written as 0 and 101 stays 101. The flag was decided on
            // the unchanged value, so the 0 is still written as an announced value.
            const bool dropped = format == BoxLayoutFormat::kOlder && value <= kPatternOlderFloor;
            out.Append(static_cast<uint16_t>(dropped ? 0 : value));
            break;
        }
        case Width::kLow16Signed:
        case Width::kLow16: out.Append(static_cast<uint16_t>(plat::LoadLittle<uint32_t>(at))); break;
        case Width::kWhole32: out.Append(plat::LoadLittle<uint32_t>(at)); break;
    }
}

// Appends the group; answers whether any of its flag bits is set.
bool WriteGroup(std::vector<uint8_t>& body, const Image& image, const Group& group, BoxLayoutFormat format) {
    uint8_t flags = 0;
    uint8_t values = 0;
    for (size_t i = 0; i < group.count; ++i) {
        const Field& field = group.fields[i];
        if (group.bits) {
            // In a bit group 0xFF stands for "not set" and leaves the flag clear; 0 and other
            // values are set, and all but 0 count as 1.
            if (image[field.place] != 0xFF) flags |= static_cast<uint8_t>(1u << i);
            if (image[field.place] != 0) values |= static_cast<uint8_t>(1u << i);
        } else if (Differs(image, field)) {
            flags |= static_cast<uint8_t>(1u << i);
        }
    }
    plat::BigEndianAppender out(body);
    // Written even when it is 0: groups carry no tag, so the reader finds the next one only by its
    // position.
    out.Append(flags);
    if (group.bits) {
        // The mask drops the value bits of unset fields. Bytes 1, 0 and 0xFF give flags 0b011 and
        // values 0b101, and 0b001 is written.
        out.Append(static_cast<uint8_t>(values & flags));
        return flags != 0;
    }
    for (size_t i = 0; i < group.count; ++i) {
        if (flags & (1u << i)) WriteValue(out, image, group.fields[i], format);
    }
    return flags != 0;
}

// The count of list entries to write: none unless the list is in use.
size_t ListCount(const Image& image) {
    // A mode of 0xFF means that the list is not set, whatever the count says.
    if (image[kTabModePlace] == 0xFF) return 0;
    // The count byte can hold up to 255, so it is held to the 32 entries that the image has room
    // for.
    return std::min<size_t>(image[kTabCountPlace], kTabMax);
}

// No count is written here; the item's length implies it, and the count byte itself travels in the
// area head item. Three entries take 3 bytes as kinds, 6 as narrow positions and 12 as wide ones.
void WriteListBody(std::vector<uint8_t>& body, const Image& image, uint16_t tag) {
    plat::BigEndianAppender out(body);
    for (size_t i = 0; i < ListCount(image); ++i) {
        if (tag == kItem6003) {
            out.Append(image[kTabKindsPlace + i]);
            continue;
        }
        const auto value = plat::LoadLittle<uint32_t>(image.data() + kTabPositionsPlace + 4 * i);
        if (tag == kItem600A) {
            out.Append(value);
        } else {
            out.Append(static_cast<uint16_t>(value));
        }
    }
}

void WriteItem(std::vector<uint8_t>& body, const Image& image, uint16_t tag, BoxLayoutFormat format) {
    std::vector<uint8_t> item;
    bool any = false;
    if (tag == kItem6002 || tag == kItem600A || tag == kItem6003) {
        WriteListBody(item, image, tag);
        any = !item.empty();
    } else {
        // WriteGroup stands before the || so that it runs for every group. The other way round,
        // the first group with a flag would keep the rest from being written.
        for (const Group& group : GroupsOf(tag)) any = WriteGroup(item, image, group, format) || any;
    }
    // An item that announces nothing is left out, and the reader then keeps the unset image's
    // values for its fields.
    if (!any) return;
    plat::BigEndianAppender out(body);
    out.Append(tag);
    // Fits 16 bits easily: the longest list is 32 * 4 = 128 bytes.
    out.Append(static_cast<uint16_t>(item.size()));
    out.AppendBytes(item);
}

// ---- Reading ----

enum class DecoderLevel { kOldest, kCurrent };

// A value may reach the image before a short read is noticed; this does no harm, because the
// caller drops the image on false.
[[nodiscard]] bool ReadValue(plat::BigEndianReader& in, Image& image, const Field& field, DecoderLevel level) {
    uint8_t* at = image.data() + field.place;
    switch (field.width) {
        case Width::kByte: *at = in.U8(); break;
        case Width::kU16: plat::StoreLittle(at, in.U16()); break;
        case Width::kPattern:
            plat::StoreLittle(at, level == DecoderLevel::kOldest ? static_cast<uint16_t>(in.U32()) : in.U16());
            break;
        case Width::kLow16Signed: plat::StoreLittle(at, static_cast<int32_t>(in.I16())); break;
        case Width::kLow16: plat::StoreLittle(at, static_cast<uint32_t>(in.U16())); break;
        case Width::kWhole32: plat::StoreLittle(at, in.U32()); break;
    }
    return in.Ok();
}

[[nodiscard]] bool ReadGroup(plat::BigEndianReader& in, Image& image, const Group& group, DecoderLevel level) {
    const uint8_t flags = in.U8();
    if (group.bits) {
        const uint8_t values = in.U8();
        if (!in.Ok()) return false;
        for (size_t i = 0; i < group.count; ++i) {
            // Bits outside the mask are skipped whole, so neither their value nor the 0xFF for
            // "not set" overwrites a place that another group fills.
            if (!(group.readMask & (1u << i))) continue;
            const uint16_t place = group.fields[i].place;
            if (flags & (1u << i)) {
                image[place] = (values >> i) & 1u;
            } else if (place != kKeptBitPlace) {
                image[place] = 0xFF;
            }
        }
        return true;
    }
    for (size_t i = 0; i < group.count; ++i) {
        if (!(flags & (1u << i))) continue;
        const Field& field = group.fields[i];
        if (!ReadValue(in, image, field, level)) return false;
        // Place 361 is in no group and is therefore never written to a block; on reading, this is
        // the one step that fills it.
        if (field.place == kWordwrapPlace) image[kLineBreakPlace] = image[field.place];  // one value for both
    }
    // Also catches an item that ends before this group's flag byte, where no value was read that
    // could have failed.
    return in.Ok();
}

void ReadListBody(std::span<const uint8_t> item, Image& image, uint16_t tag) {
    plat::BigEndianReader in(item);
    // The item's length, not the count byte, decides how many entries are read. A 7-byte item
    // 0x6002 gives three positions and its odd last byte is ignored; entries past the 32nd are
    // ignored too.
    for (size_t i = 0; i < kTabMax; ++i) {
        if (tag == kItem6003) {
            if (in.Remaining() < 1) return;
            image[kTabKindsPlace + i] = in.U8();
        } else if (tag == kItem600A) {
            if (in.Remaining() < 4) return;
            plat::StoreLittle(image.data() + kTabPositionsPlace + 4 * i, in.U32());
        } else {
            if (in.Remaining() < 2) return;
            plat::StoreLittle(image.data() + kTabPositionsPlace + 4 * i, static_cast<uint32_t>(in.U16()));
        }
    }
}

// Decodes one item of 0x6001-0x600A; false when a value it announces lies beyond the item.
[[nodiscard]] bool DecodeItem(std::span<const uint8_t> item, Image& image, uint16_t tag, DecoderLevel level) {
    if (tag == kItem6002 || tag == kItem600A || tag == kItem6003) {
        ReadListBody(item, image, tag);
        return true;
    }
    // The groups must be read in table order, each starting where the last one ended. Bytes left
    // after the last group are not an error.
    plat::BigEndianReader in(item);
    for (const Group& group : GroupsOf(tag)) {
        if (!ReadGroup(in, image, group, level)) return false;
    }
    return true;
}

bool IsKnownItem(uint16_t tag) {
    // Works as a range because the item tags are consecutive.
    return tag >= kItem6001 && tag <= kItem600A;
}

// Walks the items of a body; false unless every item lies within the body, every known item
// decodes and the walk ends on an empty end item at the body's end.
[[nodiscard]] bool DecodeItems(std::span<const uint8_t> body, Image& image, DecoderLevel level) {
    plat::BigEndianReader in(body);
    while (in.Remaining() > 0) {
        const uint16_t tag = in.U16();
        const uint16_t length = in.U16();
        if (!in.Ok()) return false;
        // The end item must be empty and the last thing in the body; bytes after it make the block
        // invalid.
        if (tag == kEndTag) return length == 0 && in.Remaining() == 0;
        if (length > in.Remaining()) return false;
        // The reader's position is the body size less what remains: in a 20-byte body, after the
        // first 4-byte item head, 20 - 16 = 4.
        const auto item = body.subspan(body.size() - in.Remaining(), length);
        // An unknown tag is no error: the item is stepped over by its length.
        if (IsKnownItem(tag) && !DecodeItem(item, image, tag, level)) return false;
        if (!in.Skip(length)) return false;
    }
    return false;  // no end item
}

}  // namespace

void ResetBoxTextLayoutStyle(CFrameTextFormat& record) {
    ResetFrameTextFormat(record);
}

bool EncodeBoxLayoutBlock(const CFrameTextFormat& record, BoxLayoutFormat format, std::vector<uint8_t>& out) {
    const Image image = ToImage(record);
    const bool current = format == BoxLayoutFormat::kCurrent;
    std::vector<uint8_t> body;
    // The formats differ in the tags of the area head and the positions, wide or narrow, and in
    // how kPattern is written. The reader goes by each item's tag, so it needs no such choice.
    for (const uint16_t tag : {kItem6006, current ? kItem6009 : kItem6001, current ? kItem600A : kItem6002, kItem6003,
                               kItem6004, kItem6005, kItem6007, kItem6008}) {
        WriteItem(body, image, tag, format);
    }
    plat::BigEndianAppender items(body);
    items.Append(kEndTag);
    items.Append(uint16_t{0});
    // Tested before out is touched, so a refused record leaves it unchanged. On success the block
    // is appended to whatever out already holds.
    if (body.size() > kBoxLayoutMaxBody) return false;
    plat::BigEndianAppender head(out);
    head.Append(current ? kBoxLayoutTagCurrent : kBoxLayoutTagOlder);
    head.Append(static_cast<uint32_t>(body.size()));
    head.AppendBytes(body);
    return true;
}

// Answers the bytes the block takes, head included, or 0 when it is refused; bytes after the block
// are left to the caller.
size_t ReadBoxLayoutBlock(std::span<const uint8_t> bytes, CFrameTextFormat& record) {
    plat::BigEndianReader in(bytes);
    const uint16_t tag = in.U16();
    const uint32_t length = in.U32();
    // The length must be checked before the subspan below, which would otherwise reach past the
    // given bytes.
    if (!in.Ok() || length > kBoxLayoutMaxBody || length > in.Remaining()) return 0;
    DecoderLevel level;
    if (tag == kBoxLayoutTagOldest) {
        level = DecoderLevel::kOldest;
    } else if (tag == kBoxLayoutTagOlder || tag == kBoxLayoutTagCurrent) {
        level = DecoderLevel::kCurrent;
    } else {
        return 0;
    }
    // Decoded into a copy and handed to the record only at the end, so a refused block leaves the
    // record as it was.
    Image image = UnsetImage();
    if (!DecodeItems(bytes.subspan(kBoxLayoutHeadSize, length), image, level)) return 0;
    FromImage(image, record);
    return kBoxLayoutHeadSize + length;
}

// The image keeps 4 bytes for fields that block items cut to their low 16 bits, so an undo step
// does not narrow them.
BoxLayoutRecordImage ToBoxLayoutImage(const CFrameTextFormat& record) { return ToImage(record); }

void FromBoxLayoutImage(const BoxLayoutRecordImage& image, CFrameTextFormat& record) { FromImage(image, record); }

}  // namespace vlk
