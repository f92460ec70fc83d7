#pragma once
// The character attribute record: 40 bytes of direct character formatting carried by every
// element of every text store. A field at its unset value carries no formatting of its own.
// Records are plain values, copied whole and compared byte for byte; the fields fill the 40
// bytes without gaps, so member-wise and byte-wise comparison agree.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vlk {

struct CTextAttrRecord {
    uint16_t StyleFormatId;  // character style (text-layout style id); 0xFFFF unset
    uint16_t CharSize;       // 0 unset
    uint16_t Font;           // document font id; 0xFFFF unset
    uint16_t RotateAngle;    // 0xFFFF unset
    uint8_t CharHRatio;      // percent; 0 unset
    uint8_t CharVRatio;      // percent; 0 unset
    int8_t SlantHAngle;      // -128 unset
    int8_t SlantVAngle;      // -128 unset
    uint8_t BoldEdge;        // 255 unset
    uint8_t OpenEdge;        // 255 unset
    uint8_t OpenPattern;     // 255 unset
    uint8_t Pattern;         // 0-100 shade percent, above 100 pattern + 100; 255 unset
    uint16_t LineKinds;      // 4-bit kinds: under, upper, strike-through, border (bits 0-15)
    uint16_t Shadow;         // 0xFFFF unset
    int16_t CharSpace;       // unit in Flags bits 8-9
    int16_t BaseShift;       // unit in Flags bits 12-13
    uint32_t CharColor;      // 0xFFFFFFFF unset
    uint32_t DecoColor;      // 0xFFFFFFFF unset
    uint32_t ShadowColor;    // 0xFFFFFFFF unset
    uint32_t Flags;          // switches and presence bits (below)

    static constexpr uint32_t kSize = 40;

    // Fields of Flags.
    static constexpr uint32_t kAdjustmentShift = 0;
    static constexpr uint32_t kReverseShift = 2;
    static constexpr uint32_t kUnderLinePresent = 1u << 4;
    static constexpr uint32_t kUpperLinePresent = 1u << 5;
    static constexpr uint32_t kStrikeThroughPresent = 1u << 6;
    static constexpr uint32_t kCharBorderPresent = 1u << 7;
    static constexpr uint32_t kCharSpaceUnitShift = 8;
    static constexpr uint32_t kBasePositionShift = 10;
    static constexpr uint32_t kBaseShiftUnitShift = 12;
    static constexpr uint32_t kAreaFlag240SwitchShift = 14;
    static constexpr uint32_t kMarkShift = 16;
    static constexpr uint32_t kJESpaceShift = 18;
    static constexpr uint32_t kProhibitDivideShift = 20;
    static constexpr uint32_t kClosenessShift = 22;
    static constexpr uint32_t kAsideDotShift = 24;
    static constexpr uint32_t kBoldShift = 26;
    static constexpr uint32_t kItalicShift = 28;
    static constexpr uint32_t kNotBlank = 1u << 31;

    // Bits of the change mask of DiffAndAdopt, one per field in record order.
    enum ChangeBit : uint32_t {
        kStyleFormatIdBit = 1u << 0,
        kCharSizeBit = 1u << 1,
        kFontBit = 1u << 2,
        kCharHRatioBit = 1u << 3,
        kCharVRatioBit = 1u << 4,
        kSlantHAngleBit = 1u << 5,
        kSlantVAngleBit = 1u << 6,
        kRotateAngleBit = 1u << 7,
        kBoldEdgeBit = 1u << 8,
        kOpenEdgeBit = 1u << 9,
        kOpenPatternBit = 1u << 10,
        kPatternBit = 1u << 11,
        kLineKindsBit = 1u << 12,
        kShadowBit = 1u << 13,
        kCharColorBit = 1u << 14,
        kDecoColorBit = 1u << 15,
        kShadowColorBit = 1u << 16,
        kCharSpaceBit = 1u << 17,
        kBaseShiftBit = 1u << 18,
        kFlagsBit = 1u << 19,
    };
    static constexpr uint32_t kFieldCount = 20;

    // The blank record: every field at its unset value.
    static const CTextAttrRecord& Blank();

    // Setters: each changes one field and sets NotBlank (SetMark only for marks 1-3).
    void SetAdjustment(bool on) { SetSwitch(kAdjustmentShift, on ? 2 : 1); }
    void SetReverse(bool on) { SetSwitch(kReverseShift, on ? 2 : 1); }
    void SetUnderLine(uint32_t kind) { SetLineKind(0, kUnderLinePresent, kind); }
    void SetUpperLine(uint32_t kind) { SetLineKind(4, kUpperLinePresent, kind); }
    void SetStrikeThrough(uint32_t kind) { SetLineKind(8, kStrikeThroughPresent, kind); }
    void SetCharBorder(uint32_t kind) { SetLineKind(12, kCharBorderPresent, kind); }
    void SetBasePosition(int32_t position) {
        SetSwitch(kBasePositionShift, position == 1 ? 2 : position == 2 ? 3 : 1);
    }
    void SetMark(int32_t mark);
    void SetProhibitDivide(bool on, bool second) { SetSwitch(kProhibitDivideShift, on ? (second ? 3 : 2) : 1); }
    void SetCloseness(bool on, bool second) { SetSwitch(kClosenessShift, on ? (second ? 3 : 2) : 1); }
    void SetAsideDot(int32_t kind) { SetSwitch(kAsideDotShift, kind == 1 ? 2 : kind == 2 ? 3 : 1); }
    void SetBold(bool on) { SetSwitch(kBoldShift, on ? 1 : 3); }
    void SetItalic(bool on) { SetSwitch(kItalicShift, on ? 1 : 3); }

    // The 2-bit field of Flags at a shift.
    uint32_t GetSwitch(uint32_t shift) const { return (Flags >> shift) & 3u; }

    // Converts unset values to and from the neutral form used inside attribute blocks.
    void ToNeutral();
    void FromNeutral();

    // Little-endian 40-byte image, as records travel through the undo journal.
    void WriteBytes(uint8_t* bytes) const;
    void ReadBytes(const uint8_t* bytes);

    // Byte for byte: records are compared for every element of long texts.
    friend bool operator==(const CTextAttrRecord& a, const CTextAttrRecord& b) {
        return std::memcmp(&a, &b, kSize) == 0;
    }

private:
    void SetSwitch(uint32_t shift, uint32_t value) {
        Flags = (Flags & ~(3u << shift)) | (value << shift) | kNotBlank;
    }
    void SetLineKind(uint32_t shift, uint32_t presentBit, uint32_t kind) {
        LineKinds = static_cast<uint16_t>((LineKinds & ~(0xFu << shift)) | ((kind & 0xFu) << shift));
        Flags |= presentBit | kNotBlank;
    }
};
static_assert(sizeof(CTextAttrRecord) == CTextAttrRecord::kSize);
static_assert(std::has_unique_object_representations_v<CTextAttrRecord>, "records compare byte for byte");

// True when the record is blank: at once when NotBlank is clear, else when every byte but
// the NotBlank bit equals the blank record.
bool IsBlankTextRecord(const CTextAttrRecord& record);
// Copies the blank record into n consecutive records.
void FillDefaultAttrs(CTextAttrRecord* records, int32_t n);
// Applies SetMark (mark) to n consecutive records.
void SetMarkRun(CTextAttrRecord* records, int32_t mark, int32_t n);
// Copies every field of `next` that differs from `running` into `running` and returns one
// ChangeBit per changed field; `first` selects how a Flags word of only NotBlank is treated.
[[nodiscard]] uint32_t DiffAndAdopt(CTextAttrRecord& running, CTextAttrRecord& next, bool first);
// Equal in every field but LineKinds, Shadow, CharSpace and BaseShift.
bool EqualForRuns(const CTextAttrRecord& a, const CTextAttrRecord& b);

// The tagged field encoding of the changed fields of a record (the saved text's form):
// the byte 254, one {tag, size, big-endian value} entry per bit of `mask` in ChangeBit order,
// then 255, 0. The writer needs WriteByte, WriteU16 and WriteU32 (big-endian).
namespace attr_tags {
constexpr uint8_t kRecordStart = 254;
constexpr uint8_t kRecordEnd = 255;
// Tag of field i (ChangeBit order) is i + 1; its width in bytes:
constexpr uint8_t kFieldWidth[CTextAttrRecord::kFieldCount] = {2, 2, 2, 1, 1, 1, 1, 2, 1, 1,
                                                               1, 1, 2, 2, 4, 4, 4, 2, 2, 4};
// The value of field i (ChangeBit order) widened to 32 bits, and its store back.
uint32_t GetField(const CTextAttrRecord& record, uint32_t field);
void SetField(CTextAttrRecord& record, uint32_t field, uint32_t value);
}  // namespace attr_tags

template <class Writer>
void WriteTaggedChanges(Writer& writer, const CTextAttrRecord& record, uint32_t mask) {
    writer.WriteByte(attr_tags::kRecordStart);
    for (uint32_t field = 0; field < CTextAttrRecord::kFieldCount; ++field) {
        if ((mask & (1u << field)) == 0) continue;
        const uint8_t width = attr_tags::kFieldWidth[field];
        writer.WriteByte(static_cast<uint8_t>(field + 1));
        writer.WriteByte(width);
        const uint32_t value = attr_tags::GetField(record, field);
        if (width == 1) {
            writer.WriteByte(static_cast<uint8_t>(value));
        } else if (width == 2) {
            writer.WriteU16(static_cast<uint16_t>(value));
        } else {
            writer.WriteU32(value);
        }
    }
    writer.WriteByte(attr_tags::kRecordEnd);
    writer.WriteByte(0);
}

// Reads one record's tagged fields (the reader is positioned after the 254) into `running`:
// a known tag reads its field's own width whatever its size byte says; tag 255 ends the
// record; an unknown tag is skipped by its size. The reader needs ReadByte, ReadU16 and
// ReadU32 (big-endian) and reports a short source itself (by raising its exception).
template <class Reader>
void ReadTaggedChanges(Reader& reader, CTextAttrRecord& running) {
    for (;;) {
        const uint8_t tag = reader.ReadByte();
        uint32_t size = reader.ReadByte();
        if (tag == attr_tags::kRecordEnd) return;
        if (tag >= 1 && tag <= CTextAttrRecord::kFieldCount) {
            const uint32_t field = tag - 1u;
            const uint8_t width = attr_tags::kFieldWidth[field];
            const uint32_t value = width == 1 ? reader.ReadByte() : width == 2 ? reader.ReadU16() : reader.ReadU32();
            attr_tags::SetField(running, field, value);
            continue;
        }
        for (; size >= 4; size -= 4) reader.ReadU32();
        for (; size >= 2; size -= 2) reader.ReadU16();
        for (; size >= 1; size -= 1) reader.ReadByte();
    }
}

}  // namespace vlk
