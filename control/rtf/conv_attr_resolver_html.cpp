// The resolver's answers for the HTML export's character runs: whether a character style still
// looks like its phrase element, the half-size forms HTML writes as superscript and subscript,
// the decorations HTML cannot show, and tab and space fields as widths and drawn rules.

#include <array>
#include <cstdlib>
#include <string_view>

#include "control/rtf/conv_attr_resolver.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr std::u16string_view kRunsMinchoFace = u"ＭＳ 明朝";
constexpr std::u16string_view kRunsGothicFace = u"ＭＳ ゴシック";
constexpr uint32_t kRunsUnsetColour = 0xFFFFFFFF;
constexpr uint16_t kRunsTabFieldKind = 9;
constexpr uint16_t kRunsSpaceFieldKind = 21;
// Bits of the field value of tab and space fields.
constexpr uint32_t kRunsLengthGiven = 0x8;
// Looked at only when a length is given: when set, the field's word is itself a length; when
// clear, it counts tenths of a character.
constexpr uint32_t kRunsLengthAbsolute = 0x10;
constexpr int32_t kRunsHalfRatio = 50;
constexpr int32_t kRunsLeaderCharacterStyle = 200;
// Tab fields carry five data units, space fields six.
constexpr int32_t kRunsMaxLineFieldData = 16;

// A style value that is set and not 0.
template <class Value>
bool RunsDecorationSet(Value value, Value unset) {
    return value != 0 && value != unset;
}

// The position kind of a 2-bit switch (1, 2, 3 give 0, 1, 2); -1 unset.
int32_t RunsPositionKindOfSwitch(uint32_t value) { return value >= 1 && value <= 3 ? static_cast<int32_t>(value) - 1 : -1; }

struct RunsScriptPlacement {
    int32_t kind = -1;        // position kind 0-2, -1 none
    int32_t offsetKind = -1;  // 0 relative, 1 absolute, -1 no offset
    int32_t offset = 0;
};

}  // namespace

bool CConvAttrResolver::CharStyleName(const CTextAttrRecord& record, std::u16string& name) const {
    if (CharStyle(record) == nullptr) return false;
    return styles_->GetTextStyleById(record.StyleFormatId, nullptr, &name) != 0;
}

// Accepts a phrase element only while the style still has the font that element stands for.
// Elements 1, 3, 4 and 7 need the face and a simulated slant or weight, the Gothic ones the face
// alone; size and colour are not compared.
bool CConvAttrResolver::CharStyleLooksLike(const CTextAttrRecord& record, int32_t element, CFontTable& fonts) const {
    const CTextLayoutStyle* style = CharStyle(record);
    // Slot 1 must defer to slot 0, so that one font speaks for the style; a second font of its own
    // ends the match for every element.
    if (style == nullptr || style->FontIds[0] < 0 || style->FontIds[1] != CParaAttrData::kFontSameAsSlot0) return false;
    const int16_t font = style->FontIds[0];
    CWString face;
    if (!fonts.GetFaceName(font, face)) return false;
    const uint32_t simulation = fonts.GetStyleSimulation(font);
    switch (element) {
        case 1:
        case 3:
        case 4: return face.View() == kRunsMinchoFace && (simulation & CFontTable::kSimulatedItalic) != 0;
        case 7: return face.View() == kRunsMinchoFace && (simulation & CFontTable::kSimulatedBold) != 0;
        case 2:
        case 5:
        case 6:
        case 8:
        case 9: return face.View() == kRunsGothicFace;
        default: return false;
    }
}

// A size on the record wins over the one in its character style. The result 0 means that neither
// sets a size, which is what the half-size forms below require.
int32_t CConvAttrResolver::CharStyleSize(const CTextAttrRecord& record) const {
    if (record.CharSize != 0) return record.CharSize;
    const CTextLayoutStyle* style = CharStyle(record);
    return style != nullptr && style->CharSize > 0 && style->CharSize != 0x7FFFFFFF ? style->CharSize : 0;
}

namespace {

// Where the character level and the paragraph place a character: the position kind from the
// record, its character style, the paragraph's block or its style; the offset from the record
// or its character style only.
RunsScriptPlacement RunsPlacementOf(const CTextAttrRecord& record, const CTextLayoutStyle* charStyle,
                            const CParaAttrData& paragraph, const CTextLayoutStyle* paraStyle) {
    RunsScriptPlacement placement;
    // Each level is asked only while the kind is still -1, from the record outwards to the
    // paragraph's style. Values above 2 count as not set and fall through to the next level.
    placement.kind = RunsPositionKindOfSwitch(record.GetSwitch(CTextAttrRecord::kBasePositionShift));
    if (placement.kind < 0 && charStyle != nullptr && charStyle->BasePosition <= 2) placement.kind = charStyle->BasePosition;
    if (placement.kind < 0 && paragraph.BasePosition <= 2) placement.kind = paragraph.BasePosition;
    if (placement.kind < 0 && paraStyle != nullptr && paraStyle->BasePosition <= 2) placement.kind = paraStyle->BasePosition;
    // Units 1 and 2 become offset kinds 0 and 1, the numbering of the style's own mode. Once the
    // record names a unit, its offset counts even when it is 0, and the style's shift is not read.
    const uint32_t unit = record.GetSwitch(CTextAttrRecord::kBaseShiftUnitShift);
    if (unit == 1 || unit == 2) {
        placement.offsetKind = static_cast<int32_t>(unit) - 1;
        placement.offset = record.BaseShift;
    } else if (charStyle != nullptr && charStyle->BaseShiftMode <= 1) {
        placement.offsetKind = charStyle->BaseShiftMode;
        placement.offset = -charStyle->BaseShift;  // the style keeps the opposite sign
    }
    return placement;
}

}  // namespace

namespace {

// The placement of a half-size character (both ratios 50, from the record or its character
// style) without a size of its own; none for any other character.
std::optional<RunsScriptPlacement> RunsHalfSizePlacement(const CTextAttrRecord& record, const CTextLayoutStyle* style,
                                                         int32_t ownSize, const CParaAttrData& paragraph,
                                                         const CTextLayoutStyle* paraStyle) {
    if (ownSize != 0) return std::nullopt;
    // The two ratios are settled separately, and 0 on the record means ask the style: CharHRatio
    // 50 on the record and CharVRatio 50 in the style together qualify.
    const int32_t h = record.CharHRatio != 0 ? record.CharHRatio : style != nullptr ? style->CharHRatio : 0;
    const int32_t v = record.CharVRatio != 0 ? record.CharVRatio : style != nullptr ? style->CharVRatio : 0;
    if (h != kRunsHalfRatio || v != kRunsHalfRatio) return std::nullopt;
    return RunsPlacementOf(record, style, paragraph, paraStyle);
}

}  // namespace

bool CConvAttrResolver::IsSuperscriptForm(const CTextAttrRecord& record) const {
    const auto p = RunsHalfSizePlacement(record, CharStyle(record), CharStyleSize(record), paragraph_, paraStyle_);
    if (!p) return false;
    const bool relative = p->offsetKind == 0;
    // Three spellings count as the same place: kind 0 unshifted, kind 1 with a relative 25 and
    // kind 2 with a relative 50. A style with kind 1 and BaseShift -25 matches, because its sign
    // has been turned to 25 by now. An absolute offset passes only as 0 on kind 0.
    return (p->kind == 0 && (p->offsetKind < 0 || p->offset == 0)) || (p->kind == 1 && relative && p->offset == 25) ||
           (p->kind == 2 && relative && p->offset == 50);
}

bool CConvAttrResolver::IsSubscriptForm(const CTextAttrRecord& record) const {
    const auto p = RunsHalfSizePlacement(record, CharStyle(record), CharStyleSize(record), paragraph_, paraStyle_);
    if (!p) return false;
    const bool relative = p->offsetKind == 0;
    // Here kind 2 is the unshifted place, and kinds 1 and 0 reach it with -25 and -50. No
    // placement passes both tests, since for each kind they ask for different offsets.
    return (p->kind == 0 && relative && p->offset == -50) || (p->kind == 1 && relative && p->offset == -25) ||
           (p->kind == 2 && (p->offsetKind < 0 || p->offset == 0));
}

namespace {

bool RunsStyleHasDecoration(const CTextLayoutStyle& style) {
    // The two edge values have three ways of saying no edge: 0, -1 and 0x7FFFFFFF. The other
    // members have a single all-ones mark of their own width, so RunsDecorationSet serves for
    // them.
    const auto wordSet = [](int32_t value) { return value != 0 && value != -1 && value != 0x7FFFFFFF; };
    return wordSet(style.BoldEdge) || wordSet(style.OpenFaceEdge) || RunsDecorationSet<uint32_t>(style.OpenFacePattern, 0xFFFFFFFF) ||
           RunsDecorationSet<uint8_t>(style.Reverse, 0xFF) || RunsDecorationSet<uint8_t>(style.UpperLine, 0xFF) ||
           RunsDecorationSet<uint8_t>(style.CharBorder, 0xFF) || RunsDecorationSet<uint16_t>(style.Pattern, 0xFFFF) ||
           RunsDecorationSet<uint16_t>(style.Shadow, 0xFFFF) || RunsDecorationSet<uint8_t>(style.AsideDot, 0xFF);
}

}  // namespace

bool CConvAttrResolver::HasCharDecoration(const CTextAttrRecord& record) const {
    // A line counts only with its presence bit and a kind other than 0. The kind is a 4-bit field
    // of LineKinds: 0x3000 with shift 12 gives 3.
    const auto lineSet = [&record](uint32_t presentBit, uint32_t shift) {
        return (record.Flags & presentBit) != 0 && ((record.LineKinds >> shift) & 0xF) != 0;
    };
    const uint32_t aside = record.GetSwitch(CTextAttrRecord::kAsideDotShift);
    if (RunsDecorationSet<uint8_t>(record.BoldEdge, 255) || RunsDecorationSet<uint8_t>(record.OpenEdge, 255) ||
        RunsDecorationSet<uint8_t>(record.OpenPattern, 255) || record.GetSwitch(CTextAttrRecord::kReverseShift) == 2 ||
        lineSet(CTextAttrRecord::kUpperLinePresent, 4) || lineSet(CTextAttrRecord::kCharBorderPresent, 12) ||
        RunsDecorationSet<uint8_t>(record.Pattern, 255) || RunsDecorationSet<uint16_t>(record.Shadow, 0xFFFF) || aside >= 2) {
        return true;
    }
    const CTextLayoutStyle* style = CharStyle(record);
    return style != nullptr && RunsStyleHasDecoration(*style);
}

// Asks the paragraph block and then the paragraph's style, with the same style test that character
// styles get. A run's own decorations are found by HasCharDecoration alone.
bool CConvAttrResolver::HasParaDecoration() const {
    const uint32_t reverse = CParaAttrData::GetSwitch(paragraph_.Switches1, CParaAttrData::kReverseShift);
    if (RunsDecorationSet<uint8_t>(paragraph_.BoldEdge, 255) || RunsDecorationSet<uint8_t>(paragraph_.OpenFaceEdge, 255) ||
        RunsDecorationSet<uint16_t>(paragraph_.OpenFacePattern, 0xFFFF) || RunsDecorationSet<uint8_t>(paragraph_.UpperLine, 255) ||
        RunsDecorationSet<uint8_t>(paragraph_.CharBorder, 255) || RunsDecorationSet<uint16_t>(paragraph_.Pattern, 0xFFFF) ||
        RunsDecorationSet<uint16_t>(paragraph_.Shadow, 0xFFFF) || reverse >= 2) {
        return true;
    }
    return paraStyle_ != nullptr && RunsStyleHasDecoration(*paraStyle_);
}

uint32_t CConvAttrResolver::SetCharColor(const CTextAttrRecord& record) const {
    // Only 0xFFFFFFFF means unset, so a colour of 0 on the record is a real colour and ends the
    // search before the style and paragraph levels.
    if (record.CharColor != kRunsUnsetColour) return record.CharColor;
    return Inherited(record, &CTextLayoutStyle::CharColor, kRunsUnsetColour, &CParaAttrData::CharColor, kRunsUnsetColour,
                     kRunsUnsetColour);
}

// Three outcomes are kept apart: nullopt for an element that is no tab or space field or cannot be
// read, a width left as constructed for a field without a length of its own, and a filled width.
std::optional<CConvAttrResolver::LineFieldWidth> CConvAttrResolver::LineFieldLength(CTextFieldAccess& fields,
                                                                                    int32_t pos,
                                                                                    int32_t reference) const {
    FieldHeader header;
    if (fields.ReadFieldHeader(pos, header) == 0 || (header.kind != kRunsTabFieldKind && header.kind != kRunsSpaceFieldKind)) {
        return std::nullopt;
    }
    CTextAttrRecord record = CTextAttrRecord::Blank();
    if (fields.GetStore() == nullptr || !fields.GetStore()->GetCharAttr(pos, record)) return std::nullopt;
    const int32_t size = CharSize(record);
    // Kept at 1 or more because the lengths below are divided by it.
    const int32_t pitch = std::max(CharPitch(size), 1);
    LineFieldWidth width;
    if ((header.flags & kRunsLengthGiven) == 0) return width;
    const int64_t value = header.word;
    if ((header.flags & kRunsLengthAbsolute) != 0) {
        width.Length = plat::SaturateInt32(value);
        width.Characters = plat::SaturateInt32(value / pitch);
        return width;
    }
    // Relative lengths count tenths of a character; a line of characters that differs from the
    // reference width stretches them by the difference.
    const int32_t characters = pitch != size ? TextWidth() / pitch : 0;
    // This is 0 when pitch equals size or the text is narrower than one character; the stretch,
    // which divides by it, is then skipped.
    const int64_t lineLength = int64_t{characters} * pitch;
    int64_t length = value * pitch;
    // With size 370, pitch 400 and both text width and reference 15000, 37 characters fill 14800,
    // which is 200 short. A value of 100 then gives 40000 + 100 * 200 * 400 / 14800 = 40540, so
    // Length is 4054 and Characters 10.
    if (lineLength > 0) length += value * std::llabs(int64_t{reference} - lineLength) * pitch / lineLength;
    width.Length = plat::SaturateInt32(length / 10);
    width.Characters = plat::SaturateInt32(value / 10);
    return width;
}

std::optional<CConvAttrResolver::LineRule> CConvAttrResolver::LineFieldRule(CTextFieldAccess& fields, int32_t pos,
                                                                            int32_t reference, bool fullWidth) const {
    const std::optional<LineFieldWidth> width = LineFieldLength(fields, pos, reference);
    CTextStore* text = fields.GetStore();
    if (!width || text == nullptr) return std::nullopt;
    // The line style, and the colour in units 3-4.
    std::array<char16_t, kRunsMaxLineFieldData> data{};
    const int32_t dataLength = fields.GetFieldDataLength(pos);
    // Units 3 and 4 are used further down, so fewer than 5 will not do, and more than 16 would not
    // fit the buffer. A read of any other length than announced is refused too.
    if (dataLength < 5 || dataLength > kRunsMaxLineFieldData ||
        fields.ReadFieldData(pos, data.data(), kRunsMaxLineFieldData) != dataLength) {
        return std::nullopt;
    }
    int32_t style = data[0];
    // A full-width rule is drawn even where the field has no line style: 0 and 200 both become 1.
    // Otherwise a style of 0 means no rule.
    if (fullWidth && (style == 0 || style == kRunsLeaderCharacterStyle)) style = 1;
    if (style == 0) return std::nullopt;
    // Nothing but fields of kinds 21 and 73, the pair fields and end marks up to the break.
    const int32_t textEnd = text->GetCount() - 1;
    for (int32_t p = fields.SkipFieldAndParams(pos); p < textEnd;) {
        // A skip that does not get past the field gives no place to go on from. The test on next
        // below does the same for later fields and keeps the loop from standing still.
        if (p <= pos) return std::nullopt;
        const char16_t unit = text->GetChar(p);
        if (IsConvBreakUnit(unit)) break;
        if (unit == item_unit::kEndMarkStart) {
            p += kEndMarkLength;
            continue;
        }
        const uint16_t kind = fields.GetFieldKind(p);
        if (kind != kRunsSpaceFieldKind && kind != 73 && kind != 65 && kind != 66) return std::nullopt;
        const int32_t next = fields.SkipFieldAndParams(p);
        if (next <= p) return std::nullopt;
        p = next;
    }
    LineRule rule;
    switch (Alignment()) {
        case 1: rule.Alignment = 5; break;
        case 2: rule.Alignment = 11; break;
        default: rule.Alignment = 10; break;
    }
    // A reference of 0 or less is replaced by 1 before dividing. A length of 5000 against 15000
    // gives 33, the fraction cut off.
    rule.Width = fullWidth ? 100 : plat::SaturateInt32(int64_t{width->Length} * 100 / std::max(reference, 1));
    rule.Size = RuleSizeOfStyle(style);
    const uint32_t colour = plat::JoinHalves(data[3], data[4]);
    // Swaps the lowest byte with the third and drops the top one: 0x00112233 becomes 0x332211.
    rule.Colour = static_cast<int32_t>(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
    return rule;
}

int32_t CConvAttrResolver::RuleSizeOfStyle(int32_t style) {
    static constexpr std::array<int32_t, 16> kSizes = {1, 1, 3, 5, 1, 3, 5, 5, 1, 3, 1, 3, 1, 3, 5, 5};
    // Styles 0 to 15 index the table, so style 3 gives 5. Anything outside it gets 3, among them
    // style 200 when the rule is not full width.
    return style >= 0 && style < static_cast<int32_t>(kSizes.size()) ? kSizes[static_cast<size_t>(style)] : 3;
}

}  // namespace vlk
