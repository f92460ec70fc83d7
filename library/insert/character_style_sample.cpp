/*
 * Fills a list with style names, reads the caption of a list cell and sets up a style preview, all
 * through late-bound calls on the objects passed in. For the preview, the attributes of a named
 * style are read through StyleAttributes, scaled to the sample's units and written between Freeze
 * on and Freeze off. The standard style and names that yield no format object get fixed values
 * instead. CellCaption serves both the search for the chosen name and the caption query.
 */
#include "library/insert/character_style_sample.h"

#include <cmath>
#include <limits>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/insert_command_steps.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kStandardStyleName[] = u"標準";
constexpr char16_t kStandardFootnoteStyle[] = u"脚注(標準)";
constexpr int32_t kNoSpoltColour = 0xFFFFFF;

// A style's attribute as the sample takes it: empty when the style leaves it open.
class StyleAttributes {
public:
    explicit StyleAttributes(kelto::CDispatchPart& style) : style_(style) {}
    // The reference returned leads into value_, which the next Read clears and fills again, so
    // finish with one attribute before asking for another.
    const CMacroValue& Read(const char16_t* name) {
        value_.Clear();
        ReadMember(style_, name, value_);
        return kelto::Dereferenced(value_);
    }
    bool Given(const char16_t* name) { return !kelto::IsEmptyValue(Read(name)); }
    int32_t LongOr(const char16_t* name, int32_t fallback) { return klib::LongOr(Read(name), fallback); }
    // The value times `factor`, rounded, or `fallback` when empty; a product a long cannot hold
    // counts as empty.
    int32_t ScaledOr(const char16_t* name, double factor, int32_t fallback) {
        const CMacroValue& value = Read(name);
        if (kelto::IsEmptyValue(value)) return fallback;
        const double scaled = value.ToDouble() * factor;
        // The range test must come before the cast, because converting a double that the long
        // cannot hold is undefined. A NaN would pass the comparison, hence isfinite as well. With
        // factor 100 a value of 10.5 gives 1050.
        if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<int32_t>::max()) return fallback;
        return static_cast<int32_t>(std::lround(scaled));
    }
    std::u16string Text(const char16_t* name) {
        const CMacroValue& value = Read(name);
        return kelto::IsEmptyValue(value) ? std::u16string() : TextOf(value);
    }

private:
    kelto::CDispatchPart& style_;
    CMacroValue value_;
};

void PutBool(kelto::CDispatchPart& sample, const char16_t* name, bool value) {
    RequireMember(PutPropertyByName(sample, name, CMacroArgSpec().SetBool(value ? 1 : 0)));
}

void PutLongs(kelto::CDispatchPart& sample, std::initializer_list<const char16_t*> names, int32_t value) {
    for (const char16_t* name : names) PutRequiredLongMember(sample, name, value);
}

// Digits have no font of their own here and take the roman face and type. Empty parts are written
// too, which is how the reset clears the fonts of a style shown earlier.
void PutFonts(kelto::CDispatchPart& sample, const FontNameParts& japanese, const FontNameParts& roman) {
    PutRequiredTextMember(sample, u"JapaneseFontFace", japanese.face);
    PutRequiredTextMember(sample, u"JapaneseFontType", japanese.type);
    PutRequiredTextMember(sample, u"RomanFontFace", roman.face);
    PutRequiredTextMember(sample, u"RomanFontType", roman.type);
    PutRequiredTextMember(sample, u"NumericFontFace", roman.face);
    PutRequiredTextMember(sample, u"NumericFontType", roman.type);
}

// Writes fixed values without reading any style. They are on the same scales as those of
// ShowStyle: a CharSize of 500 is what a style size of 5 would give there, as sizes are multiplied
// by 100.
void ResetCharacterSample(kelto::CDispatchPart& sample, const std::u16string& text) {
    PutBool(sample, u"Freeze", true);
    PutRequiredTextMember(sample, u"DispString", text);
    PutLongs(sample,
             {u"CancelLineColor", u"CancelLineType", u"UpperLineColor", u"UpperLineType", u"UnderLineColor",
              u"UnderLineType", u"CharShadowFlag", u"ShadowColor", u"CharColor", u"FrameLineColor", u"FrameLineType",
              u"CharSpoltDegree"},
             0);
    PutRequiredLongMember(sample, u"CharSpoltPattern", 1);
    PutLongs(sample, {u"CharRotate", u"ReverseFlag", u"FillPatternColor", u"FillPatternType"}, 0);
    PutRequiredLongMember(sample, u"CharSize", 500);
    // Ratios are multiplied by 10 in ShowStyle, so 1000 matches a style ratio of 100.
    PutLongs(sample, {u"CharHscale", u"CharVscale"}, 1000);
    PutLongs(sample, {u"CharSpace", u"DotType"}, 0);
    PutFonts(sample, {}, {});
    PutBool(sample, u"Freeze", false);
}

// An absolute amount times 100 when the style gives one, else a relative one (percent of the shown
// size), else 0.
int32_t SpacingOf(StyleAttributes& style, const char16_t* absolute, const char16_t* relative, int32_t size) {
    // The absolute amount wins even when the style gives both; the relative one is looked at only
    // when the absolute is empty.
    if (style.Given(absolute)) return style.ScaledOr(absolute, 100, 0);
    if (!style.Given(relative)) return 0;
    // The product is formed in 64 bits so that it cannot overflow before the division. A relative
    // 25 at size 370 gives 9250 / 100 = 92, the fraction being dropped toward zero. A result
    // outside the long's range becomes 0, not the nearest limit.
    const int64_t amount = static_cast<int64_t>(style.LongOr(relative, 0)) * size / 100;
    return amount > std::numeric_limits<int32_t>::max() || amount < std::numeric_limits<int32_t>::min()
               ? 0
               : static_cast<int32_t>(amount);
}

// Attributes read through LongOr and ScaledOr are written even when the style leaves them open,
// with a fallback, so that the sample does not keep the value of the style shown before. Colour
// and size are held in locals because later steps need them: the size for relative spacing and
// base shift, the colour for reversed characters.
void ShowStyle(kelto::CDispatchPart& sample, kelto::CDispatchPart& format, const std::u16string& text) {
    StyleAttributes style(format);
    PutBool(sample, u"Freeze", true);
    PutRequiredTextMember(sample, u"DispString", text);
    const int32_t colour = style.LongOr(u"CharColor", 0);
    PutRequiredLongMember(sample, u"CharColor", colour);
    // The style's single DecoColor serves all the line colours, the frame and the fill pattern.
    PutLongs(sample, {u"UnderLineColor", u"UpperLineColor", u"CancelLineColor", u"FrameLineColor", u"FillPatternColor"},
             style.LongOr(u"DecoColor", 0));
    // The fallback is already in scaled units: a style without a size is shown at 370, the same as
    // a size of 3.7.
    const int32_t size = style.ScaledOr(u"CharSize", 100, 370);
    PutRequiredLongMember(sample, u"CharSize", size);
    // Characters and their shadow have separate scale properties and must get the same value to
    // keep the same shape. A ratio of 80 gives 800; an open one gives 1000, the same as a ratio of
    // 100.
    PutLongs(sample, {u"CharVscale", u"ShadowVscale"}, style.ScaledOr(u"CharVRatio", 10, 1000));
    PutLongs(sample, {u"CharHscale", u"ShadowHscale"}, style.ScaledOr(u"CharHRatio", 10, 1000));
    PutRequiredLongMember(sample, u"CharSpace", SpacingOf(style, u"AbsCharSpace", u"RelCharSpace", size));
    PutRequiredLongMember(sample, u"CharYPos", SpacingOf(style, u"AbsBaseShift", u"RelBaseShift", size));
    PutLongs(sample, {u"CharRotate", u"ShadowRotate"}, style.ScaledOr(u"RotateAngle", 10, 0));
    const int32_t reverse = style.LongOr(u"Reverse", 0);
    PutRequiredLongMember(sample, u"ReverseFlag", reverse);
    // Only a Reverse of exactly 1 passes the character colour on; any other value, or none, gives
    // the constant.
    PutLongs(sample, {u"CharSpoltColor", u"ShadowSpoltColor"}, reverse == 1 ? colour : kNoSpoltColour);
    PutLongs(sample, {u"CharSpoltDegree", u"ShadowSpoltDegree"}, style.LongOr(u"OpenFaceEdge", 0));
    PutLongs(sample, {u"CharSpoltPattern", u"ShadowSpoltPattern"}, style.LongOr(u"OpenFacePattern", 0));
    PutRequiredLongMember(sample, u"FillPatternType", style.LongOr(u"PATTERN", 0));
    PutRequiredLongMember(sample, u"UnderLineType", style.LongOr(u"UnderLine", 0));
    PutRequiredLongMember(sample, u"UpperLineType", style.LongOr(u"UpperLine", 0));
    PutRequiredLongMember(sample, u"CancelLineType", style.LongOr(u"StrikeThrough", 0));
    PutRequiredLongMember(sample, u"FrameLineType", style.LongOr(u"CharBorder", 0));
    CMacroValue dot;
    // AsideDot is handed on as the style gave it, without a fallback or a conversion to a long.
    // The copy keeps it apart from the buffer that the font reads below overwrite.
    dot.Copy(style.Read(u"AsideDot"));
    RequireMember(PutPropertyByName(sample, u"DotType", CMacroArgSpec().SetValueRef(&dot)));
    PutFonts(sample, SplitFontName(style.Text(u"JapaneseFontName")), SplitFontName(style.Text(u"RomanFontName")));
    PutRequiredLongMember(sample, u"ShadowDistance", 200);
    PutRequiredLongMember(sample, u"ShadowDirection", 450);
    // Without a Shadow attribute the shadow colour is put to 0 as well, whatever ShadowColor holds
    // in the style.
    const bool shadow = style.Given(u"Shadow");
    PutRequiredLongMember(sample, u"CharShadowFlag", shadow ? style.LongOr(u"Shadow", 0) : 0);
    PutRequiredLongMember(sample, u"ShadowColor", shadow ? style.LongOr(u"ShadowColor", 0) : 0);
    PutBool(sample, u"Freeze", false);
}

std::u16string CellCaption(kelto::CDispatchPart& list, int32_t index) {
    const plat::ComPtr<kelto::CDispatchPart> cells = RequireObjectProperty(list, u"Cells");
    CMacroValue cell;
    RequireMember(CallMethodByName(*cells, u"Item", &cell, CMacroArgSpec().SetLong(index)));
    return ReadTextMember(*RequireObject(cell), u"Caption");
}

}  // namespace

FontNameParts SplitFontName(std::u16string_view name) {
    // Later commas stay in the type: "A,B,C" gives face "A" and type "B,C", while "A," gives face
    // "A" and an empty type.
    const size_t comma = name.find(u',');
    if (comma == std::u16string_view::npos) return {};
    return {std::u16string(name.substr(0, comma)), std::u16string(name.substr(comma + 1))};
}

void EntryCharacterStyleListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    std::u16string chosen = TextOf(*args.GetItem(0));
    // An empty name selects the standard style, which the steps below make sure is in the list.
    if (chosen.empty()) chosen = kStandardStyleName;
    const plat::ComPtr<kelto::CDispatchPart> list = RequireObject(*args.GetItem(1));
    CallPlainMethod(*list, u"RemoveAll");
    const plat::ComPtr<kelto::CDispatchPart> styles =
        RequireObjectProperty(*RequiredGlobal(u"Document"), u"StyleFormats");
    CMacroValue names;
    RequireMember(CallMethodByName(*styles, u"GetNameList", &names, CMacroArgSpec().SetLong(1)));
    bool hasStandard = false;
    const CMacroValue& held = kelto::Dereferenced(names);
    if (held.GetType() == kelto::macro_type::kArray && held.GetArray()) {
        // Elements are read from 1 until one is missing, so a gap would end the list. An empty
        // array, like a value that is no array, leaves only the standard name to be added below.
        for (int32_t k = 1;; ++k) {
            const CMacroValue* element = ArrayElement(held, k);
            if (!element) break;
            const std::u16string name = TextOf(*element);
            hasStandard = hasStandard || name == kStandardStyleName;
            RequireMember(CallMethodByName(*list, u"AddTail", nullptr, CMacroArgSpec().SetWide(name.c_str())));
        }
    }
    if (!hasStandard) {
        RequireMember(CallMethodByName(*list, u"AddTail", nullptr, CMacroArgSpec().SetWide(kStandardStyleName)));
    }
    // The sorting must be set before the search: focus goes by cell number, and a later reordering
    // could leave the number found on another name.
    PutRequiredLongMember(*list, u"Sorted", 1);
    CMacroValue count;
    RequireMember(CallMethodByName(*list, u"GetCount", &count));
    const int32_t cells = kelto::Dereferenced(count).ToLong();
    for (int32_t i = 1; i <= cells; ++i) {
        // The first cell with the name takes the focus and ends the search; when no cell has it,
        // the focus is not set here.
        if (CellCaption(*list, i) != chosen) continue;
        RequireMember(CallMethodByName(*list, u"SetFocusIndex", nullptr, CMacroArgSpec().SetLong(i)));
        return;
    }
}

void GetCharacterStyleForCvgProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string caption =
        CellCaption(*RequireObject(*args.GetItem(0)), kelto::Dereferenced(*args.GetItem(1)).ToLong());
    result.Clear();
    SetTextValue(result, caption);
}

void DisplayCharacterStyleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> sample = RequireObject(*args.GetItem(0));
    const std::u16string name = TextOf(*args.GetItem(1));
    const std::u16string text = TextOf(*args.GetItem(2));
    // The standard name is answered before the lookup, so a format stored under that name is not
    // consulted.
    if (name == kStandardStyleName) {
        ResetCharacterSample(*sample, text);
        return;
    }
    const plat::ComPtr<kelto::CDispatchPart> styles =
        RequireObjectProperty(*RequiredGlobal(u"Document"), u"StyleFormats");
    CMacroValue item;
    RequireMember(CallMethodByName(*styles, u"Item", &item, CMacroArgSpec().SetWide(name.c_str())));
    // A name without a format object is not treated as an error here; it falls through to the
    // fixed values below.
    const plat::ComPtr<kelto::CDispatchPart> format = ObjectOf(item);
    if (format) {
        ShowStyle(*sample, *format, text);
        return;
    }
    ResetCharacterSample(*sample, text);
    if (name != kStandardFootnoteStyle) return;
    // These puts must follow the reset, which has just written 1000 to CharHscale and CharVscale;
    // 500 halves them.
    PutLongs(*sample, {u"CharHscale", u"ShadowHscale", u"CharVscale", u"ShadowVscale"}, 500);
    PutRequiredLongMember(*sample, u"CharYPos", -250);
}

}  // namespace klib
