// The character attribute commands of the style cursor (see char_attr_commands.h and
// style_para_cursor.h): the code table, the record access of each attribute, and the reads,
// sets and cancels over the caret's character and a range's characters.

#include "control/editing/char_attr_commands.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/editing/char_attr_apply.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/edit_caret.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/char_attr_getters.h"
#include "control/textstore/char_format.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_item_codes.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using A = ECharAttrCommand;

// The values index the three-element code arrays of CodeRow, so their order has to stay set, read,
// cancel, as each triple in kCodes is written.
enum Role : size_t { kSet = 0, kRead = 1, kCancel = 2 };

// One attribute's set, read and cancel codes in the caret and the range numbering, and whether
// the local read (the attribute as set on the range's last character) answers it.
struct CodeRow {
    A attr;
    // A -1 here or in the range triple means that this numbering has no code for the role.
    std::array<int16_t, 3> caret;
    std::array<int16_t, 3> range;
    bool local;
};

// An attribute may own several rows, since lookup goes by code and not by attribute: range codes
// 25 and 27 both set the size. A code must appear once per role and numbering, as the first
// matching row wins. Range code 28, for example, is found in the second place of the first row and
// reads kCharSize. kBasePosition has no row, so no code reaches it through this table.
constexpr CodeRow kCodes[] = {
    {A::kCharSize, {4, 5, 6}, {27, 28, 29}, false},
    {A::kAdjustment, {7, 8, 9}, {30, 31, 32}, false},
    {A::kVRatio, {10, 11, 12}, {33, 34, 35}, false},
    {A::kHRatio, {13, 14, 15}, {36, 37, 38}, false},
    {A::kRotateAngle, {22, 23, 24}, {45, 46, 47}, true},
    {A::kOpenFaceEdge, {25, 27, 29}, {48, 50, 52}, true},
    {A::kOpenFacePattern, {26, 28, 30}, {49, 51, 53}, true},
    {A::kPattern, {34, 35, 36}, {57, 58, 59}, true},
    {A::kUnderLine, {37, 38, 39}, {60, 61, 62}, true},
    {A::kUpperLine, {40, 41, 42}, {63, 64, 65}, true},
    {A::kStrikeThrough, {43, 44, 45}, {66, 67, 68}, true},
    {A::kCharBorder, {46, 47, 48}, {69, 70, 71}, true},
    {A::kCharColor, {49, 50, 51}, {72, 73, 74}, true},
    {A::kDecoColor, {63, 64, 65}, {86, 87, 88}, true},
    {A::kCharSpace, {52, 53, 54}, {75, 76, 77}, false},
    {A::kBaseShift, {55, 56, 57}, {78, 79, 80}, false},
    {A::kReverse, {58, 59, 60}, {81, 82, 83}, true},
    {A::kShadow, {66, 67, 68}, {89, 90, 91}, true},
    {A::kShadowColor, {69, 70, 71}, {92, 93, 94}, true},
    {A::kCloseness, {72, 73, 74}, {95, 96, 97}, false},
    {A::kAsideDot, {75, 76, 77}, {98, 99, 100}, true},
    {A::kProhibitDivide, {80, 81, 82}, {101, 103, 104}, false},
    {A::kItalic, {92, 93, 94}, {114, 115, 116}, true},
    {A::kBold, {95, 96, 97}, {117, 118, 119}, true},
    // The font: its first, second and third name read by three codes; set by the font commands.
    {A::kFont, {-1, 84, 87}, {-1, 106, 109}, false},
    {A::kFont, {-1, 85, -1}, {-1, 107, -1}, false},
    {A::kFont, {-1, 86, -1}, {-1, 108, -1}, false},
    {A::kStyleFormat, {143, 144, 145}, {180, -1, 182}, false},
    // Second codes of the size (range set and read) and of prohibit-divide (caret set).
    {A::kCharSize, {-1, -1, -1}, {25, 26, -1}, false},
    {A::kProhibitDivide, {78, -1, -1}, {-1, -1, -1}, false},
};

const CodeRow* FindRow(bool range, Role role, int32_t code) {
    // Without this test a code of -1 would match the -1 that marks an absent code, and a range set
    // of -1 would land on the first font row.
    if (code < 0) return nullptr;
    for (const CodeRow& row : kCodes) {
        if ((range ? row.range : row.caret)[role] == code) return &row;
    }
    return nullptr;
}

}  // namespace

// A code without a row passes with any value, because SetCharAttrInRange stores nothing for it and
// just lays the range out again.
bool CharAttrValueFits(int32_t rangeSetCode, const CCharAttrValue& value) {
    const CodeRow* row = FindRow(true, kSet, rangeSetCode);
    return row == nullptr || char_attr_record::Fits(row->attr, value);
}

namespace char_attr_record {

using char_attr_span::kMostUnitsPerRun;
using char_attr_span::Span;
using char_attr_span::WalkChars;

namespace {

// ---- the record of one character ----

bool InRange(int64_t value, int64_t low, int64_t high) { return low <= value && value <= high; }

// Zero is the unset state of a two-bit switch, so clearing both bits takes the attribute off the
// record. It also has to come before a new state is ORed in.
void ClearSwitch(CTextAttrRecord& record, uint32_t shift) { record.Flags &= ~(3u << shift); }

// A two-bit switch that is on for 1 and off for 3 (bold, italic); none when unset.
std::optional<CCharAttrValue> FontSwitch(const CTextAttrRecord& record, uint32_t shift) {
    // The field is 0 for unset, 1 for on and 3 for off. An explicit off therefore reads as the
    // value 0, which differs from no value at all.
    const uint32_t field = record.GetSwitch(shift);
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0 || field == 0) return std::nullopt;
    return CCharAttrValue{0, field == 3 ? 0 : 1};
}

std::optional<CCharAttrValue> Recorded(const CTextAttrRecord& record, ECharAttr attr) {
    int32_t value = 0;
    // The answer of RecordCharAttr decides between a recorded value and none, so a recorded 0 is
    // still returned as a value.
    if (!RecordCharAttr(record, attr, value)) return std::nullopt;
    return CCharAttrValue{0, value};
}

// The type is named at each call so that the field and its unset mark are compared at the field's
// own width. A colour of 0x80000000 or above comes out negative after the cast, with its bits
// kept.
template <class T>
std::optional<CCharAttrValue> Field(const CTextAttrRecord& record, T field, T unset) {
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0 || field == unset) return std::nullopt;
    return CCharAttrValue{0, static_cast<int32_t>(field)};
}

// A unit-value pair kept in a 16-bit field with its unit switch (2 absolute, 1 relative).
std::optional<CCharAttrValue> UnitPair(const CTextAttrRecord& record, int16_t field, uint32_t shift) {
    const uint32_t unit = record.GetSwitch(shift);
    // A stored value of 0 is a real setting, so the unit switch and not the value tells whether
    // the pair is set: 2 gives unit 1, 1 gives unit 0, and 0 or 3 gives none.
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0 || (unit != 1 && unit != 2)) return std::nullopt;
    return CCharAttrValue{unit == 2 ? 1 : 0, field};
}

}  // namespace

// This reads the record alone and never falls back to a style or paragraph; ValueAt adds that
// fallback. The unset mark differs by field: 0 for the size and the two ratios, all ones for most
// other plain fields. A rotation of 0 is thus a set value, while a size of 0 means unset. These
// marks must agree with the limits in Fits and the blank values ClearOwn puts back.
std::optional<CCharAttrValue> OwnValue(const CTextAttrRecord& r, A attr) {
    switch (attr) {
        case A::kCharSize: return Field<uint16_t>(r, r.CharSize, 0);
        case A::kAdjustment: return Recorded(r, ECharAttr::kAdjustment);
        case A::kVRatio: return Field<uint8_t>(r, r.CharVRatio, 0);
        case A::kHRatio: return Field<uint8_t>(r, r.CharHRatio, 0);
        case A::kRotateAngle: return Field<uint16_t>(r, r.RotateAngle, 0xFFFF);
        case A::kOpenFaceEdge: return Field<uint8_t>(r, r.OpenEdge, 255);
        case A::kOpenFacePattern: return Field<uint8_t>(r, r.OpenPattern, 255);
        case A::kPattern: return Field<uint8_t>(r, r.Pattern, 255);
        case A::kUnderLine: return Recorded(r, ECharAttr::kUnderLine);
        case A::kUpperLine: return Recorded(r, ECharAttr::kUpperLine);
        case A::kStrikeThrough: return Recorded(r, ECharAttr::kStrikeThrough);
        case A::kCharBorder: return Recorded(r, ECharAttr::kCharBorder);
        case A::kCharColor: return Field<uint32_t>(r, r.CharColor, 0xFFFFFFFF);
        case A::kDecoColor: return Field<uint32_t>(r, r.DecoColor, 0xFFFFFFFF);
        case A::kCharSpace: return UnitPair(r, r.CharSpace, CTextAttrRecord::kCharSpaceUnitShift);
        case A::kBaseShift: return UnitPair(r, r.BaseShift, CTextAttrRecord::kBaseShiftUnitShift);
        case A::kReverse: return Recorded(r, ECharAttr::kReverse);
        case A::kShadow: return Field<uint16_t>(r, r.Shadow, 0xFFFF);
        case A::kShadowColor: return Field<uint32_t>(r, r.ShadowColor, 0xFFFFFFFF);
        case A::kCloseness: return Recorded(r, ECharAttr::kCloseness);
        case A::kAsideDot: return Recorded(r, ECharAttr::kAsideDot);
        case A::kProhibitDivide: return Recorded(r, ECharAttr::kProhibitDivide);
        case A::kItalic: return FontSwitch(r, CTextAttrRecord::kItalicShift);
        case A::kBold: return FontSwitch(r, CTextAttrRecord::kBoldShift);
        case A::kFont: return Field<uint16_t>(r, r.Font, 0xFFFF);
        case A::kStyleFormat: return Field<uint16_t>(r, r.StyleFormatId, 0xFFFF);
        case A::kBasePosition: {
            // The position is held one higher than its value so that 0 can mean unset: fields 1, 2
            // and 3 read as 0, 1 and 2, the range Fits admits.
            const uint32_t field = r.GetSwitch(CTextAttrRecord::kBasePositionShift);
            if ((r.Flags & CTextAttrRecord::kNotBlank) == 0 || field == 0) return std::nullopt;
            return CCharAttrValue{0, static_cast<int32_t>(field) - 1};
        }
    }
    return std::nullopt;
}


// Whether the record can hold the value as a set value (the unset marks excepted).
bool Fits(A attr, const CCharAttrValue& v) {
    const int64_t x = v.value;
    switch (attr) {
        // Zero is left out because OwnValue takes a size of 0 as unset; the ratios below leave it
        // out for the same reason.
        case A::kCharSize: return InRange(x, 1, 0xFFFF);
        case A::kVRatio:
        case A::kHRatio: return InRange(x, 1, 0xFF);
        case A::kRotateAngle:
        // The top value 0xFFFF is the unset mark of both fields, so the range stops one short of
        // it, as the 8-bit fields below stop at 0xFE.
        case A::kShadow: return InRange(x, 0, 0xFFFE);
        case A::kOpenFaceEdge:
        case A::kOpenFacePattern:
        case A::kPattern: return InRange(x, 0, 0xFE);
        case A::kUnderLine:
        case A::kUpperLine:
        case A::kStrikeThrough:
        // Each line kind has four bits of LineKinds. Zero fits because a separate presence flag,
        // not the kind, marks the line as set.
        case A::kCharBorder: return InRange(x, 0, 0xF);
        case A::kCharColor:
        case A::kDecoColor:
        // As a signed number the excluded mark is -1; every other bit pattern is accepted,
        // negative values included.
        case A::kShadowColor: return static_cast<uint32_t>(v.value) != 0xFFFFFFFF;
        case A::kCharSpace:
        // Zero and negative amounts are allowed, since the unit switch carries the set state. The
        // unit must be 0 or 1, because SetOwn would store any other unit as relative.
        case A::kBaseShift: return (v.unit == 0 || v.unit == 1) && InRange(x, INT16_MIN, INT16_MAX);
        case A::kAsideDot:
        case A::kBasePosition: return InRange(x, 0, 2);
        // The limit is lower than the unset mark 0xFFFF requires: ids above 0x7FFF would turn
        // negative in the int16_t font ids of CCharAttrChange, where negative ids are special
        // codes.
        case A::kFont: return InRange(x, 0, 0x7FFF);
        case A::kStyleFormat: return InRange(x, 0, 0xFFFE);
        default: return true;  // the switches take any value as off (0) or on
    }
}

// Nothing is checked here, so the value has to satisfy Fits beforehand. The casts cut silently: a
// size of 0x10000 becomes 0 in 16 bits, and OwnValue would then read the size as unset.
void SetOwn(CTextAttrRecord& r, A attr, const CCharAttrValue& v) {
    const bool on = v.value != 0;
    const auto u8 = static_cast<uint8_t>(v.value);
    const auto u16 = static_cast<uint16_t>(v.value);
    switch (attr) {
        case A::kCharSize: r.CharSize = u16; break;
        case A::kAdjustment: r.SetAdjustment(on); break;
        case A::kVRatio: r.CharVRatio = u8; break;
        case A::kHRatio: r.CharHRatio = u8; break;
        case A::kRotateAngle: r.RotateAngle = u16; break;
        case A::kOpenFaceEdge: r.OpenEdge = u8; break;
        case A::kOpenFacePattern: r.OpenPattern = u8; break;
        case A::kPattern: r.Pattern = u8; break;
        case A::kUnderLine: r.SetUnderLine(u8); break;
        case A::kUpperLine: r.SetUpperLine(u8); break;
        case A::kStrikeThrough: r.SetStrikeThrough(u8); break;
        case A::kCharBorder: r.SetCharBorder(u8); break;
        case A::kCharColor: r.CharColor = static_cast<uint32_t>(v.value); break;
        case A::kDecoColor: r.DecoColor = static_cast<uint32_t>(v.value); break;
        case A::kShadowColor: r.ShadowColor = static_cast<uint32_t>(v.value); break;
        case A::kCharSpace:
            r.CharSpace = static_cast<int16_t>(v.value);
            // The old unit must go before the new one is ORed in. Relative (1) combined with
            // absolute (2) would give 3, which UnitPair reads as no setting.
            ClearSwitch(r, CTextAttrRecord::kCharSpaceUnitShift);
            r.Flags |= (v.unit == 1 ? 2u : 1u) << CTextAttrRecord::kCharSpaceUnitShift;
            break;
        case A::kBaseShift:
            r.BaseShift = static_cast<int16_t>(v.value);
            ClearSwitch(r, CTextAttrRecord::kBaseShiftUnitShift);
            r.Flags |= (v.unit == 1 ? 2u : 1u) << CTextAttrRecord::kBaseShiftUnitShift;
            break;
        case A::kReverse: r.SetReverse(on); break;
        case A::kShadow: r.Shadow = u16; break;
        case A::kCloseness: r.SetCloseness(on, false); break;
        case A::kAsideDot: r.SetAsideDot(v.value); break;
        case A::kProhibitDivide: r.SetProhibitDivide(on, false); break;
        case A::kItalic: r.SetItalic(on); break;
        case A::kBold: r.SetBold(on); break;
        case A::kFont: r.Font = u16; break;
        case A::kStyleFormat: r.StyleFormatId = u16; break;
        case A::kBasePosition: r.SetBasePosition(v.value); break;
    }
    // The flag is raised for every attribute, because the readers behind OwnValue that test it
    // ignore a field while the record still counts as blank.
    r.Flags |= CTextAttrRecord::kNotBlank;
}

// Plain fields get their value from the blank record, which keeps the unset marks in one place,
// and switches go to 0. The other attributes of the record are untouched, so a run can lose one
// setting and keep the rest.
void ClearOwn(CTextAttrRecord& r, A attr) {
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    switch (attr) {
        case A::kCharSize: r.CharSize = blank.CharSize; break;
        case A::kAdjustment: ClearSwitch(r, CTextAttrRecord::kAdjustmentShift); break;
        case A::kVRatio: r.CharVRatio = blank.CharVRatio; break;
        case A::kHRatio: r.CharHRatio = blank.CharHRatio; break;
        case A::kRotateAngle: r.RotateAngle = blank.RotateAngle; break;
        case A::kOpenFaceEdge: r.OpenEdge = blank.OpenEdge; break;
        case A::kOpenFacePattern: r.OpenPattern = blank.OpenPattern; break;
        case A::kPattern: r.Pattern = blank.Pattern; break;
        case A::kUnderLine:
            // The underline has the lowest four bits of LineKinds, followed by the upper line, the
            // strike-through and the border. Clearing the underline turns 0x2031 into 0x2030. The
            // presence flag goes with the kind, since a kind of 0 by itself could still be a set
            // value.
            r.LineKinds &= 0xFFF0;
            r.Flags &= ~CTextAttrRecord::kUnderLinePresent;
            break;
        case A::kUpperLine:
            r.LineKinds &= 0xFF0F;
            r.Flags &= ~CTextAttrRecord::kUpperLinePresent;
            break;
        case A::kStrikeThrough:
            r.LineKinds &= 0xF0FF;
            r.Flags &= ~CTextAttrRecord::kStrikeThroughPresent;
            break;
        case A::kCharBorder:
            r.LineKinds &= 0x0FFF;
            r.Flags &= ~CTextAttrRecord::kCharBorderPresent;
            break;
        case A::kCharColor: r.CharColor = blank.CharColor; break;
        case A::kDecoColor: r.DecoColor = blank.DecoColor; break;
        case A::kShadowColor: r.ShadowColor = blank.ShadowColor; break;
        case A::kCharSpace:
            r.CharSpace = blank.CharSpace;
            ClearSwitch(r, CTextAttrRecord::kCharSpaceUnitShift);
            break;
        case A::kBaseShift:
            r.BaseShift = blank.BaseShift;
            ClearSwitch(r, CTextAttrRecord::kBaseShiftUnitShift);
            break;
        case A::kReverse: ClearSwitch(r, CTextAttrRecord::kReverseShift); break;
        case A::kShadow: r.Shadow = blank.Shadow; break;
        case A::kCloseness: ClearSwitch(r, CTextAttrRecord::kClosenessShift); break;
        case A::kAsideDot: ClearSwitch(r, CTextAttrRecord::kAsideDotShift); break;
        case A::kProhibitDivide: ClearSwitch(r, CTextAttrRecord::kProhibitDivideShift); break;
        case A::kItalic: ClearSwitch(r, CTextAttrRecord::kItalicShift); break;
        case A::kBold: ClearSwitch(r, CTextAttrRecord::kBoldShift); break;
        case A::kFont: r.Font = blank.Font; break;
        case A::kStyleFormat: r.StyleFormatId = blank.StyleFormatId; break;
        case A::kBasePosition: ClearSwitch(r, CTextAttrRecord::kBasePositionShift); break;
    }
    // Taking off the last attribute would otherwise leave a record that holds nothing but is still
    // marked as not blank.
    BlankIfBare(r);
}

// The comparison runs on two copies with kNotBlank raised in both, so that flag alone cannot make
// them differ. If everything else matches, the record becomes the blank one, flag included; a
// record with any remaining setting is left as it was.
void BlankIfBare(CTextAttrRecord& r) {
    const CTextAttrRecord& blank = CTextAttrRecord::Blank();
    CTextAttrRecord bare = r;
    bare.Flags |= CTextAttrRecord::kNotBlank;
    CTextAttrRecord blankSet = blank;
    blankSet.Flags |= CTextAttrRecord::kNotBlank;
    if (bare == blankSet) r = blank;
}

namespace {

// The value the character shows when its record leaves the attribute unset: what its style,
// the enclosing fields and its paragraph give; none for the character style, which only the
// record names.
std::optional<CCharAttrValue> ShownValue(const CTextAreaContext& c, char16_t code, A attr) {
    // The context's numbers are taken as 64-bit and clamped to the 32-bit range instead of
    // wrapping. The unit is 0, as it is in OwnValue for attributes without a unit.
    const auto plain = [](int64_t value) {
        return CCharAttrValue{0, plat::SaturateInt32(value)};
    };
    switch (attr) {
        case A::kCharSize: return plain(c.GetRunCharSize());
        case A::kAdjustment: return plain(c.GetAdjustment());
        // The context's ratio is divided by ten, while OwnValue returns the record's ratio
        // undivided: 1000 here answers as 100. The remainder is dropped, so 995 gives 99. The
        // horizontal ratio and the rotation go the same way.
        case A::kVRatio: return plain(c.GetCharVRatio() / 10);
        case A::kHRatio: return plain(c.GetRunCharHRatio() / 10);
        case A::kRotateAngle: return plain(c.GetRotateAngle() / 10);
        case A::kOpenFaceEdge: return plain(c.GetOpenFaceEdge());
        case A::kOpenFacePattern: return plain(c.GetOpenFacePattern());
        case A::kPattern: return plain(c.GetPattern());
        case A::kUnderLine: return plain(c.GetUnderLine(code));
        case A::kUpperLine: return plain(c.GetUpperLine(code));
        case A::kStrikeThrough: return plain(c.GetStrikeThrough(code));
        case A::kCharBorder: return plain(c.GetCharBorder(code));
        case A::kCharColor: return plain(static_cast<int32_t>(c.GetCharColor()));
        case A::kDecoColor: return plain(c.GetDecoColor(code));
        case A::kCharSpace: {
            const SpacingPair space = c.GetCharSpaceAt();
            // Any nonzero Absolute is brought to 1, so the unit compares equal to the one UnitPair
            // makes from a record.
            return CCharAttrValue{space.Absolute != 0 ? 1 : 0, space.Value};
        }
        case A::kBaseShift: {
            // Kept as stored (negated), as the character's own record holds it.
            int32_t value = 0;
            const bool absolute = c.GetBaseShift(value) != 0;
            return CCharAttrValue{absolute ? 1 : 0, value};
        }
        case A::kReverse: return plain(c.GetReverse(code));
        case A::kShadow: return plain(c.GetShadow());
        case A::kShadowColor: return plain(c.GetShadowColor());
        case A::kCloseness: return plain(c.GetCloseness());
        case A::kAsideDot: return plain(c.GetAsideDot(code));
        case A::kProhibitDivide: return plain(c.GetProhibitDivide());
        case A::kItalic:
        case A::kBold: {
            const CCharFormat format = c.GetCharFormatAt();
            // The class is clamped because it indexes the Bold and Italic arrays, which have one
            // entry per font slot.
            const int32_t slot = std::clamp(c.GetCharClass(code), 0, CCharFormat::kSlotCount - 1);
            const uint8_t value = (attr == A::kBold ? format.Bold : format.Italic)[slot];
            // Only a stored 1 shows as on; every other state, off or unset, answers 0.
            return plain(value == 1 ? 1 : 0);
        }
        case A::kFont: return plain(c.GetFontId(c.GetCharClass(code)));
        case A::kStyleFormat: return std::nullopt;
        case A::kBasePosition: return plain(c.GetBasePosition());
    }
    return std::nullopt;
}

}  // namespace

// The seek has to come first, because the paragraph asked for next is the one the cursor then
// stands in. Callers must expect the cursor to have moved. The answer is null when the index
// cannot be reached or its paragraph has no key, and each caller tests for that.
AreaContextPtr ContextAt(CParaCursor& cursor, int32_t index) {
    if (cursor.SeekCharIndex(index) < 0) return nullptr;
    const int32_t line = cursor.GetCurrentPara();
    CALayoutKey key;
    int32_t page = 0;
    if (cursor.GetParaKeyOf(line, key, page) == 0) return nullptr;
    return cursor.MakeParaContext(key, page, line, index);
}

namespace {

// The value the character at index shows, with its own record's value when it has one.
std::optional<CCharAttrValue> ValueAt(CParaCursor& cursor, int32_t index, A attr, const CTextAttrRecord& record) {
    // The record wins over everything the context says, and the early return also saves the seek
    // and the building of a context.
    if (std::optional<CCharAttrValue> own = OwnValue(record, attr)) return own;
    AreaContextPtr context = ContextAt(cursor, index);
    char16_t code = 0;
    // The character code is needed because several attributes depend on it, such as the lines and
    // the font slot. If the context or the character cannot be had, the answer is a default value
    // and not none; none is left for a character style the record does not name.
    if (context == nullptr || cursor.ReadChars(index, 1, &code) != 1) return CCharAttrValue{};
    return ShownValue(*context, code, attr);
}

}  // namespace

// The character's record is not read here, unlike in ValueAt; the slot's font is asked of the
// context made for its paragraph. None means that no context could be made.
std::optional<int16_t> ParaSlotFont(CParaCursor& cursor, int32_t index, int32_t slot) {
    AreaContextPtr context = ContextAt(cursor, index);
    if (context == nullptr) return std::nullopt;
    return context->GetFontId(slot);
}

namespace {

// The setting state over the span's records: 0 one value set on all, 1 none set, -1 else. The
// spacing of the span's last character is not compared (it never takes a spacing set on the
// range) unless it is the only one; nor are the tabs where they never take the attribute.
int32_t SpanState(CParaCursor& cursor, const Span& span, A attr, int32_t& last) {
    // For other attributes this is -1, which no character index equals, so the skip below never
    // applies to them.
    const int32_t unscanned = attr == A::kCharSpace ? char_attr_span::LastCharBefore(cursor, span, span.end) : -1;
    const bool onlyOne = unscanned >= 0 && char_attr_span::LastCharBefore(cursor, span, unscanned) < 0;
    const bool tabsTake = char_attr_apply::ControlUnitsTake(attr);
    CTextAccessor* text = cursor.GetTextAccessor();
    std::vector<CTextAttrRecord> records;
    std::vector<char16_t> codes;
    try {
        // The buffers are made once, for the longest run, and reused. This relies on WalkChars
        // handing out no run longer than kMostUnitsPerRun.
        const auto most = static_cast<size_t>(std::min(span.end - span.first, kMostUnitsPerRun));
        records.resize(most);
        codes.resize(most);
    } catch (const std::bad_alloc&) {
        // Without memory to compare, the span counts as mixed, and ReadSpan then answers without a
        // value.
        return char_attr_state::kMixed;
    }
    bool any = false;
    bool tabSkipped = false;
    bool unset = false;
    bool differ = false;
    std::optional<CCharAttrValue> seen;
    last = -1;
    WalkChars(cursor, span.first, span.end, [&](int32_t start, int32_t n) {
        if (text->GetCharAttrs(start, n, records.data()) != n || cursor.ReadChars(start, n, codes.data()) != n) {
            // A run that cannot be read in full counts as a difference, so a partial read never
            // passes for a uniform setting.
            differ = true;
            return false;
        }
        for (int32_t k = 0; k < n && !differ; ++k) {
            if (start + k == unscanned && !onlyOne) continue;
            if (!tabsTake && codes[static_cast<size_t>(k)] == u'\t') {
                tabSkipped = true;
                continue;
            }
            const std::optional<CCharAttrValue> own = OwnValue(records[static_cast<size_t>(k)], attr);
            if (!own) {
                // Unset characters are noted and not compared, as they may stand before or after
                // the set ones; the verdict waits until the walk ends. Sizes 240, 240 leave one
                // seen value, 240, 200 differ at once, and 240, unset comes out mixed at the end.
                unset = true;
            } else if (seen && *seen != *own) {
                differ = true;
            } else {
                seen = own;
            }
            any = true;
        }
        last = start + n - 1;
        return !differ;
    });
    // With no character compared, a span of skipped tabs answers not set, since tabs do not take
    // the attribute. An empty span, or one whose first run could not be read, answers mixed.
    if (!any) return tabSkipped && !differ ? char_attr_state::kNotSet : char_attr_state::kMixed;
    if (differ || (unset && seen)) return char_attr_state::kMixed;
    return seen ? char_attr_state::kSetDirectly : char_attr_state::kNotSet;
}

}  // namespace

// The state and the value are separate answers: the state tells what the records hold, the value
// what one chosen character shows. If no record in a short span sets the size, the state is not
// set, yet the value is the size the last character takes from its context.
int32_t ReadSpan(CParaCursor& cursor, const Span& span, A attr, bool readFirst,
                 std::optional<CCharAttrValue>& value) {
    value.reset();
    int32_t last = -1;
    int32_t state = char_attr_state::kMixed;
    // A span this long is not compared. It is reported as mixed, but unlike a short mixed span it
    // still gets a value, that of its first character; the callback returns false to stop after
    // one run.
    if (span.end - span.first > kMostComparedUnits) {
        WalkChars(cursor, span.first, span.end, [&](int32_t start, int32_t) {
            last = start;
            return false;
        });
    } else {
        state = SpanState(cursor, span, attr, last);
        // Characters found to differ show no one value.
        if (state == char_attr_state::kMixed) return state;
        // The comparison left last at the end of the span, so a read that wants the first
        // character walks again just to find its start.
        if (readFirst) {
            WalkChars(cursor, span.first, span.end, [&](int32_t start, int32_t) {
                last = start;
                return false;
            });
        }
    }
    // The spacing shown is that of the character before a probe that ends the range.
    if (attr == A::kCharSpace && last == span.end - 1) {
        const int32_t before = char_attr_span::LastCharBefore(cursor, span, last);
        if (before >= 0) last = before;
    }
    CTextAttrRecord record;
    CTextAccessor* text = cursor.GetTextAccessor();
    if (last < 0 || text == nullptr || !text->GetCharAttr(last, record)) return char_attr_state::kMixed;
    // The record's value is tried first and the context after it, so an attribute set nowhere in
    // the span still gets a value to show.
    value = ValueAt(cursor, last, attr, record);
    return state;
}

}  // namespace char_attr_record

namespace {
using namespace char_attr_span;
using namespace char_attr_record;
}  // namespace

int CStyleParaCursor::SetCharAttrAtCaret(const CEditCaret& caret, int32_t code, const CCharAttrValue& value) {
    const CodeRow* row = FindRow(false, kSet, code);
    Span span;
    // An unknown code ends here without selecting a span or laying out anything, unlike the range
    // version, which still refreshes.
    if (row == nullptr || !CaretSpan(*this, caret, span)) return 0;
    return char_attr_apply::SetAttrOnSpan(*this, span, row->attr, value);
}

int CStyleParaCursor::SetCharAttrInRange(const CRangeUnit& range, int32_t code, const CCharAttrValue& value) {
    const CodeRow* row = FindRow(true, kSet, code);
    Span span;
    // The span is selected before the row is tested, because the refresh for an unknown code needs
    // it. A range that gives no span returns 0 either way.
    if (!SelectRangeSpan(*this, range, span)) return 0;
    // A code that names no attribute changes nothing but still lays the range out again.
    if (row == nullptr) return RefreshSpan(*this, span);
    return char_attr_apply::SetAttrOnSpan(*this, span, row->attr, value);
}

int CStyleParaCursor::CancelCharAttrAtCaret(const CEditCaret& caret, int32_t code) {
    const CodeRow* row = FindRow(false, kCancel, code);
    Span span;
    // The font can be cancelled here by code 87 although no caret code sets it, since its row has
    // a cancel code but no set code.
    if (row == nullptr || !CaretSpan(*this, caret, span)) return 0;
    return char_attr_apply::CancelAttrOnSpan(*this, span, row->attr);
}

int CStyleParaCursor::CancelCharAttrInRange(const CRangeUnit& range, int32_t code) {
    const CodeRow* row = FindRow(true, kCancel, code);
    Span span;
    if (!SelectRangeSpan(*this, range, span)) return 0;
    // As with setting, an unknown code still lays out the range, so the result need not mean that
    // an attribute was removed.
    if (row == nullptr) return RefreshSpan(*this, span);
    return char_attr_apply::CancelAttrOnSpan(*this, span, row->attr);
}

int32_t CStyleParaCursor::GetCharAttrAtCaret(const CEditCaret& caret, int32_t code,
                                             std::optional<CCharAttrValue>& value) {
    value.reset();
    const CodeRow* row = FindRow(false, kRead, code);
    Span span;
    // Reading has its own span function, separate from the CaretSpan used to set and cancel, so
    // the characters read need not be those a set would change.
    if (row == nullptr || !CaretReadSpan(*this, caret, span)) return char_attr_state::kMixed;
    // The false makes the value come from the end of the span and not from its first character.
    return ReadSpan(*this, span, row->attr, false, value);
}

int32_t CStyleParaCursor::GetCharAttrInRange(const CRangeUnit& range, int32_t code,
                                             std::optional<CCharAttrValue>& value) {
    value.reset();
    // Codes 106, 107 and 108 all lead to kFont and so give the same font id.
    const CodeRow* row = FindRow(true, kRead, code);
    Span span;
    if (row == nullptr || !SelectRangeSpan(*this, range, span)) {
        return char_attr_state::kMixed;
    }
    // The range itself decides which end supplies the value; the state is worked out over the
    // whole span in both cases.
    return ReadSpan(*this, span, row->attr, ReadsFirstChar(range), value);
}

std::optional<CCharAttrValue> CStyleParaCursor::GetLocalCharAttrInRange(const CRangeUnit& range, int32_t code) {
    const CodeRow* row = FindRow(true, kRead, code);
    Span span;
    // Rows not marked local answer none even if the record has the value: range code 28, the size,
    // stops here, while 115, italic, goes on.
    if (row == nullptr || !row->local || !SelectRangeSpan(*this, range, span)) {
        return std::nullopt;
    }
    constexpr int32_t kLocalTail = 1024;
    // Only the last character matters, so a long range is cut to its final 1024 units: a span
    // ending at 500000 is walked from 498976.
    if (span.end - span.first > kMostComparedUnits) span.first = span.end - kLocalTail;
    int32_t last = -1;
    // Each run overwrites last, and returning true keeps the walk going, so the final unit of the
    // final run remains. An empty walk leaves -1, which the test below turns into none.
    WalkChars(*this, span.first, span.end, [&](int32_t start, int32_t n) {
        last = start + n - 1;
        return true;
    });
    CTextAttrRecord record;
    if (last < 0 || GetTextAccessor() == nullptr || !GetTextAccessor()->GetCharAttr(last, record)) return std::nullopt;
    // There is no fallback to the context here. If the last character's record leaves bold unset,
    // the answer is none, where GetCharAttrInRange could report the bold state its style gives.
    return OwnValue(record, row->attr);
}

}  // namespace vlk
