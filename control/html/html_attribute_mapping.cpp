/*
 * Carries an imported page's paragraph and run records onto the text, one paragraph or one run a
 * call. For a paragraph it finds or makes the attribute block at the position and writes the
 * values key by key, adding up how far the text grows. For a run it first settles what holds for
 * the whole run, namely font, bold, italic and character style, and then patches the characters'
 * own records slice by slice. The two paths share no state. A run without attributes and a plain
 * paragraph without them return before the text is touched.
 */
#include "control/html/html_attribute_mapping.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "control/html/html_style_set.h"
#include "control/styles/font_table.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_value_packers.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_description.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr uint16_t kIndentUnit = 1;  // 0.01 mm
constexpr int32_t kWideSpace = 141;  // 0.01 mm before a widely spaced paragraph
constexpr uint8_t kScriptRatio = 50;  // percent of width and height for super- and subscript
constexpr int32_t kRaised = 1;
constexpr int32_t kLowered = 2;
// A superscript's raise, relative to the character (the unit switch's first value): the
// half-size form raised by a quarter that the export reads back as superscript.
constexpr int16_t kSuperscriptRaise = 25;
constexpr uint32_t kRelativeShiftUnit = 1;
constexpr uint32_t kSingleLine = 1;
constexpr uint32_t kColourBits = 0x00FFFFFF;  // a colour of the page is red, green and blue only
// At most this many names of a face list are offered to the font service.
constexpr int32_t kMaxFaceNames = 16;
// Records are read and written in slices of this many.
constexpr int32_t kRecordSlice = 256;

// Alignment codes of the model and their block values.
struct AlignmentValue {
    int32_t code;
    char16_t value;
};
constexpr std::array<AlignmentValue, 3> kAlignments{{
    {html::kAlignLeft, 0},
    {html::kAlignCentre, 1},
    {html::kAlignRight, 2},
}};

// Null for a code outside the table; ApplyParaAttrs then writes no alignment, and skips a plain
// paragraph altogether.
const AlignmentValue* AlignmentOf(int32_t code) {
    for (const AlignmentValue& entry : kAlignments) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

// Left counts as no alignment, so a left-aligned plain paragraph without indents or wide spacing
// gets no block.
bool HasParaAttributes(const html::HtmlParaRecord& record) {
    return record.alignment != html::kAlignLeft || record.leftIndent != 0 || record.rightIndent != 0 ||
           record.wideSpacing != 0;
}

bool HasCharAttributes(const html::HtmlCharRecord& record) {
    const html::HtmlCharStyle& s = record.style;
    const bool flag = s.bold || s.cite || s.code || s.dfn || s.em || s.italic || s.kbd || s.samp || s.strike ||
                      s.strong || s.superscript || s.subscript || s.tt || s.underline || s.var;
    // Colour 0 is a real colour (black); only -1 stands for none. Size 0 and an empty face list
    // count as not set.
    return flag || record.size != 0 || record.colour != -1 || (record.faces != nullptr && record.faces[0] != 0);
}

// The result is a view into the caller's string and lasts only as long as that string. A name of
// blanks alone comes out empty.
std::u16string_view Trimmed(std::u16string_view name) {
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    return name;
}

// The id of the first face of the comma-separated list that the font service knows.
int16_t FirstKnownFace(CFontTable& fonts, const char16_t* faces) {
    if (faces == nullptr) return CFontTable::kNoFont;
    std::u16string_view rest(faces);
    for (int32_t tried = 0; !rest.empty() && tried < kMaxFaceNames;) {
        // Without a further comma the whole rest is the name, and the loop ends after it. For
        // "Foo, Arial" the first pass tries Foo and the second Arial, with the blank trimmed off.
        const size_t comma = rest.find(u',');
        const std::u16string_view name = Trimmed(rest.substr(0, comma));
        rest = comma == std::u16string_view::npos ? std::u16string_view{} : rest.substr(comma + 1);
        // Empty and overlong names are passed over without counting towards the limit; rest has
        // already moved on, so the loop still ends.
        if (name.empty() || name.size() >= plat::kFontNameUnits) continue;
        ++tried;
        const int16_t id = HtmlFontId(fonts, name, plat::kRegularStyleName);
        if (id != CFontTable::kNoFont) return id;
    }
    return CFontTable::kNoFont;
}

// What a run sets on each of its records.
struct CharLook {
    // A reference, so the look must not outlive the run record it was made from.
    const html::HtmlCharRecord& run;
    int16_t font = CFontTable::kNoFont;
    bool bold = false;
    bool italic = false;
    uint16_t style = kNoHtmlStyle;
};

// The element of the run and what the later elements add, in the order of precedence.
struct ElementFlag {
    int32_t html::HtmlCharStyle::*flag;
    int32_t code;
};
constexpr std::array<ElementFlag, 9> kElementOrder{{
    {&html::HtmlCharStyle::var, html_char::kVar},
    {&html::HtmlCharStyle::tt, html_char::kTt},
    {&html::HtmlCharStyle::strong, html_char::kStrong},
    {&html::HtmlCharStyle::samp, html_char::kSamp},
    {&html::HtmlCharStyle::kbd, html_char::kKbd},
    {&html::HtmlCharStyle::em, html_char::kEm},
    {&html::HtmlCharStyle::dfn, html_char::kDfn},
    {&html::HtmlCharStyle::code, html_char::kCode},
    {&html::HtmlCharStyle::cite, html_char::kCite},
}};

// The first flag set in table order becomes the element and adds nothing to bold or italic itself;
// flags after it can only add. STRONG with EM gives STRONG plus italic, TT with STRONG gives TT
// plus bold, and SAMP after VAR leaves no trace.
int32_t ElementOfRun(const html::HtmlCharStyle& style, bool& bold, bool& italic) {
    int32_t element = html_char::kNone;
    for (const ElementFlag& entry : kElementOrder) {
        if (style.*entry.flag == 0) continue;
        if (element == html_char::kNone) {
            element = entry.code;
            continue;
        }
        if (entry.code == html_char::kStrong) bold = true;
        if (entry.code == html_char::kEm || entry.code == html_char::kDfn || entry.code == html_char::kCite) italic = true;
    }
    return element;
}

// Only what the run sets is overwritten. The other fields keep what the record held, which is why
// ApplyCharAttrs reads the records before it writes them.
void ApplyLook(const CharLook& look, CTextAttrRecord& record) {
    const html::HtmlCharStyle& s = look.run.style;
    if (s.strike != 0) record.SetStrikeThrough(kSingleLine);
    if (s.underline != 0) record.SetUnderLine(kSingleLine);
    if (s.superscript != 0 || s.subscript != 0) {
        record.CharHRatio = kScriptRatio;
        record.CharVRatio = kScriptRatio;
        // Superscript wins when both flags are set. Only it gets a base shift; a subscript keeps
        // the shift its record had.
        record.SetBasePosition(s.superscript != 0 ? kRaised : kLowered);
        if (s.superscript != 0) {
            record.BaseShift = kSuperscriptRaise;
            // The unit is a two-bit field, so it is cleared first: setting 1 on top of an old
            // value of 2 would leave 3.
            record.Flags = (record.Flags & ~(3u << CTextAttrRecord::kBaseShiftUnitShift)) |
                           (kRelativeShiftUnit << CTextAttrRecord::kBaseShiftUnitShift);
        }
    }
    // A size outside 1 to 7, 0 included, keeps the record's own size.
    if (look.run.size >= 1 && look.run.size <= 7) record.CharSize = static_cast<uint16_t>(SizeOfHtml(look.run.size));
    if (look.run.colour != -1) {
        const uint32_t colour = static_cast<uint32_t>(look.run.colour) & kColourBits;
        record.CharColor = colour;
        record.DecoColor = colour;
    }
    if (look.font != CFontTable::kNoFont) record.Font = static_cast<uint16_t>(look.font);
    if (look.bold) record.SetBold(true);
    if (look.italic) record.SetItalic(true);
    if (look.style != kNoHtmlStyle) record.StyleFormatId = look.style;
    record.Flags |= CTextAttrRecord::kNotBlank;
}

}  // namespace

bool ApplyParaAttrs(CTextStore& text, const html::HtmlParaRecord& record, int32_t position, uint16_t styleId,
                    int32_t& inserted) {
    inserted = 0;
    const bool plain = IsPlainParaKind(record.element) == 0;
    const AlignmentValue* alignment = AlignmentOf(record.alignment);
    // Returns before a block is made, so the text does not grow for nothing. With an unknown
    // alignment code a plain paragraph gets no indents or spacing either, while another kind goes
    // on and just gets no alignment.
    if (plain && (!HasParaAttributes(record) || alignment == nullptr)) return true;
    if (position < 0 || position >= text.GetCount()) return false;

    CAttrBlock block(&text);
    // A new block adds units to the text, so its length counts towards inserted even if a later
    // value fails.
    if (block.Locate(position) != 1) {
        int32_t length = 0;
        if (block.Create(position, length) != 1) return false;
        inserted += length;
    }
    int32_t delta = 0;
    // SetValue reports in delta how far this one write changed the text; the caller needs the sum
    // to shift its later positions.
    const auto set = [&](uint16_t key, int32_t n, const char16_t* values) {
        if (block.SetValue(key, n, values, delta) != 1) return false;
        inserted += delta;
        return true;
    };
    if (styleId != kNoHtmlStyle) {
        const char16_t style[1] = {styleId};
        if (!set(html_block_key::kStyle, 1, style)) return false;
    }
    if (alignment != nullptr) {
        const char16_t value[1] = {alignment->value};
        if (!set(html_block_key::kAlignment, 1, value)) return false;
    }
    // Worked out in 64 bits, since a large step count times 925 can pass the 32-bit range, and
    // clamped afterwards. Two steps give 1850, which is 18.5 mm.
    const int64_t left = int64_t{record.leftIndent} * kHtmlIndentStep;
    const int64_t right = int64_t{record.rightIndent} * kHtmlIndentStep;
    // One positive side is enough to write both: two steps on the left and none on the right are
    // packed as 1850, 0, 1850, 0 after the unit.
    if (left > 0 || right > 0) {
        const auto clamped = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        char16_t indents[5];
        const int32_t n = PackUnitQuad(indents, kIndentUnit, clamped(left), clamped(right), clamped(left), clamped(right));
        if (!set(html_block_key::kIndents, n, indents)) return false;
    }
    if (record.wideSpacing != 0) {
        char16_t space[2];
        const int32_t n = PackFlagged31(space, true, kWideSpace);
        if (!set(html_block_key::kSpaceBefore, n, space)) return false;
    }
    return true;
}

bool ApplyCharAttrs(const HtmlAttributeTarget& target, const html::HtmlCharRecord& run, int32_t paraElement,
                    int32_t position, int32_t length) {
    if (!HasCharAttributes(run) || length == 0) return true;
    const int32_t textEnd = target.text.GetCount() - 1;  // the end mark keeps its record
    // Comparing with textEnd - position avoids a sum of position and length that could overflow.
    // With 10 units in the text textEnd is 9, so a run at 5 may cover at most 4 characters.
    if (position < 0 || length < 0 || position > textEnd || length > textEnd - position) return false;

    CharLook look{run};
    look.bold = run.style.bold != 0;
    look.italic = run.style.italic != 0;
    look.font = FirstKnownFace(target.fonts, run.faces);
    if (look.font != CFontTable::kNoFont) {
        // An explicit face keeps the look that the paragraph's style gives.
        if (paraElement == html_para::kAddress) look.italic = true;
        if (paraElement >= html_para::kH1 && paraElement <= html_para::kH6) look.bold = true;
    }
    const int32_t element = ElementOfRun(run.style, look.bold, look.italic);
    // The style is settled before any record is written, so a failure here leaves the characters
    // as they were. Without an element look.style stays kNoHtmlStyle and ApplyLook leaves the
    // style id alone.
    if (element != html_char::kNone && !EnsureCharStyle(target.styles, target.fonts, element, look.style)) return false;

    std::array<CTextAttrRecord, kRecordSlice> records;
    // A run of 600 goes in slices of 256, 256 and 88. When a later slice fails, the earlier ones
    // stay written.
    for (int32_t done = 0; done < length;) {
        const int32_t n = std::min(kRecordSlice, length - done);
        if (target.text.GetCharAttrs(position + done, n, records.data()) != n) return false;
        for (int32_t i = 0; i < n; ++i) ApplyLook(look, records[static_cast<size_t>(i)]);
        if (target.text.SetCharAttrs(position + done, n, records.data()) != n) return false;
        done += n;
    }
    return true;
}

}  // namespace vlk
