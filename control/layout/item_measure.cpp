/*
 * Turns one unit of a line's text into a measured item with its format, width, height, spacing and
 * flags. MeasureFillItem fills the item from its format, has MeasureGlyph measure it, then sets
 * tab width, depth and paragraph level. Inside MeasureGlyph the steps share one GlyphMeasure, and
 * the kind of code decides which of them run. Items have to be measured in line order, because the
 * table carries the previous item's class and size, its deferred spacing, the spread accumulator,
 * the compressible totals and the run cache's place on to the next item.
 */
#include "control/layout/item_measure.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "control/layout/char_run_cache.h"
#include "platform/text/char_width_class.h"

namespace vlk {

namespace {

constexpr int32_t kMeasurePerMille = 1000;
// The greatest extent a measured item may take in any of its terms (about 167 m in hundredths
// of a millimetre): sizes from damaged data stay far from the 32-bit limit when line building
// adds an item's terms and the items of a line.
constexpr int32_t kMaxItemExtent = 1 << 24;

// Saturates at the 32-bit limits, so an oversized 64-bit result keeps its sign instead of
// wrapping.
int32_t ClampMeasure(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// value x perMille / 1000, unchanged for exactly 1000.
int32_t ScalePerMille(int32_t value, int32_t perMille) {
    // The product is 64-bit and the division drops the fraction: 234 at 900 gives 210.
    return perMille == kMeasurePerMille ? value : ClampMeasure(int64_t{value} * perMille / kMeasurePerMille);
}

// size x widthClass / 1024, exactly size for 1024.
int32_t WidthOfClass(int32_t size, int32_t widthClass) {
    return widthClass == plat::kFullCell ? size : ClampMeasure(int64_t{size} * widthClass / plat::kFullCell);
}

// The limit is symmetric because spacing terms may be negative.
int32_t BoundExtent(int32_t term) { return std::clamp(term, -kMaxItemExtent, kMaxItemExtent); }

void BoundItemExtents(CALineItem& item) {
    item.Width = BoundExtent(item.Width);
    item.Height = BoundExtent(item.Height);
    item.SpaceBefore = BoundExtent(item.SpaceBefore);
    item.SpaceAfter = BoundExtent(item.SpaceAfter);
    item.Squeeze = BoundExtent(item.Squeeze);
    item.Extra = BoundExtent(item.Extra);
}

// Both ends of each range count as sideways, so 450 is sideways and 449 is not. Values outside the
// two ranges, negative ones included, count as upright.
bool IsRotatedSideways(int32_t rotation) {
    return (rotation >= 450 && rotation <= 1350) || (rotation >= 2250 && rotation <= 3150);
}

// A coarse filter by code range: a code outside it skips the call to ClassifyPunctuation and keeps
// its plain class.
bool IsPunctuationCandidate(char16_t code) {
    return (code >= 0x2018 && code <= 0x3015) || (code >= 0xFF08 && code <= 0xFF5D) || code == 0x30FB;
}

bool IsAsciiLetterOrDigit(char16_t code) {
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

// The class of a half-width glyph: katakana stays Japanese, digits and the rest have their own.
int32_t HalfWidthClass(char16_t code) {
    // Class 2 lets half-width katakana pair with Latin letters and digits as Japanese text does in
    // AddClassSpace. 0xFF65 is left out and ends up in class 4, which pairs with nothing.
    if (code >= 0xFF61 && code <= 0xFF9F && code != 0xFF65) return 2;
    return code >= u'0' && code <= u'9' ? 3 : 4;
}

// The vertical alignment that an object's alignment in the frame table gives.
uint8_t ObjectVerticalAlign(int32_t frameAlign, uint8_t current) {
    switch (frameAlign) {
    // Alignment 0 keeps what the character format gave the item.
    case 0: return current;
    case 2: return 1;
    case 3: return 0;
    default: return 2;
    }
}

// The where-argument of the punctuation step: 1 first item of the line, 2 last before its end.
int32_t PlaceInLine(const CALineTableFields& table, int32_t index) {
    // The start is tested first, so the single item of a one-item line counts as first, not last.
    if (index == table.LineStartIndex) return 1;
    if (table.LineEndIndex != kNoPosition && index == table.LineEndIndex - 1) return 2;
    return 0;
}

// The item before the fill state's item: the record before it in the buffer.
CALineItem* PreviousFillItem(CALineTableFields& table) {
    // Index 0 has no predecessor. CALineTable::MeasureGroup measures at index 1 for this reason,
    // with the item before it kept in the preceding record.
    return table.Fill.Item != nullptr && table.Fill.ItemIndex > 0 ? table.Fill.Item - 1 : nullptr;
}

// The local format of the character at pos, recording it in the content summary.
CALineCharFormat& TakeLocalFormat(CALineTableFields& table, IMeasureContext& context, int32_t pos, bool alwaysLocal) {
    // The result refers to the table's one LocalFormat, so it holds until the next character's
    // format is taken.
    if (!context.LocalFormatAt(pos, table.LocalFormat)) table.ContentSummary.Lower(0, pos);
    if (alwaysLocal || context.HasLocalAttributes(pos)) table.ContentSummary.Lower(1, pos);
    return table.LocalFormat;
}

// The state that the steps of MeasureGlyph share.
struct GlyphMeasure {
    MeasureSettings settings;
    int32_t size = 0;        // S: the extent the item's width and height start from
    int32_t classSize = 0;   // S before rotation and scaling: the inter-class spaces use it
    int32_t width = 0;
    int32_t height = 0;
    int32_t widthScale = kMeasurePerMille;
    int32_t heightScale = kMeasurePerMille;
    // 0 takes no class spacing, 1 is proportional text, 2 Japanese, 3 a half-width digit and 4
    // other half-width characters.
    int32_t charClass = 2;
    // Wider than the item flag kProportional: spaces, the end of the text and all half-width
    // characters set it too. It forces the swap for sideways rotation and is passed to the grid
    // spacing query.
    bool proportional = false;
    // In 1024ths of the size; stays 0 for codes that are handled before the glyph width is looked
    // up.
    int32_t widthClass = 0;
    // Spacing held back from this item, which becomes the SpaceBefore of the next one.
    int32_t pendingSpace = 0;
    int32_t result = 0;
};

// Where MeasureGlyph continues after the code's own step.
enum class NextStep { kRotation, kStore, kSpacing, kClass, kFinish };

// The returned step is where MeasureGlyph enters its sequence of rotation, store, spacing and
// class; the steps from there on all run. A case that returns a later step must therefore set the
// item's Width and Height itself, since the store step is what copies them from m.
NextStep MeasureByCode(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices,
                       CALineItem& item, const CALineItem* previous, GlyphMeasure& m) {
    const MeasureSettings& settings = m.settings;
    const char16_t code = item.Code;
    switch (code) {
    case layout_code::kInlineObject: {
        m.charClass = 0;
        m.size = settings.BaseCharSize;
        const InlineExtent extent = context.ObjectExtent(item.Pos);
        m.width = extent.Width;
        m.height = extent.Height;
        item.Flags &= ~item_flag::kStdHeight;
        item.VerticalAlign = ObjectVerticalAlign(extent.FrameAlign, item.VerticalAlign);
        item.Flags |= item_flag::kHalfWidth;
        // Keeps the earliest object position seen so far, whatever order the items come in.
        table.FirstCode2Pos = std::min(table.FirstCode2Pos, item.Pos);
        return NextStep::kStore;
    }
    case layout_code::kStretchPoint:
        m.charClass = 0;
        // Setting TabSeen fixes the stretch start: a later tab no longer moves StretchFromIndex,
        // and MeasureFillItem gives that tab half its height instead of a tab stop distance.
        table.StretchFromIndex = table.LineStartIndex;
        table.TabSeen = 1;
        item.Flags |= item_flag::kStretchPoint | item_flag::kHalfWidth;
        item.Width = ScalePerMille(settings.BaseCharSize, settings.BaseWidthScale);
        item.Height = ScalePerMille(m.height, m.heightScale);
        return NextStep::kSpacing;
    case 5:
        m.charClass = 0;
        item.Width = m.width;
        item.Height = ScalePerMille(m.height, m.heightScale);
        item.Flags |= item_flag::kHalfWidth;
        // Entering at the class step gives the item no grid spacing and no part in the
        // compressible totals.
        return NextStep::kClass;
    case layout_code::kInlineGroup: {
        m.charClass = 0;
        m.size = settings.BaseCharSize;
        const InlineExtent extent = context.GroupExtent(item.Pos);
        m.width = extent.Width;
        m.height = extent.Height;
        item.Flags |= item_flag::kStdHeight | item_flag::kHalfWidth;
        item.VerticalAlign = 1;
        // CALineTable::LoadGroupText relies on this count, because its search for a group item
        // stops after that many.
        if (table.ItemArray != nullptr) ++table.ItemArray->InlineObjects;
        return NextStep::kStore;
    }
    case layout_code::kTab:
        m.charClass = 0;
        // A provisional width; MeasureFillItem replaces it once the glyph is measured.
        item.Width = m.width;
        item.Height = ScalePerMille(m.height, m.heightScale);
        item.Flags |= item_flag::kHalfWidth;
        if (!table.TabSeen) table.StretchFromIndex = table.Fill.ItemIndex;
        // What could be compressed before the tab no longer counts, so the totals start again
        // behind it.
        table.CompressTotals.Clear();
        return NextStep::kClass;
    case 30:
        m.charClass = 0;
        // The item takes no width and becomes a space joined to the item before it. It copies that
        // item's fixed and no-break flags, so the two behave alike there, and skips the remaining
        // steps.
        item.Width = 0;
        item.Code = layout_code::kSpace;
        item.Height = settings.StdHeight;
        if (previous != nullptr) item.Flags |= previous->Flags & (item_flag::kFixedChar | item_flag::kNoBreakAfter);
        item.Flags |= item_flag::kHalfWidth | item_flag::kJoinedToPrevious;
        return NextStep::kFinish;
    case layout_code::kSpace:
        m.charClass = 0;
        m.proportional = true;
        item.Flags |= item_flag::kHalfWidth;
        // In a run of spaces just the first one after proportional text is a word space; the
        // second sees the word space flag and the third sees no proportional flag. With
        // WordSpaceWidth 250 and size 400 the first is 100 wide and the others 200.
        if (previous != nullptr && (previous->Flags & item_flag::kProportional) &&
            !(previous->Flags & item_flag::kWordSpace)) {
            item.Flags |= item_flag::kProportional | item_flag::kWordSpace;
            m.width = ClampMeasure(int64_t{settings.WordSpaceWidth} * m.size / kMeasurePerMille);
        } else {
            m.width = m.size / 2;
        }
        return NextStep::kRotation;
    default:
        break;
    }
    if (layout_code::EndsLine(code)) {
        m.charClass = 0;
        // Other line-ending codes keep the full character size as width, while the end of the text
        // takes half and is not rotated.
        if (code == layout_code::kEndOfText) {
            m.proportional = true;
            item.Flags |= item_flag::kHalfWidth;
            m.width = m.size / 2;
            item.Rotation = 0;
        }
        return NextStep::kRotation;
    }
    const bool fullWidth = plat::IsFullWidthCode(code);
    m.widthClass = GetWidthClass(table, context, devices, item.Pos, code);
    if (context.IsProportional(code, item.FormatId)) {
        m.proportional = true;
        m.charClass = 1;
        item.Flags |= item_flag::kProportional | (fullWidth ? 0 : item_flag::kHalfWidth);
        m.width = WidthOfClass(m.size, m.widthClass);
        // The factor shrinks or enlarges the height as well. Size 400 with width class 600 gives
        // 234, and a factor of 900 then makes the width 210 and the height 360.
        if (settings.ProportionalFactor != kMeasurePerMille) {
            m.width = ScalePerMille(m.width, settings.ProportionalFactor);
            m.height = ScalePerMille(m.height, settings.ProportionalFactor);
        }
        return NextStep::kRotation;
    }
    item.Flags |= fullWidth ? item_flag::kFullWidth : item_flag::kHalfWidth;
    if (!fullWidth) {
        m.proportional = true;
        m.charClass = HalfWidthClass(code);
    }
    // An ideographic space keeps the character size as its width, whatever the font's glyph
    // measures.
    if (code == layout_code::kIdeographicSpace) {
        m.charClass = 0;
    } else {
        m.width = WidthOfClass(m.size, m.widthClass);
    }
    return NextStep::kRotation;
}

// Rotation and the scale factors.
void ApplyRotationAndScales(CALineItem& item, GlyphMeasure& m) {
    // A square, non-proportional glyph with equal scales looks the same to the layout either way,
    // so it is not swapped. A glyph 200 wide and 400 high with scales 1000 and 800 becomes 400
    // wide, scaled to 320, and 200 high. The size follows the new unscaled width, as the grid
    // spacing is worked out from it.
    if (IsRotatedSideways(item.Rotation) &&
        (m.width != m.height || m.widthScale != m.heightScale || m.proportional)) {
        m.proportional = false;
        std::swap(m.width, m.height);
        std::swap(m.widthScale, m.heightScale);
        m.size = m.width;
    }
    if (m.widthScale != kMeasurePerMille) {
        m.width = ScalePerMille(m.width, m.widthScale);
        // A width scale of 2000 still fills whole cells and keeps the flag, while 900 loses it.
        // Without the flag ClassifyMeasuredItem does not treat the item as punctuation.
        if (m.widthScale % kMeasurePerMille != 0) item.Flags &= ~item_flag::kFullWidth;
    }
    m.height = ScalePerMille(m.height, m.heightScale);
}

// The grid spacing, the deferred Latin spacing and the spread share.
void ApplySpacing(CALineTableFields& table, IMeasureContext& context, const CALineCharFormat& format, CALineItem& item,
                  GlyphMeasure& m, int32_t pen) {
    GlyphSpacingQuery query;
    query.Proportional = m.proportional;
    query.HalfWidth = (item.Flags & item_flag::kHalfWidth) != 0;
    query.WidthScale = m.widthScale;
    query.Size = m.size;
    query.SpacingByte1 = format.SpacingByte1;
    query.SpacingByte2 = format.SpacingByte2;
    query.FormatSize = format.Size;
    int32_t spacing = context.GlyphSpacing(query);
    // Proportional text without spacing of its own hands its grid spacing to the next item, so no
    // space trails behind this one.
    if ((item.Flags & item_flag::kProportional) && format.SpacingByte1 == 0 && m.settings.DefersLatinSpacing) {
        m.pendingSpace = spacing;
        spacing = 0;
    }
    const bool applies = !(item.Flags & item_flag::kFixedChar);
    if (!applies) spacing = 0;
    // The spacing that the previous item held back goes in front of this one. Class 0 items such
    // as spaces and tabs do not take it, and it is not kept for a later item, because MeasureGlyph
    // overwrites it on leaving.
    if (applies && table.PendingClassSpace != 0 && m.charClass != 0) item.SpaceBefore = table.PendingClassSpace;
    // Squeeze records how much of the item could be taken out again; AddCompressible sums it.
    item.SpaceAfter = item.Squeeze = spacing;
    // The share is worked out from the whole distance so far, without the shares already given, so
    // that rounding does not build up. With PitchExtra 5, PitchBase 300 and items 100 wide, the
    // running spread is 1, 3 and 5, which gives the items 1, 2 and 2, provided the pen includes
    // the earlier shares.
    if (table.PitchExtra != 0 && table.PitchBase != 0 && applies) {
        const int64_t span =
            ClampMeasure(int64_t{item.SpaceBefore} + item.Width + spacing + pen - table.SpreadAccumulator);
        const int32_t spread = ClampMeasure(span * table.PitchExtra / table.PitchBase);
        item.Extra = ClampMeasure(int64_t{spread} - table.SpreadAccumulator);
        table.SpreadAccumulator = spread;
    }
}

// The compressible totals of the segment.
void AddCompressible(CALineTableFields& table, const CALineItem& item, const GlyphMeasure& m) {
    if (item.Flags & item_flag::kFixed) return;
    CACompressTotals& totals = table.CompressTotals;
    const MeasureSettings& settings = m.settings;
    const int32_t mode = settings.WordWrapMode;
    // In modes 0, 5, 7 and 9 a word space is counted below like any other item, by its squeeze
    // alone.
    const bool countsWordSpaces = mode != 0 && mode != 5 && mode != 7 && mode != 9;
    if ((item.Flags & item_flag::kWordSpace) && countsWordSpaces) {
        const int32_t minimum = ClampMeasure(int64_t{settings.MinWordSpace} * m.classSize / kMeasurePerMille);
        // Holds the total as it was before this word space was added.
        table.SavedCompress = totals.Amount[1];
        ++totals.Count[1];
        // A word space can shrink to its minimum: at size 400 with MinWordSpace 200 the minimum is
        // 80, so a space 100 wide without spacing adds 20.
        totals.Amount[1] = ClampMeasure(int64_t{totals.Amount[1]} + item.SpaceAfter + item.SpaceBefore + m.width - minimum);
        table.WordSpaceMin = minimum;
        return;
    }
    ++totals.Count[2];
    totals.Amount[2] = ClampMeasure(int64_t{totals.Amount[2]} + item.Squeeze);
}

void ClassifyMeasuredItem(CALineTableFields& table, IMeasureContext& context, CALineItem& item, GlyphMeasure& m) {
    const char16_t code = item.Code;
    // ASCII punctuation in proportional text drops to class 0, so no class space is put between it
    // and Japanese text.
    if ((item.Flags & item_flag::kHalfWidth) && m.charClass == 1 && code >= 0x21 && code <= 0x7E &&
        !IsAsciiLetterOrDigit(code)) {
        m.charClass = 0;
    }
    if (!(item.Flags & item_flag::kFullWidth)) return;
    if (layout_code::EndsLine(code) || code == layout_code::kIdeographicSpace) {
        m.charClass = 0;
        return;
    }
    m.charClass = 2;
    // Punctuation set narrower than a full cell is not classified, so the result stays 0.
    if (m.widthClass == plat::kFullCell && IsPunctuationCandidate(code)) {
        m.result = context.ClassifyPunctuation(item, PlaceInLine(table, table.Fill.ItemIndex), m.charClass);
    }
}

// The space between Japanese text and Latin letters or digits.
void AddClassSpace(CALineTableFields& table, CALineItem& item, const CALineItem* previous, const GlyphMeasure& m) {
    const int32_t index = table.Fill.ItemIndex;
    // No class space is added at the start of a line, between items of one class, from the line's
    // end index on, or after a fixed character.
    if (previous == nullptr || m.charClass == table.PrevClass || index >= table.LineEndIndex ||
        index == table.LineStartIndex || (previous->Flags & item_flag::kFixedChar)) {
        return;
    }
    const MeasureSettings& settings = m.settings;
    // True for Japanese text next to the other class in either order.
    const auto pairIs = [&](int32_t other) {
        return (table.PrevClass == 2 && m.charClass == other) || (table.PrevClass == other && m.charClass == 2);
    };
    // The size of the item of the other class: this one after Japanese text, else the previous.
    const int32_t otherSize = table.PrevClass == 2 ? m.classSize : table.PrevClassSize;
    int32_t spacing = 0;
    // The previous item's format flags permit the space, and this item's settings give its size.
    if ((previous->Flags & item_flag::kLatinSpace) && pairIs(1) && settings.LatinSpacing > 0) {
        spacing = settings.LatinSpacing;
    } else if ((previous->Flags & item_flag::kDigitSpace) && pairIs(3) && settings.DigitSpacing > 0) {
        spacing = settings.DigitSpacing;
    }
    if (spacing == 0) return;
    // Added on top of any deferred spacing already there: a LatinSpacing of 250 beside Latin text
    // of size 400 adds 100.
    item.SpaceBefore = ClampMeasure(item.SpaceBefore + int64_t{spacing} * otherSize / kMeasurePerMille);
    item.Flags |= item_flag::kClassSpaceAdded;
}

}  // namespace

uint32_t FormatItemFlags(const CALineCharFormat& format) {
    uint32_t flags = 0;
    // FixedChar and NoBreak have three states: 1 sets both the effect and the "Set" flag, 2 sets
    // the "Set" flag alone, and other values set neither.
    if (format.FixedChar == 1) flags |= item_flag::kFixedChar | item_flag::kFixed;
    if (format.FixedChar == 1 || format.FixedChar == 2) flags |= item_flag::kFixedCharSet;
    if (format.NoBreak == 1) flags |= item_flag::kNoBreakAfter;
    if (format.NoBreak == 1 || format.NoBreak == 2) flags |= item_flag::kNoBreakSet;
    if (format.NoOwnHeight == 0) flags |= item_flag::kStdHeight;
    if (format.LatinSpace) flags |= item_flag::kLatinSpace;
    if (format.DigitSpace) flags |= item_flag::kDigitSpace;
    if (format.Metrics) flags |= item_flag::kMetrics;
    if (format.SecondValue != 0) flags |= item_flag::kSecondValue;
    return flags;
}

void InitItemFromFormat(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices,
                        CALineItem& item, const CALineItem* previous, int32_t pos) {
    item = CALineItem{};
    // Without a base format just the position and code are filled in; MeasureFillItem returns
    // before reaching this case.
    if (table.CharFormat == nullptr) {
        item.Pos = pos;
        item.Code = context.CodeAt(pos);
        return;
    }
    int32_t index = -1;
    if (table.CharRunCache != nullptr && !table.ModeFlags.Generated) {
        CCharRunCache cache(*table.CharRunCache);
        // The cache is refilled when it does not hold pos. If the index is still negative, the
        // code is read from the context as if there were no cache.
        if (!cache.Contains(pos)) cache.Fill(pos, table, context, devices);
        index = cache.IndexOf(pos);
    }
    CALineCharFormat& base = *table.CharFormat;
    CALineCharFormat* format = &base;
    char16_t code = 0;
    if (table.ModeFlags.Generated) {
        // A character of a field's generated text stands for no unit of the text: it is set in
        // the format at pos, in the font of its own script there.
        code = table.GeneratedCode;
        format = &TakeLocalFormat(table, context, pos, false);
        format->FontId = FontForScript(*format, context, code);
    } else if (index < 0) {
        code = context.CodeAt(pos);
        if (base.UseForAll) {
            // The shared base format is changed in place, so its FontId is that of the latest
            // character; FixedFont prevents this.
            if (!base.FixedFont) base.FontId = FormatFontFor(base, context, code);
        } else {
            format = &TakeLocalFormat(table, context, pos, false);
        }
    } else {
        const CALineRunEntry& entry = table.CharRunCache->Entries[index];
        code = entry.Code;
        // The cached entry supplies the font, which saves choosing it again for this character.
        if (base.UseForAll || entry.BaseFormat) {
            if (!base.FixedFont) base.FontId = entry.FontId;
        } else {
            format = &TakeLocalFormat(table, context, pos, true);
        }
    }
    // MeasureGlyph and GlyphWidthRatio read the format through this pointer, so it must be set
    // before either runs for this item.
    table.ActiveFormat = format;
    const bool softHyphen = code == layout_code::kSoftHyphen;
    // A soft hyphen takes the font of the item before it, so that it matches the word it divides.
    item.FormatId = softHyphen && previous != nullptr ? previous->FormatId : format->FontId;
    item.Code = softHyphen ? layout_code::kHyphen : code;
    item.Pos = pos;
    item.VerticalAlign = format->VerticalAlign <= 1 ? format->VerticalAlign : 2;
    item.Raise = format->Raise;
    item.Rotation = format->Rotation;
    item.Flags = FormatItemFlags(*format);
    if (item.Flags & item_flag::kMetrics) table.ContentSummary.Lower(2, pos);
    if (item.Flags & item_flag::kSecondValue) table.ContentSummary.Lower(3, pos);
}

int32_t GlyphWidthRatio(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, char16_t code) {
    const CALineCharFormat* format = table.ActiveFormat != nullptr ? table.ActiveFormat : table.CharFormat.get();
    const int16_t font = format == nullptr ? CALineCharFormat{}.FontId : FontForScript(*format, context, code);
    plat::FontDescription description;
    // An unknown font is measured as the devices' reference font.
    if (!context.DescribeFont(font, description)) description = devices.GetReferenceFont();
    const int32_t width = devices.ForFont(description).MeasureAlone(description, code);
    // A negative width means that the device gave none; the cell width then comes from the code
    // itself.
    if (width >= 0) return width;
    return plat::IsFullWidthCode(code) ? plat::kFullCell : plat::kHalfCell;
}

int32_t GetWidthClass(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pos,
                      char16_t code) {
    if (layout_code::IsBreakCode(code)) return plat::kFullCell;
    if (code == layout_code::kEndOfText) return plat::kHalfCell;
    const CALineRunEntry* entry = table.CharRunCache != nullptr ? table.CharRunCache->Current : nullptr;
    // The cached width is used just when the cache stands at this very position. Generated
    // characters share the position of a text unit, so they are measured directly.
    if (table.ModeFlags.Generated || entry == nullptr || entry->Pos != pos) {
        return GlyphWidthRatio(table, context, devices, code);
    }
    return entry->Width;
}

int32_t MeasureGlyph(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pen) {
    if (table.Fill.Item == nullptr || (table.ActiveFormat == nullptr && table.CharFormat == nullptr)) return 0;
    CALineItem& item = *table.Fill.Item;
    CALineItem* previous = PreviousFillItem(table);
    const CALineCharFormat& format = table.ActiveFormat != nullptr ? *table.ActiveFormat : *table.CharFormat;
    GlyphMeasure m;
    m.settings = context.Settings();
    m.size = m.width = m.height = format.Size;
    m.widthScale = format.WidthScale;
    m.heightScale = format.HeightScale;
    // The hyphen mark goes on the item already measured, not on the current one.
    if (table.SoftHyphenPos != 0 && previous != nullptr) previous->Flags |= item_flag::kHyphenAfter;

    NextStep step = MeasureByCode(table, context, devices, item, previous, m);
    // Taken before rotation can replace the size, since the class spaces depend on the unrotated
    // one.
    m.classSize = m.size;
    if (step == NextStep::kRotation) {
        ApplyRotationAndScales(item, m);
        step = NextStep::kStore;
    }
    if (step == NextStep::kStore) {
        // The width scale is halved too, so that the spacing query matches the halved item.
        if (table.ModeFlags.HalfSize) {
            m.width /= 2;
            m.height /= 2;
            m.widthScale /= 2;
        }
        item.Width = m.width;
        item.Height = m.height;
        step = NextStep::kSpacing;
    }
    if (step == NextStep::kSpacing) {
        ApplySpacing(table, context, format, item, m, pen);
        AddCompressible(table, item, m);
        step = NextStep::kClass;
    }
    if (step == NextStep::kClass) {
        // The punctuation class takes its squeeze from the width: bounded first.
        BoundItemExtents(item);
        // This must come before AddClassSpace, which compares the final class with the previous
        // item's.
        ClassifyMeasuredItem(table, context, item, m);
        AddClassSpace(table, item, previous, m);
    }
    // Bounded again, because the class space may have enlarged SpaceBefore.
    BoundItemExtents(item);
    // Moves the cache on by one unit for each measured item, including those that skipped steps. A
    // generated character stands for no unit and must not move it.
    if (table.CharRunCache != nullptr && !table.ModeFlags.Generated) CCharRunCache(*table.CharRunCache).Advance();
    table.PrevMeasure = m.result;
    table.PrevClass = m.charClass;
    table.PrevClassSize = m.classSize;
    // Overwritten on each measured item, so deferred spacing reaches the directly following item
    // or is dropped.
    table.PendingClassSpace = m.pendingSpace;
    return m.result;
}

int32_t MeasureFillItem(CALineTableFields& table, IMeasureContext& context, CMeasuringDevice& devices, int32_t pen) {
    if (table.Fill.Item == nullptr || table.CharFormat == nullptr) return 0;
    CALineItem& item = *table.Fill.Item;
    const CALineItem* previous = PreviousFillItem(table);
    InitItemFromFormat(table, context, devices, item, previous, table.Fill.Pos);
    const int32_t result = MeasureGlyph(table, context, devices, pen);
    if (item.Code == layout_code::kTab) {
        // A tab after a stretch point takes half its height; otherwise its width depends on the
        // pen. The new width has not been bounded yet, hence the call below.
        item.Width = table.TabSeen ? item.Height / 2 : context.TabWidth(pen);
        BoundItemExtents(item);
    }
    // Half-size items leave here without a depth sum or paragraph level and keep the values of a
    // fresh item.
    if (table.ModeFlags.HalfSize) return result;
    // The sum of depth changes since the line began; added to LineDepth it gives the depth at this
    // item. With LineDepth 1 and changes 0, 1 and -1 the sums are 0, 1 and 0.
    item.RunSum = (previous != nullptr ? previous->RunSum : 0) + table.DepthChange;
    if (table.EnteredField) item.Flags |= item_flag::kEnteredField;
    // An item at depth 0 or below gets level -1. Otherwise the context is asked at the first item,
    // on entering a field and when the depth falls; in between, the level is copied from the
    // previous item.
    if (int64_t{table.LineDepth} + item.RunSum < 1) {
        item.ParagraphLevel = -1;
    } else if (previous == nullptr || table.EnteredField || table.DepthChange < 0) {
        item.ParagraphLevel = context.ParagraphLevelAt(item.Pos);
    } else {
        item.ParagraphLevel = previous->ParagraphLevel;
    }
    return result;
}

}  // namespace vlk
