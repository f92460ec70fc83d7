/*
 * Copies a style by reading each item from the source by name and passing them all to the target
 * in one SetStyleItem call, followed by the units. The name table is what ties the two sides
 * together: a name's position is the position of its argument.
 */
#include "library/format/style_format_copy.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Swapping two names would put one item's value into the other without any error here. Absolute
// and relative measures are separate items, as in "AbsCharSpace" and "RelCharSpace".
const std::array<const char16_t*, kStyleItemCount> kStyleItemNames = {
    u"CharSize",           u"CharAdjustment",     u"CharVRatio",        u"CharHRatio",
    u"AbsCharSpace",       u"RelCharSpace",       u"AbsBaseShift",      u"RelBaseShift",
    u"JapaneseFontName",   u"KanaFontName",       u"RomanFontName",     u"NumericFontName",
    u"UnderLine",          u"UpperLine",          u"StrikeThrough",     u"CharBorder",
    u"Pattern",            u"CharColor",          u"DecoColor",         u"RotateAngle",
    u"AsideDot",           u"Reverse",            u"OpenFaceEdge",      u"OpenFacePattern",
    u"Shadow",             u"ShadowColor",        u"Alignment",         u"LineEndType",
    u"AbsIndentHead",      u"AbsIndentEnd",       u"AbsIndentHeadShift", u"AbsIndentEndShift",
    u"RelIndentHead",      u"RelIndentEnd",       u"RelIndentHeadShift", u"RelIndentEndShift",
    u"LineSpacingType",    u"AbsLineSpacing",     u"RelLineSpacing",    u"AbsParaTopSpace",
    u"AbsParaBottomSpace", u"RelParaTopSpace",    u"RelParaBottomSpace", u"BasePosition",
    u"ContentLine",        u"ChainedLine",        u"CommentLine",       u"LineLength",
    u"AbsFreeTab",         u"RelFreeTab",         u"RankLevel",
};

int32_t CopyStyleFormat(kelto::CDispatchPart& source, kelto::CDispatchPart& target) {
    // The specs refer to these values by address, so the array has to live, unmoved, until
    // SetStyleItem has returned.
    std::array<CMacroValue, kStyleItemCount> items;
    std::array<CMacroArgSpec, kStyleItemCount> specs;
    std::array<const CMacroArgSpec*, kStyleItemCount> list{};
    for (int k = 0; k < kStyleItemCount; ++k) {
        ReadMember(source, kStyleItemNames[k], items[k]);
        // An empty item goes as an omitted argument: passed by reference it would count as given.
        if (!kelto::IsEmptyValue(kelto::Dereferenced(items[k]))) specs[k].SetValueRef(&items[k]);
        list[k] = &specs[k];
    }
    CMacroValue answer;
    RequireMember(CallMethodByNameV(target, u"SetStyleItem", &answer, ArgSpecList(list.data(), list.size())));
    const int32_t result = kelto::Dereferenced(answer).ToLong();
    // Leaving here keeps the target's old units, so they are not replaced without the items they
    // belong to.
    if (result != 0) return result;
    CMacroValue unit;
    ReadMember(source, u"Unit", unit);
    RequireMember(PutPropertyByName(target, u"Unit", CMacroArgSpec().SetValueRef(&unit)));
    return 0;
}

// Both objects are resolved before anything is read or written; the result is 0 or the target's
// non-zero answer.
void CopyCharParaStyleProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const auto source = RequireObject(kelto::Dereferenced(*args.GetItem(0)));
    const auto target = RequireObject(kelto::Dereferenced(*args.GetItem(1)));
    result.SetLong(CopyStyleFormat(*source, *target));
}

}  // namespace klib
