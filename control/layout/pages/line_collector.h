#pragma once
// Which layout objects of one kind (figure frames in practice) are anchored in a stretch of an
// area's text: the stretch between two places of the text, or the lines that a band of the
// draft view covers. The collector walks the text boxes that hold the stretch and keeps each
// qualifying object's number and anchor line, in the order found, with the union of their
// rectangles; the caller reads them back with First and Next.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;

// A place of the text: its line and its column in half character pitches.
struct CALineCollectorPlace {
    int32_t Line = 0;
    int32_t HalfColumn = 0;
};

class CALineCollector {
public:
    // Area ids of the collected text.
    static constexpr int32_t kMainText = 0;
    static constexpr int32_t kFootnoteText = 1;

    // Objects of the kind anchored between the two places of the area's text (start before
    // end): 1 when the collection ran, also when it found nothing; 0 without the area.
    int CollectBetween(CALayoutManager& manager, int32_t areaId, const CALineCollectorPlace& start,
                       const CALineCollectorPlace& end, int32_t kind);
    // Objects of the kind anchored in the lines that the draft view's rectangle covers (x
    // inline offsets, y draft positions): 1 when the collection ran. Without the draft flag
    // nothing is collected and the answer is 0.
    int CollectInRect(CALayoutManager& manager, const CALayoutRect& rect, int draft, int32_t areaId, int32_t kind);

    // The first entry's object number, -1 when nothing was collected; Next the following one,
    // -1 past the last; the anchor line of the entry reached, -1 past the last.
    int32_t First();
    int32_t Next();
    int32_t GetAnchorLine() const;
    // The inline position of the entry reached (its left edge, its top in vertical writing);
    // 0 past the last.
    int32_t GetInlinePosition() const;
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // The union of the collected objects' rectangles: 1 when its right edge is not 0.
    int GetBounds(CALayoutRect& out) const;

private:
    struct Entry {
        int32_t Number = 0;
        int32_t AnchorLine = 0;
        int32_t InlinePosition = 0;
    };
    // Walks the boxes holding the lines top to bottom and collects from each.
    void Collect(CALayoutManager& manager, CAAreaLayout& area);
    void CollectFromBox(CALayoutObject& box);
    void Add(const CALayoutObject& object, int32_t inlinePosition);

    int32_t kind_ = 0;
    // Lines top to bottom of the area; left and right inline offsets; all bounds included.
    CALayoutRect range_;
    std::vector<Entry> entries_;
    size_t cursor_ = 0;
    CALayoutRect bounds_;
};

}  // namespace vlk
