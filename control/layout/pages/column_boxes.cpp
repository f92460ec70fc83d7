// Text columns and their separators, chained into a parent's children.

#include "control/layout/pages/column_boxes.h"

#include <memory>

#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// One column or separator, chained after `previous`.
CALayoutObject* AddChainedObject(CALayoutManager& manager, const CAColumnSet& set, int32_t kind,
                                 CALayoutObject* previous, int32_t index, const CALayoutRect& rect) {
    // The parent owns the new object through AddChild, while the previous and next links only
    // order it. When the object cannot be made, the chain and the parent are still unchanged.
    std::unique_ptr<CALayoutObject> made = manager.CreateObject(kind);
    if (made == nullptr) return nullptr;
    CALayoutObject& object = set.parent.AddChild(std::move(made));
    object.SetKey(CALayoutKey{kind, 0, 0, 0, 0}, 0, 0, 0);
    object.SetRect(rect);
    object.SetColumnCount(set.count);
    object.SetColumnIndex(index);
    object.SetPrev(previous);
    // The object goes in between previous and its old successor, so its own next link has to be
    // read before previous is relinked. Without a previous object it stands alone in its chain.
    object.SetNext(previous != nullptr ? previous->GetNext() : nullptr);
    if (previous != nullptr) {
        if (previous->GetNext() != nullptr) previous->GetNext()->SetPrev(&object);
        previous->SetNext(&object);
    }
    return &object;
}

}  // namespace

// In vertical writing the block direction runs from right to left: a parent 600 wide with block
// 100 gives a rectangle from 0 to 500. Horizontally the same block becomes the top edge.
CALayoutRect ColumnSetStretch(const CALayoutRect& parentSize, bool vertical, int64_t from, int64_t to, int32_t block) {
    const int32_t start = plat::SaturateInt32(from);
    const int32_t end = plat::SaturateInt32(to);
    if (vertical) return {0, start, parentSize.Width() - block, end};
    return {start, block, end, parentSize.Bottom};
}

CALayoutObject* AddColumnOfSet(CALayoutManager& manager, const CAColumnSet& set, int32_t i, CALayoutObject* previous,
                               const CAColumnSource& source) {
    const CALayoutRect size = set.parent.GetSize();
    // With size 200 and gap 30 the pitch is 230: separator 1 covers 200 to 230 and column 1 starts
    // at 230.
    const int64_t pitch = int64_t{set.sizes.size} + set.sizes.gap;
    if (i > 0) {
        const int64_t from = pitch * (i - 1) + set.sizes.size;
        CALayoutObject* separator =
            AddChainedObject(manager, set, layout_kind::kColumnSeparator, previous, i,
                             ColumnSetStretch(size, set.vertical, from, from + set.sizes.gap, set.block));
        if (separator == nullptr) return nullptr;
        separator->SetAreaKey(CAAreaKey{});
        separator->SetFlowBox(0);
        separator->SetValue2(set.vertical ? 0 : 1);
        separator->SetValue1(0);  // the page set-up offers no rule between columns
        previous = separator;
    }
    const int64_t from = pitch * i;
    const int64_t extent = set.vertical ? size.Height() : size.Width();
    // Division can leave a remainder, which the last column takes. In a parent 431 wide, column 1
    // of that example ends at 431 instead of 430.
    const int64_t to = set.lastToEnd && i == set.count ? extent : from + set.sizes.size;
    CALayoutObject* column = AddChainedObject(manager, set, layout_kind::kBody, previous, i,
                                              ColumnSetStretch(size, set.vertical, from, to, set.block));
    if (column == nullptr) return nullptr;
    column->SetAreaKey(source.key);
    column->SetFlowBox(1);
    column->SetStyle(source.style);
    column->SetAreaLayout(source.area);
    column->SetFirstLine(-1);
    column->SetLastLine(-1);
    return column;
}

}  // namespace vlk
