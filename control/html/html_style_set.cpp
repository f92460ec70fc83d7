/*
 * Holds the element tables of the HTML styles and creates, finds and names styles from them.
 * Lookups by code or name go straight to the tables, while creation runs through EnsureStyle,
 * which builds a record only when the sheet has no style of that name. A style's settings
 * therefore depend on which caller came first: the whole set and a single paragraph use different
 * recipes.
 */
#include "control/html/html_style_set.h"

#include <array>
#include <iterator>
#include <string>

#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "platform/text/font_description.h"
#include "platform/util/ascii_case.h"

namespace vlk {

namespace {

constexpr std::u16string_view kMincho = u"ＭＳ 明朝";
constexpr std::u16string_view kGothic = u"ＭＳ ゴシック";
constexpr std::u16string_view kBold = plat::kBoldStyleName;
constexpr std::u16string_view kItalic = plat::kItalicStyleName;

// Font slots after the first take the first slot's font.
constexpr int16_t kAsFirstSlot = -2;
// Space before and after of the P and heading styles made on demand, 0.01 mm.
constexpr int32_t kParagraphSpace = 71;
constexpr uint8_t kAbsolute = 1;
// The DD style made on demand: indents counted in characters, four in the shifted places.
constexpr uint8_t kIndentInCharacters = 0;
constexpr int32_t kDdShift = 4;

struct StyleSpec {
    int32_t code;
    std::u16string_view name;
    // With an empty face MakeRecord sets no font, and the record keeps the font slots that the
    // reset gave it.
    std::u16string_view face;   // "" none
    std::u16string_view style;  // style word of the face
    int32_t size;               // 0.01 mm; 0 unset
};

// Paragraph styles: P first (made only on demand), then the style set in its order.
constexpr std::array<StyleSpec, 10> kParaStyles{{
    {html_para::kP, u"P", {}, {}, 0},
    {3, u"H1", kGothic, kBold, 741},
    {4, u"H2", kGothic, kBold, 617},
    {5, u"H3", kGothic, kBold, 494},
    {6, u"H4", kGothic, kBold, 370},
    {7, u"H5", kGothic, kBold, 296},
    {8, u"H6", kGothic, kBold, 222},
    {html_para::kAddress, u"ADDRESS", kMincho, kItalic, 0},
    {html_para::kDd, u"DD", {}, {}, 0},
    {html_para::kDt, u"DT", {}, {}, 0},
}};

constexpr std::array<StyleSpec, 9> kCharStyles{{
    {html_char::kCite, u"CITE", kMincho, kItalic, 0},
    {html_char::kCode, u"CODE", kGothic, plat::kRegularStyleName, 0},
    {html_char::kDfn, u"DFN", kMincho, kItalic, 0},
    {html_char::kEm, u"EM", kMincho, kItalic, 0},
    {html_char::kKbd, u"KBD", kGothic, plat::kRegularStyleName, 0},
    {html_char::kSamp, u"SAMP", kGothic, plat::kRegularStyleName, 0},
    {html_char::kStrong, u"STRONG", kMincho, kBold, 0},
    {html_char::kTt, u"TT", kGothic, plat::kRegularStyleName, 0},
    {html_char::kVar, u"VAR", kGothic, plat::kRegularStyleName, 0},
}};

// The heading sizes are taken from the same scale: H1 has the value of size 6 (741), H4 that of
// size 3 (370) and H6 that of size 1 (222).
constexpr std::array<int32_t, 7> kHtmlSizes{222, 296, 370, 494, 617, 741, 1111};
constexpr int32_t kDefaultHtmlSize = 3;

// How a style record is made: as part of the whole set, or alone when a paragraph needs it.
enum class Recipe { kStyleSet, kOnDemand };

template <size_t N>
const StyleSpec* SpecOfCode(const std::array<StyleSpec, N>& specs, int32_t code) {
    for (const StyleSpec& spec : specs) {
        if (spec.code == code) return &spec;
    }
    return nullptr;
}

template <size_t N>
int32_t CodeOfName(const std::array<StyleSpec, N>& specs, std::u16string_view name) {
    for (const StyleSpec& spec : specs) {
        if (plat::EqualsNoCaseAscii(spec.name, name)) return spec.code;
    }
    // 0 equals kNone in both code groups, so it cannot be mistaken for an element.
    return 0;
}

bool IsHeading(int32_t code) { return code >= html_para::kH1 && code <= html_para::kH6; }

// The unset look of the headings' own settings: line length not applied, character spacing
// relative 0.
void SetHeadingLook(CTextLayoutStyle& record) {
    record.LineLengthMode = 1;
    record.CharSpaceMode = 0;
    record.CharSpace = 0;
}

void SetParagraphSpace(CTextLayoutStyle& record) {
    record.ParaTopSpaceMode = kAbsolute;
    record.ParaBottomSpaceMode = kAbsolute;
    record.ParaTopSpace = kParagraphSpace;
    record.ParaBottomSpace = kParagraphSpace;
}

// The font is set for both kinds of style; everything after the kind check applies to paragraph
// styles alone. The recipe matters for ADDRESS, P, DD and the headings, and the remaining styles
// come out the same either way.
CTextLayoutStyle MakeRecord(CFontTable& fonts, const StyleSpec& spec, uint8_t kind, Recipe recipe) {
    CTextLayoutStyle record{};
    ResetTextLayoutStyle(record);
    record.Kind = kind;
    if (!spec.face.empty()) {
        const int16_t font = HtmlFontId(fonts, spec.face, spec.style);
        // A font that cannot be had is no failure: the style is still made, with its font slots as
        // reset.
        if (font != CFontTable::kNoFont) {
            record.FontIds[0] = font;
            for (size_t slot = 1; slot < std::size(record.FontIds); ++slot) record.FontIds[slot] = kAsFirstSlot;
        }
    }
    if (kind != CTextLayoutStyle::kListedStyle) return record;
    const bool heading = IsHeading(spec.code);
    if (heading) record.CharSize = spec.size;
    // ADDRESS gets this look only as part of the whole set; made on demand it keeps the reset
    // values.
    if (heading || (recipe == Recipe::kStyleSet && spec.code == html_para::kAddress)) SetHeadingLook(record);
    if (recipe == Recipe::kOnDemand) {
        // H1 made by the set has no such spacing. Since EnsureStyle finds it by name afterwards,
        // the spacing appears only when the heading is missing at the time a paragraph needs it.
        if (heading || spec.code == html_para::kP) SetParagraphSpace(record);
        if (spec.code == html_para::kDd) {
            record.IndentMode = kIndentInCharacters;
            record.IndentHead = 0;
            record.IndentEnd = 0;
            record.IndentHeadShiftBase = kDdShift;
            record.IndentEndShiftBase = kDdShift;
        }
    }
    return record;
}

// The id of the style of the name, made from the spec when the sheet has none.
bool EnsureStyle(CLayoutStyleSheet& styles, CFontTable& fonts, const StyleSpec& spec, uint8_t kind, Recipe recipe,
                 uint16_t& outId) {
    uint16_t id = kNoHtmlStyle;
    // The name alone decides. The settings of a style found here are neither compared with the
    // spec nor changed.
    if (styles.GetTextStyleByName(spec.name, &id, nullptr) != 0) {
        outId = id;
        return true;
    }
    const CTextLayoutStyle record = MakeRecord(fonts, spec, kind, recipe);
    // AddTextStyle signals success with 0, the opposite of GetTextStyleByName just above.
    if (styles.AddTextStyle(record, spec.name, &id, CLayoutStyleSheet::kAnyStyleId) != 0) return false;
    outId = id;
    return true;
}

}  // namespace

int32_t ParaElementOf(std::u16string_view name) {
    const int32_t code = CodeOfName(kParaStyles, name);
    // P is in the table for the sake of its name and its creation, so a style called P has to be
    // turned into "no element" here.
    return code == html_para::kP ? html_para::kNone : code;
}

int32_t CharElementOf(std::u16string_view name) { return CodeOfName(kCharStyles, name); }

std::u16string_view ParaElementName(int32_t code) {
    const StyleSpec* spec = SpecOfCode(kParaStyles, code);
    return spec != nullptr ? spec->name : std::u16string_view{};
}

std::u16string_view CharElementName(int32_t code) {
    const StyleSpec* spec = SpecOfCode(kCharStyles, code);
    return spec != nullptr ? spec->name : std::u16string_view{};
}

int32_t IsPlainParaKind(int32_t code) {
    const bool plain = code == html_para::kP || (code >= html_para::kFirstList && code <= html_para::kLastList);
    return plain ? 0 : 1;
}

int32_t SizeOfHtml(int32_t size) {
    // Out-of-range sizes become 3 before the shift to a zero-based index: 9 becomes 3, index 2,
    // and gives 370, while 7 gives index 6 and 1111.
    const int32_t index = (size >= 1 && size <= 7 ? size : kDefaultHtmlSize) - 1;
    return kHtmlSizes[static_cast<size_t>(index)];
}

int16_t HtmlFontId(CFontTable& fonts, std::u16string_view face, std::u16string_view style) {
    std::u16string key(face);
    key += u',';
    // The key always has a style part; an empty style is spelled out as the regular one.
    key += style.empty() ? plat::kRegularStyleName : style;
    int16_t id = CFontTable::kNoFont;
    // The id is used only when the call reports success, whatever it may have written before
    // failing.
    return fonts.FindOrAddByName(id, key) != 0 ? id : CFontTable::kNoFont;
}

int32_t CreateHtmlStyleSet(CLayoutStyleSheet& styles, CFontTable& fonts) {
    uint16_t id = kNoHtmlStyle;
    for (const StyleSpec& spec : kParaStyles) {
        // P is left to EnsureParaStyle, which gives it the paragraph spacing of the on-demand
        // recipe.
        if (spec.code == html_para::kP) continue;
        if (!EnsureStyle(styles, fonts, spec, CTextLayoutStyle::kListedStyle, Recipe::kStyleSet, id)) return 0;
    }
    for (const StyleSpec& spec : kCharStyles) {
        // Character styles are added as unlisted ones. A failure returns at once and does not
        // remove the styles added so far.
        if (!EnsureStyle(styles, fonts, spec, CTextLayoutStyle::kUnlistedStyle, Recipe::kStyleSet, id)) return 0;
    }
    return 1;
}

bool EnsureParaStyle(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId) {
    outId = kNoHtmlStyle;
    const StyleSpec* spec = SpecOfCode(kParaStyles, code);
    // A code without a spec counts as success, so the caller must look at outId and not only at
    // the result. Code 2, for example, has no entry: the result is true and outId stays
    // kNoHtmlStyle.
    return spec == nullptr || EnsureStyle(styles, fonts, *spec, CTextLayoutStyle::kListedStyle, Recipe::kOnDemand, outId);
}

bool EnsureCharStyle(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId) {
    outId = kNoHtmlStyle;
    const StyleSpec* spec = SpecOfCode(kCharStyles, code);
    return spec == nullptr ||
           EnsureStyle(styles, fonts, *spec, CTextLayoutStyle::kUnlistedStyle, Recipe::kOnDemand, outId);
}

bool ParaStyleIdOf(CLayoutStyleSheet& styles, CFontTable& fonts, int32_t code, uint16_t& outId) {
    // The check comes before EnsureParaStyle because that function would create the P style for
    // code 1, which a plain paragraph must not take.
    if (IsPlainParaKind(code) == 0) {
        outId = kNoHtmlStyle;
        return true;
    }
    return EnsureParaStyle(styles, fonts, code, outId);
}

}  // namespace vlk
