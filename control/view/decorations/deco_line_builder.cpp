#include "control/view/decorations/deco_line_builder.h"

#include <algorithm>
#include <optional>

#include "control/areas/text_area_context.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/styles/font_table.h"
#include "control/textstore/char_format.h"
#include "control/textstore/text_item_codes.h"
#include "control/view/decorations/deco_item.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// The layout's item flags that keep their meaning in the item view.
constexpr uint32_t kPassedFlags = item_flag::kCellColumn | item_flag::kBreakNotShown | item_flag::kEnteredField |
                                  item_flag::kFixedCharSet | item_flag::kNoBreakSet | item_flag::kPageNumberItem;

int16_t ItemKindOf(const CALineItem& item) {
    switch (item.Code) {
        case layout_code::kInlineObject: return deco_kind::kObject;
        case layout_code::kInlineGroup: return deco_kind::kSecond;
        default: return deco_kind::kText;
    }
}

// Reads what the area says of the line's positions, in the line's order. The area's field
// nesting is set once from the line's start and depth (as the layout left them) and then
// follows the positions forward, so no position asks about the text before the line. The
// area's position and nesting are put back after.
class AttributeReader {
public:
    AttributeReader(CTextAreaContext& area, int32_t lineStart, int32_t lineDepth)
        : area_(area), saved_(area.GetCurrentPosition()), savedDepth_(area.GetFieldDepth()) {
        static_cast<void>(area_.SetFieldNesting(lineStart, lineDepth));
    }
    ~AttributeReader() {
        if (saved_ >= 0) {
            static_cast<void>(area_.SetFieldNesting(saved_, savedDepth_));
        } else {
            area_.InvalidateElementCaches();
        }
    }
    AttributeReader(const AttributeReader&) = delete;
    AttributeReader& operator=(const AttributeReader&) = delete;

    // The kind of the innermost field holding the position last read; 0xFFFF outside fields.
    // Nesting deeper than the area keeps asks the text back to the innermost field's start.
    uint16_t EnclosingFieldKind(int32_t pos) {
        const int32_t depth = area_.GetFieldDepth();
        if (depth == 0) return kNoField;
        if (depth > kMaxFieldNesting) return area_.GetEnclosingFieldKind(pos);
        return static_cast<uint16_t>(area_.GetInnermostFieldKind());
    }

    CCharAttributes Read(const CALineItem& item) {
        lastFont_ = item.FormatId;
        lastRaise_ = item.Raise;
        if (SameRecordAsLast(item)) return ForItem(last_->attributes, item);
        const CCharAttributes read = ReadSelected();
        last_.reset();
        if (ByRecord()) last_ = RecordAttributes{area_.GetCurrentRecord(), read};
        return ForItem(read, item);
    }

    // Whether Read would answer for the item just what it answered last: the same record
    // outside fields, the same font and raise. Such items share one attribute entry.
    bool RepeatsLastRead(const CALineItem& item) {
        return SameRecordAsLast(item) && item.FormatId == lastFont_ && item.Raise == lastRaise_;
    }

    // The border kind of the character at a position; 0 outside the text.
    int32_t BorderAt(int32_t pos) {
        if (pos < 0) return 0;
        static_cast<void>(area_.SelectPosition(pos));
        return area_.GetDecorations().CharBorder;
    }

private:
    static constexpr uint16_t kNoField = 0xFFFF;

    // Outside fields, what the area says of a character that ends no line follows from its
    // record alone: a run of characters of one record is read once.
    bool ByRecord() const { return area_.GetFieldDepth() == 0 && !layout_code::IsBreakCode(area_.GetCurrentCode()); }
    // Selects the item's position; true when its record is the one last read outside fields.
    bool SameRecordAsLast(const CALineItem& item) {
        static_cast<void>(area_.SelectPosition(item.Pos));
        return ByRecord() && last_ && last_->record == area_.GetCurrentRecord();
    }

    // The attributes read last outside fields, and the record they were read for.
    struct RecordAttributes {
        CTextAttrRecord record;
        CCharAttributes attributes;
    };
    struct FontOfId {
        int16_t id = 0;
        plat::FontDescription font;
    };

    // The attributes with what the item gives: its font and raise.
    CCharAttributes ForItem(CCharAttributes a, const CALineItem& item) {
        a.fontKind = item.FormatId;
        if (!font_ || font_->id != item.FormatId) {
            font_ = FontOfId{item.FormatId, {}};
            const CFontTable* fonts = area_.GetFontTable();
            if (fonts == nullptr || !fonts->GetDescription(item.FormatId, font_->font)) font_->font = plat::FontDescription{};
        }
        a.font = font_->font;
        a.raise = item.Raise;
        return a;
    }

    // What the area says of the selected position, without what the item gives.
    CCharAttributes ReadSelected() {
        const CDecorations decorations = area_.GetDecorations();
        const CCharLayout layout = area_.GetCharLayout();
        CCharAttributes a;
        a.patternKind = decorations.PatternNumber;
        a.densityKind = decorations.PatternDensity;
        a.underlineKind = decorations.UnderLine;
        a.strikeKind = decorations.StrikeThrough;
        a.overlineKind = decorations.UpperLine;
        a.borderKind = decorations.CharBorder;
        a.reverse = decorations.Reverse;
        a.emphasisDotKind = decorations.AsideDot;
        a.charColour = area_.GetCharColor();
        a.lineColour = static_cast<plat::gfx::Colour>(decorations.DecoColor);
        a.backgroundColour = a.lineColour;
        a.height = layout.CharSize;
        a.width = layout.CharHRatio > 0 ? static_cast<int32_t>(int64_t{layout.CharSize} * layout.CharHRatio / 1000)
                                        : layout.CharSize;
        a.turnAngle = layout.RotateAngle;
        a.slantH = layout.SlantHAngle;
        a.slantV = layout.SlantVAngle;
        a.outlineKind = layout.OpenFaceEdge;
        a.outlineColour = a.charColour;
        a.shadow = area_.GetShadow();
        a.shadowColour = static_cast<plat::gfx::Colour>(area_.GetShadowColor());
        a.summaryLevel = static_cast<int32_t>(area_.GetCurrentRecord().GetSwitch(CTextAttrRecord::kMarkShift));
        return a;
    }

    CTextAreaContext& area_;
    int32_t saved_;
    int32_t savedDepth_;
    std::optional<RecordAttributes> last_;
    std::optional<FontOfId> font_;
    int16_t lastFont_ = 0;   // the font and raise of the item read last
    int16_t lastRaise_ = 0;
};

}  // namespace

void BuildDecoLine(CALineItemArray& items, CDecoLine& line) {
    line = CDecoLine{};
    CTextAreaContext* area = items.Table != nullptr ? items.Table->AreaContext : nullptr;
    const CALayoutLine* record = items.Table != nullptr ? items.Table->GetLine(items.LoadedLine) : nullptr;
    std::optional<AttributeReader> reader;
    if (area != nullptr && record != nullptr && record->StartPos() >= 0) {
        reader.emplace(*area, record->StartPos(), record->Depth);
    }
    line.hasAttributes = reader.has_value();
    const auto itemCount = static_cast<size_t>(std::max(items.ItemCount, 0));
    line.items.reserve(itemCount);
    if (reader) line.attributes.reserve(itemCount);

    for (int more = items.MoveFirstVisible(); more != 0; more = items.MoveNextVisible()) {
        const CALineItem* source = items.Current();
        if (source == nullptr) break;
        CDecoItem item;
        item.pos = source->Pos;
        item.x = source->X;
        item.y = source->Top;
        item.width = source->Width;
        item.height = source->Height;
        item.baseline = source->Baseline;
        item.leftSpacing = source->SpaceBefore;
        item.rightSpacing = source->SpaceAfter + source->Extra;
        item.code = source->Code;
        item.kind = ItemKindOf(*source);
        item.flags = source->Flags & kPassedFlags;
        if (source->Pos < 0) item.flags |= deco_flag::kSpacing;  // filler: widens runs, feeds none
        item.breaksRuns = (source->Flags & item_flag::kCellColumn) != 0;
        item.placement[1] = source->VerticalAlign;
        if (reader && source->Pos >= 0) {
            if (!line.attributes.empty() && reader->RepeatsLastRead(*source)) {
                item.attributeIndex = static_cast<int32_t>(line.attributes.size()) - 1;
            } else {
                item.attributeIndex = static_cast<int32_t>(line.attributes.size());
                line.attributes.push_back(reader->Read(*source));
                // A ruby text is drawn at half its characters' size.
                if (items.HalfSize == 1) {
                    line.attributes.back().height /= 2;
                    line.attributes.back().width /= 2;
                }
            }
            const uint16_t field = reader->EnclosingFieldKind(source->Pos);
            item.charType = field == 0xFFFF ? deco_type::kPlain : static_cast<int16_t>(field);
        }
        line.items.push_back(item);
    }

    // Border sides: a border starts where the character before has another border kind and
    // ends where the character after has; a border running on past the line stays open there.
    if (reader) {
        for (CDecoItem& item : line.items) {
            const CCharAttributes* own = line.AttributesOf(item);
            if (own == nullptr || own->borderKind == 0) continue;
            const bool starts = reader->BorderAt(item.pos - 1) != own->borderKind;
            const bool ends = reader->BorderAt(item.pos + 1) != own->borderKind;
            item.borderSides = plat::JoinHalves(starts ? 1 : 0, ends ? 1 : 0);
        }
    }
    if (record != nullptr) {
        for (size_t i = 1; i < record->Segments.size(); ++i) {
            if (record->Segments[i].StartPos >= 0) line.breakPositions.push_back(record->Segments[i].StartPos);
        }
    }
}

}  // namespace vlk
