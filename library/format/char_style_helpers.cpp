/*
 * Tests, sets and cancels one character attribute on a range's style or on the input style. The
 * functions look up the attribute's member name first and leave quietly when there is none, then
 * do their work inside a wrapper that shows a control error instead of passing it on. Bold and
 * italic branch off early as plain true or false members. For the other attributes a range is set
 * through one SetCharAttribute call with a filled argument list, while the input style is written
 * member by member.
 */
#include "library/format/char_style_helpers.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/format/char_style_arguments.h"
#include "library/format/control_error_display.h"
#include "library/format/decoration_tables.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
namespace id = attribute_id;

// The Modes of the style members: the value, the standard setting, a range's own setting.
constexpr int32_t kValueMode = 1;
constexpr int32_t kStandardMode = 2;
// Read on a range, where an empty answer means that the range has no setting of its own.
constexpr int32_t kOwnSettingMode = 100;

bool IsBoldOrItalic(int32_t attribute) { return attribute == id::kBold || attribute == id::kItalic; }

// The helpers end on an error, shown; the caller goes on.
void ShowingErrors(const std::function<void()>& work) { static_cast<void>(RunShowingControlError(work)); }

void PutValue(kelto::CDispatchPart& object, const char16_t* member, int32_t value) {
    RequireMember(PutPropertyByName(object, member, CMacroArgSpec().SetLong(value)));
}

void PutStandard(kelto::CDispatchPart& object, const char16_t* member) {
    RequireMember(
        PutPropertyByName(object, member, CMacroArgSpec().SetLong(kStandardMode), CMacroArgSpec().SetBool(1)));
}

// Shared by the cancel on a range and the cancel on the input style, so both drop the character
// colour for the same attributes.
bool TakesCharColourWithIt(int32_t attribute) {
    return attribute == id::kOpenFace || attribute == id::kReverse || attribute == id::kRotate;
}

}  // namespace

// Only ids with a case here have a position of their own. The setter relies on this for the
// attributes it does not treat by name, so a new attribute needs a case or its raw id is used as
// the position.
int32_t SetCharAttributeArgIndex(int32_t attribute) {
    switch (attribute) {
        case id::kUnderLine: return set_arg::kUnderLine;
        case id::kUpperLine: return set_arg::kUpperLine;
        case id::kStrikeThrough: return set_arg::kStrikeThrough;
        case id::kCharBorder: return set_arg::kCharBorder;
        case id::kPattern: return set_arg::kPattern;
        case id::kCharColor: return set_arg::kCharColor;
        case id::kRotate: return set_arg::kRotate;
        case id::kAsideDot: return set_arg::kAsideDot;
        case id::kReverse: return set_arg::kReverse;
        case id::kOpenFace: return set_arg::kOpenFaceEdge;
        case id::kShadow: return set_arg::kShadow;
        default: return attribute;
    }
}

int32_t IsCharAttributeSet(kelto::CDispatchPart& object, int32_t attribute, int32_t onRange) {
    const char16_t* member = DecorationMemberName(attribute);
    if (!member) return 0;
    // Stays 0 when the read fails, because the error ends the work before the assignment.
    int32_t set = 0;
    ShowingErrors([&] {
        CMacroValue value;
        // Bold and italic on the input style are read by value; the other attributes are asked
        // there whether the standard setting holds.
        const int32_t mode = onRange != 0 ? kOwnSettingMode : IsBoldOrItalic(attribute) ? kValueMode : kStandardMode;
        RequireMember(GetPropertyByName(object, member, value, CMacroArgSpec().SetLong(mode)));
        const CMacroValue& read = kelto::Dereferenced(value);
        if (IsBoldOrItalic(attribute)) {
            // Bold and italic are cancelled by putting false, which stays a setting of its own.
            set = !kelto::IsEmptyValue(read) && read.ToBool() ? 1 : 0;
        } else if (onRange != 0) {
            // Presence alone counts: a range's own setting of 0 still gives 1.
            set = kelto::IsEmptyValue(read) ? 0 : 1;
        } else {
            // The sense is reversed, since the member answers for the standard state: 0 means not
            // standard, so the attribute is set; 1 or an empty answer gives 0.
            set = !kelto::IsEmptyValue(read) && read.ToLong() == 0 ? 1 : 0;
        }
    });
    return set;
}

void SetCharAttributeOnRange(kelto::CDispatchPart& charStyle, int32_t attribute, int32_t value, int32_t colour) {
    const char16_t* member = DecorationMemberName(attribute);
    if (!member) return;
    ShowingErrors([&] {
        if (IsBoldOrItalic(attribute)) {
            // Value and colour play no part for bold and italic.
            PutBoolProperty(charStyle, member, true);
            return;
        }
        StyleArguments arguments(kSetCharArguments);
        arguments.Bool(set_arg::kDecoMode, false);
        // With -1 the attribute's own position stays unfilled, so a call with only a colour
        // changes the colour and not the value.
        if (value != -1) {
            if (attribute == id::kOpenFace) {
                arguments.Long(set_arg::kOpenFaceEdge, kOpenFaceEdgeWidth).Long(set_arg::kOpenFacePattern, kOpenFaceFill);
            } else if (attribute == id::kReverse || attribute == id::kShadow) {
                // These positions take a flag; the number given decides only whether the flag is
                // put, so a value of 0 also puts true.
                arguments.Bool(SetCharAttributeArgIndex(attribute), true);
            } else {
                arguments.Long(SetCharAttributeArgIndex(attribute), value);
            }
        }
        if (colour != -1) {
            // The first test depends on the numbering of the ids: those from open face to
            // character colour, both ends included, put their colour at position 17. Shadow uses
            // 25 and the rest, such as the underline, use 18. An id added inside that span would
            // move to 17 as well.
            const int position = attribute >= id::kOpenFace && attribute <= id::kCharColor ? set_arg::kCharColor
                                 : attribute == id::kShadow                               ? set_arg::kShadowColor
                                                                                          : set_arg::kDecoColor;
            arguments.Long(position, colour);
        }
        arguments.Call(charStyle, u"SetCharAttribute");
    });
}

void CancelCharAttributeOnRange(kelto::CDispatchPart& charStyle, int32_t attribute) {
    const char16_t* member = DecorationMemberName(attribute);
    if (!member) return;
    ShowingErrors([&] {
        if (IsBoldOrItalic(attribute)) {
            PutBoolProperty(charStyle, member, false);
            return;
        }
        // These need only their own member reset; the others go through one cancel call that can
        // clear several positions together.
        if (!TakesCharColourWithIt(attribute) && attribute != id::kShadow) {
            PutStandard(charStyle, member);
            return;
        }
        // A list of 23 reaches position 22, enough for the open face, shadow and colour positions;
        // italic (23) and bold (24) have already returned above.
        StyleArguments arguments(cancel_arg::kDecorationCount);
        if (attribute == id::kOpenFace) {
            arguments.Bool(cancel_arg::kOpenFaceEdge, true).Bool(cancel_arg::kOpenFacePattern, true);
        } else {
            arguments.Bool(DecorationCancelIndex(attribute), true);
        }
        // Shadow keeps its hands off the character colour, as its own colour has a separate
        // position.
        if (attribute != id::kShadow) arguments.Bool(cancel_arg::kCharColor, true);
        arguments.Call(charStyle, u"CancelCharAttribute");
    });
}

void SetInputStyleAttribute(kelto::CDispatchPart& inputStyle, int32_t attribute, int32_t value, int32_t colour) {
    const char16_t* member = DecorationMemberName(attribute);
    if (!member) return;
    ShowingErrors([&] {
        if (IsBoldOrItalic(attribute)) {
            PutBoolProperty(inputStyle, member, true);
            return;
        }
        if (value != -1) {
            // Open face needs two members, and the value given serves only as the sign that they
            // are to be written.
            if (attribute == id::kOpenFace) {
                PutValue(inputStyle, member, kOpenFaceEdgeWidth);
                PutValue(inputStyle, u"OpenFacePattern", kOpenFaceFill);
            } else {
                // Reverse and shadow get the number itself here, not the plain true that the range
                // call uses.
                PutValue(inputStyle, member, value);
            }
        }
        // An attribute without a colour member drops the colour without an error.
        const char16_t* colourMember = DecorationColorMemberName(attribute);
        if (colour != -1 && colourMember) PutValue(inputStyle, colourMember, colour);
    });
}

void CancelInputStyleAttribute(kelto::CDispatchPart& inputStyle, int32_t attribute) {
    const char16_t* member = DecorationMemberName(attribute);
    if (!member) return;
    ShowingErrors([&] {
        if (IsBoldOrItalic(attribute)) {
            PutBoolProperty(inputStyle, member, false);
            return;
        }
        PutStandard(inputStyle, member);
        if (TakesCharColourWithIt(attribute)) PutStandard(inputStyle, u"CharColor");
        if (attribute == id::kOpenFace) PutStandard(inputStyle, u"OpenFacePattern");
    });
}

}  // namespace klib
