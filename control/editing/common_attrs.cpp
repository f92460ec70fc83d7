/*
 * Builds the attribute record that two records agree on, starting from the blank record and
 * copying in what matches. Plain fields go through TakeShared, while line kinds, measured values
 * and switches sit in bit groups and are compared group by group. The steps share one output
 * record and one taken flag, which decides at the end whether the result counts as not blank.
 */
#include "control/editing/common_attrs.h"

#include <cstdint>
#include <initializer_list>

namespace vlk {

namespace {

using Rec = CTextAttrRecord;

// Takes a field into `out` when both records hold the same value other than the unset one.
template <typename T>
void TakeShared(T a, T b, T unset, T& out, bool& taken) {
    // Two equal unset values are no match, so a field blank in both records leaves the taken flag
    // alone.
    if (a != b || a == unset) return;
    out = a;
    taken = true;
}

}  // namespace

CTextAttrRecord CommonAttrs(const CTextAttrRecord& a, const CTextAttrRecord& b) {
    CTextAttrRecord out = Rec::Blank();
    const Rec& blank = Rec::Blank();
    bool taken = false;
    TakeShared(a.StyleFormatId, b.StyleFormatId, blank.StyleFormatId, out.StyleFormatId, taken);
    TakeShared(a.CharSize, b.CharSize, blank.CharSize, out.CharSize, taken);
    TakeShared(a.Font, b.Font, blank.Font, out.Font, taken);
    TakeShared(a.RotateAngle, b.RotateAngle, blank.RotateAngle, out.RotateAngle, taken);
    TakeShared(a.CharHRatio, b.CharHRatio, blank.CharHRatio, out.CharHRatio, taken);
    TakeShared(a.CharVRatio, b.CharVRatio, blank.CharVRatio, out.CharVRatio, taken);
    TakeShared(a.OpenEdge, b.OpenEdge, blank.OpenEdge, out.OpenEdge, taken);
    TakeShared(a.OpenPattern, b.OpenPattern, blank.OpenPattern, out.OpenPattern, taken);
    TakeShared(a.Pattern, b.Pattern, blank.Pattern, out.Pattern, taken);
    TakeShared(a.Shadow, b.Shadow, blank.Shadow, out.Shadow, taken);
    TakeShared(a.CharColor, b.CharColor, blank.CharColor, out.CharColor, taken);
    TakeShared(a.DecoColor, b.DecoColor, blank.DecoColor, out.DecoColor, taken);
    TakeShared(a.ShadowColor, b.ShadowColor, blank.ShadowColor, out.ShadowColor, taken);

    // Each line kind where both records carry it.
    static constexpr struct {
        uint32_t shift;
        uint32_t present;
    } kLines[] = {{0, Rec::kUnderLinePresent}, {4, Rec::kUpperLinePresent},
                  {8, Rec::kStrikeThroughPresent}, {12, Rec::kCharBorderPresent}};
    for (const auto& line : kLines) {
        const uint32_t kindA = (a.LineKinds >> line.shift) & 0xFu;
        // Both present bits must be set and the 4-bit kinds must match; a kind of 0 in both still
        // counts when the bits are set. With all bits present, 0x0120 and 0x0110 share
        // strike-through kind 1, while the upper line kinds 2 and 1 differ and are skipped.
        if ((a.Flags & b.Flags & line.present) == 0 || kindA != ((b.LineKinds >> line.shift) & 0xFu)) continue;
        out.LineKinds = static_cast<uint16_t>(out.LineKinds | (kindA << line.shift));
        out.Flags |= line.present;
        taken = true;
    }
    // Spacing and shift: the unit with its value.
    auto takeMeasure = [&](uint32_t unitShift, int16_t valueA, int16_t valueB, int16_t& value) {
        const uint32_t unit = a.GetSwitch(unitShift);
        // Equal numbers in different units are different measures, so the unit is compared too;
        // unit 0 means unset and takes nothing.
        if (unit == 0 || unit != b.GetSwitch(unitShift) || valueA != valueB) return;
        out.Flags |= unit << unitShift;
        value = valueA;
        taken = true;
    };
    takeMeasure(Rec::kCharSpaceUnitShift, a.CharSpace, b.CharSpace, out.CharSpace);
    takeMeasure(Rec::kBaseShiftUnitShift, a.BaseShift, b.BaseShift, out.BaseShift);
    for (const uint32_t shift : {Rec::kAdjustmentShift, Rec::kReverseShift, Rec::kBasePositionShift, Rec::kMarkShift,
                                 Rec::kProhibitDivideShift, Rec::kClosenessShift, Rec::kBoldShift, Rec::kItalicShift}) {
        const uint32_t state = a.GetSwitch(shift);
        if (state == 0 || state != b.GetSwitch(shift)) continue;
        out.Flags |= state << shift;
        taken = true;
    }
    // Records with nothing in common give back the blank record, without the NotBlank bit.
    if (taken) out.Flags |= Rec::kNotBlank;
    return out;
}

}  // namespace vlk
