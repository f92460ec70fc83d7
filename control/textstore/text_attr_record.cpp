/*
 * Sets, compares, converts and serialises the 40-byte character formatting records. Work that must
 * go field by field, such as building a change mask, goes through GetField and SetField, which
 * number the fields as ChangeBit does and pass each value as 32 unsigned bits. That numbering
 * differs from the order of the fields in memory, so the byte image has an order table of its own.
 * Blankness is judged against one constant record, with the NotBlank bit of Flags as the quick
 * answer.
 */
#include "control/textstore/text_attr_record.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The initialisers are positional and must follow the declaration order of the struct. CharSpace,
// BaseShift, LineKinds and Flags are 0 here.
constexpr CTextAttrRecord kBlankRecord = {
    0xFFFF, 0, 0xFFFF, 0xFFFF, 0, 0, -128, -128, 255, 255, 255, 255,
    0,      0xFFFF, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0,
};

constexpr uint32_t kMarkField = 3u << CTextAttrRecord::kMarkShift;
// A Flags word that claims formatting while no switch or presence bit is set; DiffAndAdopt treats
// it specially.
constexpr uint32_t kOnlyNotBlank = CTextAttrRecord::kNotBlank;

template <class T>
void SetIf(T& field, T from, T to) {
    if (field == from) field = to;
}

// Fields (ChangeBit numbers) in the order of their offsets in the record.
constexpr uint32_t kFieldsInMemoryOrder[CTextAttrRecord::kFieldCount] = {0,  1,  2,  7,  3,  4,  5,  6,  8,  9,
                                                                         10, 11, 12, 13, 17, 18, 14, 15, 16, 19};

}  // namespace

const CTextAttrRecord& CTextAttrRecord::Blank() {
    return kBlankRecord;
}

// A mark outside 1-3 only clears the field and leaves NotBlank as it was. Mark 2 on zero Flags
// gives 0x80020000.
void CTextAttrRecord::SetMark(int32_t mark) {
    Flags &= ~kMarkField;
    if (mark >= 1 && mark <= 3) Flags |= (static_cast<uint32_t>(mark) << kMarkShift) | kNotBlank;
}

// The ratios, LineKinds, CharSpace, BaseShift and Flags are left out because their unset value is
// already 0. The step loses information: a slant of 0 and an unset slant are both 0 afterwards.
void CTextAttrRecord::ToNeutral() {
    SetIf<uint16_t>(StyleFormatId, 0xFFFF, 1);
    SetIf<uint16_t>(CharSize, 0, 1);
    SetIf<uint16_t>(Font, 0xFFFF, 1);
    SetIf<uint16_t>(RotateAngle, 0xFFFF, 1);
    SetIf<int8_t>(SlantHAngle, -128, 0);
    SetIf<int8_t>(SlantVAngle, -128, 0);
    for (uint8_t* field : {&BoldEdge, &OpenEdge, &OpenPattern, &Pattern}) SetIf<uint8_t>(*field, 255, 0);
    SetIf<uint16_t>(Shadow, 0xFFFF, 0);
    for (uint32_t* color : {&CharColor, &DecoColor, &ShadowColor}) SetIf<uint32_t>(*color, 0xFFFFFFFF, 0);
}

void CTextAttrRecord::FromNeutral() {
    for (uint16_t* id : {&StyleFormatId, &Font, &RotateAngle}) {
        // 0 counts as unset here as well as 1, so an id of 0 comes back from a round trip as
        // 0xFFFF.
        if (*id <= 1) *id = 0xFFFF;
    }
    SetIf<uint16_t>(CharSize, 1, 0);
    SetIf<int8_t>(SlantHAngle, 0, -128);
    SetIf<int8_t>(SlantVAngle, 0, -128);
    for (uint8_t* field : {&BoldEdge, &OpenEdge, &OpenPattern, &Pattern}) SetIf<uint8_t>(*field, 0, 255);
    SetIf<uint16_t>(Shadow, 0, 0xFFFF);
    for (uint32_t* color : {&CharColor, &DecoColor, &ShadowColor}) SetIf<uint32_t>(*color, 0, 0xFFFFFFFF);
}

// The fields lie in image order without gaps: on a little-endian host the image is the
// record's own bytes.
void CTextAttrRecord::WriteBytes(uint8_t* bytes) const {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, this, kSize);
    } else {
        // RotateAngle is field 7 but lies at offset 6, right after Font, so walking by field
        // number would misplace its bytes.
        for (const uint32_t field : kFieldsInMemoryOrder) {
            const uint32_t width = attr_tags::kFieldWidth[field];
            plat::StoreUnsigned<plat::ByteOrder::kLittle>(bytes, attr_tags::GetField(*this, field), width);
            bytes += width;
        }
    }
}

void CTextAttrRecord::ReadBytes(const uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(this, bytes, kSize);
    } else {
        // Must keep the order and widths of WriteBytes. The widths add up to 40, so both branches
        // consume the same bytes.
        for (const uint32_t field : kFieldsInMemoryOrder) {
            const uint32_t width = attr_tags::kFieldWidth[field];
            attr_tags::SetField(*this, field, plat::LoadUnsigned<plat::ByteOrder::kLittle>(bytes, width));
            bytes += width;
        }
    }
}

bool IsBlankTextRecord(const CTextAttrRecord& record) {
    // The setters raise NotBlank, so a clear bit settles the answer without a look at the other
    // fields.
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0) return true;
    CTextAttrRecord masked = record;
    // The blank record has Flags 0, so the bit has to go before the comparison; a record with
    // Flags 0x80000000 and all else unset is blank.
    masked.Flags &= ~CTextAttrRecord::kNotBlank;
    return masked == CTextAttrRecord::Blank();
}

void FillDefaultAttrs(CTextAttrRecord* records, int32_t n) {
    for (int32_t i = 0; i < n; ++i) records[i] = CTextAttrRecord::Blank();
}

void SetMarkRun(CTextAttrRecord* records, int32_t mark, int32_t n) {
    for (int32_t i = 0; i < n; ++i) records[i].SetMark(mark);
}

// Both records can change: running takes over the values of next, and next.Flags may be normalised
// first. Flags is handled last because its treatment depends on whether another field differed.
uint32_t DiffAndAdopt(CTextAttrRecord& running, CTextAttrRecord& next, bool first) {
    constexpr uint32_t flagsField = CTextAttrRecord::kFieldCount - 1;
    uint32_t mask = 0;
    for (uint32_t field = 0; field < flagsField; ++field) {
        const uint32_t value = attr_tags::GetField(next, field);
        if (attr_tags::GetField(running, field) == value) continue;
        attr_tags::SetField(running, field, value);
        mask |= 1u << field;
    }
    if (next.Flags == kOnlyNotBlank) {
        // Returns before the Flags comparison, so running.Flags keeps its value even where it
        // differs from the cleared word.
        if (first && mask == 0) {
            next.Flags = 0;
            return 0;
        }
        // NotBlank survives only if next still carries formatting. Example: running has CharSize
        // 200 and Flags 0x80000000, next is blank but for NotBlank; next.Flags becomes 0 and the
        // mask is 0x80002, CharSize and Flags.
        if (!first && mask != 0) {
            next.Flags = 0;
            if (!(next == CTextAttrRecord::Blank())) next.Flags = kOnlyNotBlank;
        }
    }
    if (running.Flags != next.Flags) {
        running.Flags = next.Flags;
        mask |= CTextAttrRecord::kFlagsBit;
    }
    return mask;
}

// Flags is compared whole, so the units of CharSpace and BaseShift and the line presence bits
// still count. Two records with under line kinds 1 and 2, both marked present, are equal here.
bool EqualForRuns(const CTextAttrRecord& a, const CTextAttrRecord& b) {
    constexpr uint32_t ignored = CTextAttrRecord::kLineKindsBit | CTextAttrRecord::kShadowBit |
                                 CTextAttrRecord::kCharSpaceBit | CTextAttrRecord::kBaseShiftBit;
    for (uint32_t field = 0; field < CTextAttrRecord::kFieldCount; ++field) {
        if ((ignored & (1u << field)) != 0) continue;
        if (attr_tags::GetField(a, field) != attr_tags::GetField(b, field)) return false;
    }
    return true;
}

namespace attr_tags {

// The signed fields pass through the unsigned type of their own width, so no sign bits spread: a
// slant of -128 gives 0x80. Any number from 19 up yields Flags.
uint32_t GetField(const CTextAttrRecord& r, uint32_t field) {
    switch (field) {
        case 0: return r.StyleFormatId;
        case 1: return r.CharSize;
        case 2: return r.Font;
        case 3: return r.CharHRatio;
        case 4: return r.CharVRatio;
        case 5: return static_cast<uint8_t>(r.SlantHAngle);
        case 6: return static_cast<uint8_t>(r.SlantVAngle);
        case 7: return r.RotateAngle;
        case 8: return r.BoldEdge;
        case 9: return r.OpenEdge;
        case 10: return r.OpenPattern;
        case 11: return r.Pattern;
        case 12: return r.LineKinds;
        case 13: return r.Shadow;
        case 14: return r.CharColor;
        case 15: return r.DecoColor;
        case 16: return r.ShadowColor;
        case 17: return static_cast<uint16_t>(r.CharSpace);
        case 18: return static_cast<uint16_t>(r.BaseShift);
        default: return r.Flags;
    }
}

// Undoes GetField: the value is cut to the field's width, and 0x80 in field 5 is stored as -128.
void SetField(CTextAttrRecord& r, uint32_t field, uint32_t value) {
    const auto u8 = static_cast<uint8_t>(value);
    const auto u16 = static_cast<uint16_t>(value);
    switch (field) {
        case 0: r.StyleFormatId = u16; break;
        case 1: r.CharSize = u16; break;
        case 2: r.Font = u16; break;
        case 3: r.CharHRatio = u8; break;
        case 4: r.CharVRatio = u8; break;
        case 5: r.SlantHAngle = static_cast<int8_t>(u8); break;
        case 6: r.SlantVAngle = static_cast<int8_t>(u8); break;
        case 7: r.RotateAngle = u16; break;
        case 8: r.BoldEdge = u8; break;
        case 9: r.OpenEdge = u8; break;
        case 10: r.OpenPattern = u8; break;
        case 11: r.Pattern = u8; break;
        case 12: r.LineKinds = u16; break;
        case 13: r.Shadow = u16; break;
        case 14: r.CharColor = value; break;
        case 15: r.DecoColor = value; break;
        case 16: r.ShadowColor = value; break;
        case 17: r.CharSpace = static_cast<int16_t>(u16); break;
        case 18: r.BaseShift = static_cast<int16_t>(u16); break;
        default: r.Flags = value; break;
    }
}

}  // namespace attr_tags

}  // namespace vlk
