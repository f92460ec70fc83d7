// The ruby text of a loaded line's n-th ruby, laid out into the table's second item array over
// its base items so that the drawing walks it like a line.

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "control/layout/char_run_cache.h"
#include "control/layout/field_unit_width.h"
#include "control/layout/line_building_services.h"
#include "control/layout/line_table.h"
#include "control/layout/ruby_text_layout.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kInnerSizeClass = 3;

// The index of the loaded line's n-th ruby base item; -1 when it has fewer.
int32_t FindRubyBase(CALineItemArray& items, int32_t n) {
    // n counts from zero: the post-increment compares the bases seen before this one with n, so
    // for n = 1 the first base fails (0 == 1) and the second is returned.
    int32_t seen = 0;
    for (int32_t i = 0; i < items.ItemCount; ++i) {
        const CALineItem* item = items.GetItem(i);
        if (item == nullptr || !(item->Flags & item_flag::kRubyBase)) continue;
        if (seen++ == n) return i;
    }
    return -1;
}

}  // namespace

// The array is made on first use and kept for later calls. The member is set only once Allocate
// has succeeded, so a failed attempt leaves it empty and the next call tries again.
CALineItemArray* CALineTable::GetSecondItemArray() {
    if (InnerItemArray) return InnerItemArray.get();
    try {
        auto array = std::make_unique<CALineItemArray>(this, kInnerSizeClass);
        if (!array->Allocate()) return nullptr;
        InnerItemArray = std::move(array);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return InnerItemArray.get();
}

CALineItemArray* CALineTable::LoadRubyText(int32_t n) {
    CALineItemArray* inner = GetSecondItemArray();
    if (inner == nullptr) return nullptr;
    // The array is emptied before the checks, so a null return below does not leave it reporting
    // the items of an earlier ruby. ItemCount stays 0 until the items have been placed.
    inner->Clear();
    inner->ItemCount = 0;
    inner->HalfSize = 1;
    if (ItemArray == nullptr || fields_ == nullptr || measure_ == nullptr || n < 0) return nullptr;
    const int32_t lineIndex = ItemArray->LoadedLine;
    if (lineIndex < 0 || lineIndex >= LineCount() - 1) return nullptr;
    const CALayoutLine* line = GetLine(lineIndex);
    const int32_t baseIndex = FindRubyBase(*ItemArray, n);
    if (line == nullptr || baseIndex < 0) return nullptr;
    const CALineItem base = *ItemArray->GetItem(baseIndex);
    const int32_t field = fields_->FindFieldOfParamText(base.Pos);
    if (field < 0 || fields_->GetFieldKind(field) != ruby_field::kKind) return nullptr;
    const FieldText baseText = ReadFieldText(field, ruby_field::kBaseKey);
    const FieldText ruby = ReadFieldText(field, ruby_field::kRubyKey);
    // An empty ruby text has nothing to lay out. The segment index is checked here because it
    // later indexes line->Segments and is copied into each ruby item.
    if (ruby.Start >= ruby.End || base.Segment < 0 || base.Segment >= line->SegmentCount()) return nullptr;

    // The base: its advance without the first item's SpaceBefore, its last SpaceAfter and the
    // span its items take across the line.
    int64_t baseAdvance = -int64_t{base.SpaceBefore};
    int32_t baseItems = 0;
    int32_t lastSpaceAfter = 0;
    int32_t top = base.Top;
    int32_t bottom = base.Top + base.Height;
    for (int32_t i = baseIndex; i < ItemArray->ItemCount; ++i) {
        const CALineItem* item = ItemArray->GetItem(i);
        if (item == nullptr || item->Pos < baseText.Start || item->Pos >= baseText.End) break;
        baseAdvance += item->FullAdvance();
        lastSpaceAfter = item->SpaceAfter;
        top = std::min(top, item->Top);
        bottom = std::max(bottom, item->Top + item->Height);
        ++baseItems;
    }
    const CALineSegment& segment = line->Segments[static_cast<size_t>(base.Segment)];
    const int64_t room = int64_t{segment.Right} - segment.Left;

    // The ruby items that fit the segment, measured at half size into the second array.
    int32_t count = 0;
    int64_t rubyAdvance = 0;
    {
        const MeasureStateScope saved(*this);
        // Measuring works on ItemArray, so the two owners trade places for the loop. The loop's
        // early exits are breaks, not returns, so that control reaches the swap back. Only
        // ownership moves, which keeps inner pointing at the array being filled.
        std::swap(ItemArray, InnerItemArray);
        ModeFlags.HalfSize = 1;
        PitchExtra = 0;
        Fill = CALineFillState{};
        for (int32_t p = ruby.Start; p < ruby.End; ++p) {
            Fill.ItemIndex = count;
            // Spare records are kept past the current item: with a capacity of 64, growth is tried
            // from count 61 on. If it fails, the ruby ends with the items measured so far.
            if (count >= ItemArray->Capacity() - 3 && !ItemArray->Grow()) break;
            static_cast<void>(MeasureUnitAt(p, 0));
            if (Fill.Item == nullptr) break;
            Fill.Item->Segment = base.Segment;
            // The first item that would overrun the segment ends the ruby. It is not counted, so
            // its record is the one the terminator takes over below.
            if (rubyAdvance + Fill.Item->FullAdvance() > room) break;
            rubyAdvance += Fill.Item->FullAdvance();
            ++count;
        }
        std::swap(ItemArray, InnerItemArray);
        if (CharRunCache) CCharRunCache(*CharRunCache).Clear();
    }
    // items.back() below needs at least one item.
    if (count == 0) return nullptr;

    std::span<CALineItem> items(inner->RecordOfItem(0), static_cast<size_t>(count));
    const auto b = static_cast<int32_t>(std::clamp<int64_t>(baseAdvance, 0, INT32_MAX));
    const auto r = static_cast<int32_t>(rubyAdvance);
    if ((baseText.LayoutFlags & field_layout::kSpread) && r < b) {
        // The base's trailing space is not part of the room: a base of 100 with a last SpaceAfter
        // of 10 and a ruby of 60 leaves 30 to share.
        SpreadRubyItems(items, b - lastSpaceAfter - r);
    }
    const bool below = (baseText.LayoutFlags & field_layout::kBelow) != 0;
    int32_t m = below ? base.Top + base.Height : base.Top;
    // Over several base items the outermost edge counts, so that the ruby is placed against the
    // tallest or deepest of them rather than the first.
    if (baseItems > 1) m = below ? bottom : top;
    // This must follow the spreading, which changes the last item's SpaceAfter. Unspread, with
    // that space 4, a base of 100 ending in 10 and a ruby of 60, slack is 4 + 100 - 10 - 60 = 34.
    const int32_t slack = items.back().SpaceAfter + b - lastSpaceAfter - r;
    const int32_t x = base.X + RubyStartShift(baseText.LayoutFlags, baseItems, b, r, slack);
    PlaceInnerItems(items, x, RubyReferenceOffset(line->BaselineMode, m, line->StdHeight), *line);

    inner->ItemCount = count;
    inner->TextItemCount = count;
    inner->LoadedLine = lineIndex;
    if (CALineItem* terminator = inner->RecordOfItem(count)) {
        *terminator = CALineItem{};
        terminator->Pos = -1;
    }
    return inner;
}

}  // namespace vlk
