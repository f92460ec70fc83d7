/*
 * Answers the text measurement's questions by joining the line table, the area context and the
 * font table. Queries about one position first make that character current in the area and then
 * read it, so each leaves the area's selection moved for whatever is read next. Values that hold
 * for a whole paragraph come through Paragraph(), which rereads them when the paragraph
 * generation, the line length or the column gap count has changed. Calls also leave state behind:
 * a tab width stores its spread in the table, and the punctuation step keeps a tracker between
 * calls.
 */
#include "control/layout/area_measure_context.h"

#include <algorithm>
#include <limits>

#include "control/areas/text_area_context.h"
#include "control/layout/line_break_settings.h"
#include "control/layout/line_table.h"
#include "control/styles/font_table.h"
#include "platform/text/char_width_class.h"

namespace vlk {

namespace {

constexpr int32_t kCellMarkerItemKind = 48;

// Makes the character at pos current in the area, loading its paragraph when pos lies outside
// the loaded one.
void SelectMeasuredCharacter(CTextAreaContext& area, int32_t pos) {
    // Only a missing paragraph (negative start) or a position before its start loads here. With a
    // paragraph starting at 100, position 90 loads and position 130 goes straight to
    // SelectPosition.
    if (area.GetParagraphPosition() < 0 || pos < area.GetParagraphPosition()) (void)area.LoadParagraph(pos);
    area.SelectPosition(pos);
}

}  // namespace

char16_t CAreaMeasureContext::CodeAt(int32_t pos) { return table_.CodeAt(pos); }

int32_t CAreaMeasureContext::NextVisiblePosition(int32_t pos) {
    int32_t enteredField = 0;
    return table_.NextVisible(pos, true, enteredField);
}

// The code is tested first, so the area is asked for an item's type only where an item starts.
bool CAreaMeasureContext::IsCellMarker(int32_t pos) {
    return table_.CodeAt(pos) == layout_code::kItemStart &&
           area_.GetItemTypeAt(pos, layout_code::kItemStart) == kCellMarkerItemKind;
}

// The walker's cell marker is the scan's own state: the table's is kept around the scan.
void CAreaMeasureContext::SaveModeBits() { savedMarkerPos_ = table_.TableMarkerPos; }

// There is one saved slot, so a save and its restore must pair up without nesting: a second save
// would overwrite the marker kept by the first.
void CAreaMeasureContext::RestoreModeBits() { table_.TableMarkerPos = savedMarkerPos_; }

// The format is filled whatever the result; the result only tells whether the area's short format
// query answered 1.
bool CAreaMeasureContext::LocalFormatAt(int32_t pos, CALineCharFormat& format) {
    SelectMeasuredCharacter(area_, pos);
    CShortCharFormat shortFormat{};
    const bool baseFormat = area_.GetCharFormat32(shortFormat) == 1;
    const CCharFormat full = area_.GetCharFormatAt();
    format = CALineCharFormat{};
    format.Size = full.CharSize;
    format.FontId = shortFormat.CommonFont;
    for (int32_t slot = 0; slot < CALineCharFormat::kSlotCount; ++slot) format.FontBySlot[slot] = full.FontIds[slot];
    // Scales are per mille, and a stored ratio of 0 or less counts as 1000, the unscaled size, so
    // no glyph gets a zero or negative width.
    format.WidthScale = static_cast<uint16_t>(full.CharHRatio > 0 ? full.CharHRatio : 1000);
    format.HeightScale = static_cast<uint16_t>(full.CharVRatio > 0 ? full.CharVRatio : 1000);
    format.Rotation = full.RotateAngle;
    // A relative shift is per mille of the character size: a shift of 250 at size 400 raises by
    // 100. The product is taken in 64 bits and clamped, so an extreme value stops at the 16-bit
    // limit instead of wrapping to the other sign.
    const int64_t raise = full.BaseShiftAbsolute != 0 ? full.BaseShift : int64_t{full.BaseShift} * full.CharSize / 1000;
    format.Raise = static_cast<int16_t>(
        std::clamp<int64_t>(raise, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    format.VerticalAlign = full.BasePosition;
    format.FixedChar = full.Closeness != 0 ? full.ClosenessOption : 0;
    format.NoBreak = full.ProhibitDivide != 0 ? full.ProhibitDivideOption : 0;
    // The switch has an unset state besides on and off; unset counts as off. Latin and digit
    // spacing share the one switch.
    format.LatinSpace = format.DigitSpace = full.JESpace != 0 && full.JESpace != CCharFormat::kSwitchUnset;
    format.SpacingByte1 = full.CharSpaceGiven;
    format.SpacingByte2 = full.CharSpaceMode;
    return baseFormat;
}

// The state flags are read for the current character, so the selection has to come before them.
bool CAreaMeasureContext::HasLocalAttributes(int32_t pos) {
    SelectMeasuredCharacter(area_, pos);
    return (area_.GetParaStateFlags() & CTextAreaContext::kCharNotBlank) != 0;
}

int16_t CAreaMeasureContext::LocalFontAt(int32_t pos) {
    SelectMeasuredCharacter(area_, pos);
    char16_t code = 0;
    return area_.GetFontForChar(-1, code);
}

// The reference points into this object and its contents change at the next refresh, so take what
// is needed before asking the area for something that may load another paragraph.
const CAreaMeasureContext::ParagraphAnswers& CAreaMeasureContext::Paragraph() {
    const uint32_t generation = area_.GetParagraphGeneration();
    const int32_t lineLength = area_.GetLineLength();
    const int32_t gapCount = area_.GetColumnGapCount();
    if (paragraph_.Valid && paragraph_.Generation == generation && paragraph_.LineLength == lineLength &&
        paragraph_.ColumnGapCount == gapCount) {
        return paragraph_;
    }
    paragraph_.Grid = area_.GetCharGrid();
    paragraph_.CharSize = area_.GetCharSize();
    paragraph_.WidthScale = area_.GetCharHRatio();
    paragraph_.StdHeight = area_.GetCharHeight();
    paragraph_.WordWrapMode = area_.GetWordwrap().Value;
    paragraph_.LineBreak = ReadLineBreakSettings(area_);
    // Slots found under the former paragraph's fonts no longer hold; -1 makes FontSlot look each
    // class up again.
    paragraph_.SlotByClass.fill(-1);
    // Reading the format may itself advance the generation: the key is taken afterwards.
    paragraph_.Generation = area_.GetParagraphGeneration();
    paragraph_.LineLength = area_.GetLineLength();
    paragraph_.ColumnGapCount = area_.GetColumnGapCount();
    paragraph_.Valid = true;
    return paragraph_;
}

// Finds the slot by asking the area for the code's paragraph font and searching the paragraph
// format for that id. The lowest slot wins when several hold the same font, and slot 0 answers
// when none does. The result is kept per character class, which relies on the codes of a class
// sharing one font.
int32_t CAreaMeasureContext::FontSlot(char16_t code) {
    const int32_t charClass = area_.GetCharClass(code);
    const bool cachable = charClass >= 0 && charClass < CALineCharFormat::kSlotCount;
    if (cachable) {
        // Going through Paragraph() also refreshes a stale cache, so a slot of another paragraph
        // is not returned.
        const int8_t known = Paragraph().SlotByClass[static_cast<size_t>(charClass)];
        if (known >= 0) return known;
    }
    const int16_t font = area_.GetParaFontForCode(code);
    const CCharFormat& para = area_.GetParaCharFormat();
    int32_t found = 0;
    for (int32_t slot = 0; slot < CALineCharFormat::kSlotCount; ++slot) {
        if (para.FontIds[slot] == font) {
            found = slot;
            break;
        }
    }
    // Should reading the font have advanced the generation, the next Paragraph() call clears this
    // entry with the rest.
    if (cachable) paragraph_.SlotByClass[static_cast<size_t>(charClass)] = static_cast<int8_t>(found);
    return found;
}

bool CAreaMeasureContext::DescribeFont(int16_t fontId, plat::FontDescription& description) {
    return fonts_.GetDescription(fontId, description);
}

// Only a Roman font with a full-width code is refused; any other pairing counts as covered,
// without looking at the font's glyphs.
bool CAreaMeasureContext::FontCoversCode(int16_t fontId, char16_t code) {
    return !fonts_.IsRomanFont(fontId) || !plat::IsFullWidthCode(code);
}

// Control codes, the space and full-width codes keep fixed cells in every font, and a font without
// a description counts as fixed too.
bool CAreaMeasureContext::IsProportional(char16_t code, int16_t fontId) {
    if (code <= layout_code::kSpace || plat::IsFullWidthCode(code)) return false;
    plat::FontDescription description;
    return fonts_.GetDescription(fontId, description) && plat::IsVariablePitch(description.pitchAndFamily);
}

plat::TextDirection CAreaMeasureContext::Direction() {
    return area_.IsVertical() != 0 ? plat::TextDirection::kVertical : plat::TextDirection::kHorizontal;
}

// The document keeps no external-character table: every code goes to the text services.
int32_t CAreaMeasureContext::ExternalCharWidth(int16_t, char16_t) { return -1; }

int32_t CAreaMeasureContext::GlyphSpacing(const GlyphSpacingQuery& query) {
    CharShape shape;
    shape.Half = query.HalfWidth && !query.Proportional;
    shape.RatioPerMille = query.WidthScale;
    shape.Size = query.Size;
    // The spacing is asked without a position, so it is that of the area's current character: the
    // character being measured must still be selected.
    if (query.SpacingByte1 != 0) shape.Spacing = area_.GetCharSpaceAt();
    return CharAdvanceGap(Paragraph().Grid, shape);
}

MeasureSettings CAreaMeasureContext::Settings() {
    const ParagraphAnswers& paragraph = Paragraph();
    // Works on a copy of the page settings; the four values set below replace the page's own,
    // which therefore have no effect.
    MeasureSettings settings = pageSettings_;
    settings.BaseCharSize = paragraph.CharSize;
    settings.BaseWidthScale = paragraph.WidthScale;
    settings.StdHeight = paragraph.StdHeight;
    settings.WordWrapMode = paragraph.WordWrapMode;
    return settings;
}

int32_t CAreaMeasureContext::TabWidth(int32_t x) {
    const int32_t stop = area_.NextTabStop(x);
    // The stop is moved by its share of the line's pitch spread. With stop 1000, PitchExtra 3 and
    // PitchBase 100 the spread is 30, so from x 600 the tab is 1000 + 30 - 600 = 430 wide. A zero
    // PitchBase means no spread and avoids the division.
    const int64_t spread = table_.PitchBase != 0 ? int64_t{stop} * table_.PitchExtra / table_.PitchBase : 0;
    // Stored even when the width comes out as 0, since the spread belongs to the stop reached and
    // not to the tab's width.
    table_.SpreadAccumulator = static_cast<int32_t>(spread);
    const int64_t width = stop + spread - x;
    return width > 0 ? static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max())) : 0;
}

int16_t CAreaMeasureContext::ParagraphLevelAt(int32_t pos) {
    SelectMeasuredCharacter(area_, pos);
    return static_cast<int16_t>(area_.GetRankLevel());
}

// Objects stand one base character square until their own measures are asked.
InlineExtent CAreaMeasureContext::ObjectExtent(int32_t) {
    const int32_t size = area_.GetCharSize();
    return InlineExtent{size, size, 0};
}

InlineExtent CAreaMeasureContext::GroupExtent(int32_t pos) { return table_.MeasureGroup(pos); }

std::optional<int32_t> CAreaMeasureContext::ObjectOffset(int32_t) { return std::nullopt; }

int32_t CAreaMeasureContext::ClassifyPunctuation(CALineItem& item, int32_t where, int32_t& charClass) {
    // Whether punctuation may hang depends on the box as well as the paragraph: read each time.
    LineBreakSettings settings = Paragraph().LineBreak;
    // Changes the local copy only; the cached paragraph settings keep their own value.
    settings.HangingMode = area_.GetHangingMode().Value;
    const bool noSqueeze = (item.Flags & item_flag::kFixed) != 0;
    // The tracker is a member because it carries state from one item to the next, so items should
    // be classified in the order the line is filled.
    return ClassifyFillItemPunctuation(table_, item, table_.Fill.ItemIndex, where, noSqueeze, settings, punctuation_,
                                       charClass);
}

}  // namespace vlk
