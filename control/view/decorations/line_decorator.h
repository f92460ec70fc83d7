#pragma once
// The line decorator: takes the items of one line one by one and collects the line's text runs,
// space and emphasis marks, item outlines and fourteen character decorations (underlines,
// borders, shading, ...); when the line is done (FlushAll, also on destruction) everything is
// drawn in a fixed order: backgrounds, then text, then lines. One decorator lives for one line,
// on the stack of the line's drawing.

#include <cstdint>
#include <vector>

#include "control/view/decorations/char_look.h"
#include "control/view/decorations/decoration.h"
#include "control/view/decorations/emphasis_marks.h"
#include "control/view/decorations/item_rects.h"
#include "control/view/decorations/space_marks.h"
#include "control/view/decorations/text_runs.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CDecoLine;
struct CCharLook;
struct CCharAttributes;
struct CDecoItem;
struct CLineDrawContext;

class CLineDecorator {
public:
    // keepColour: looks built without attribute marks keep their character colour. outRects,
    // when not null, receives the rectangle (line coordinates) of each item of kind 6.
    CLineDecorator(const CLineDrawContext& context, bool keepColour, std::vector<plat::gfx::Rect>* outRects);
    // Draws what is collected (FlushAll), unless an exception is passing through: then what is
    // collected is dropped. A failure of that drawing cannot leave a destructor and is dropped.
    ~CLineDecorator();
    CLineDecorator(const CLineDecorator&) = delete;
    CLineDecorator& operator=(const CLineDecorator&) = delete;

    // Draws the context's line. The entry flags choose the items: both, every item; only
    // first, the items with flag 0x400000, drawing what is collected whenever an item without
    // it follows a fed item; only second, the same with the roles reversed; neither, nothing.
    // Nothing happens when the context has no line or the line no item. A canvas failure
    // (plat::CException) leaves with what was collected undrawn.
    static void DrawLine(const CLineDrawContext& context, bool first, bool second, bool keepColour,
                         std::vector<plat::gfx::Rect>* outRects);

    // Takes one item: its text run, marks and decoration runs, by its kind and visibility.
    void FeedItem(const CDecoItem& item);
    // Feeds the item's decorations (first: a mark or non-text item, whose attributes the
    // layout resolves first). A run-breaking item or a break position ends every run.
    void AddAttributeRuns(const CDecoItem& item, bool first);
    // Ends the pending run of every decoration that may hold one; current: the item being fed.
    void EndAllRuns(const CDecoItem* current);
    // Rectangles widen to the right for a look with overhang (null: none), except the two
    // overflow lines and the dots.
    void SetOverhang(const CCharLook* look);
    // Draws everything collected, in its order, and empties the collections.
    void FlushAll();

private:
    // Feeds kind k with colour c, or ends the pending run when k is 0.
    static void Feed(CDecoration& decoration, int32_t kind, plat::gfx::Colour colour, const CDecoItem& item);
    void FeedAttributes(const CDecoItem& item, const CCharAttributes& attributes);
    void ExtendAttributes(const CDecoItem& item);
    void FeedSummary(const CDecoItem& item, const CCharAttributes& attributes);
    void FeedAlways(const CDecoItem& item);
    bool Visible(const CDecoItem& item) const;
    bool MarksShown() const { return (markFlags_ & 0x40) != 0; }
    bool Mask(uint32_t bit) const { return (attrMarkKinds_ & bit) != 0; }

    CTextRunCollector textRuns_;
    CSpaceMarkCollector spaceMarks_;
    CEmphasisMarkList emphasisMarks_;
    CItemRectList itemRects_;
    CDecoMacroButton macroButton_;
    CDecoOverflowLine overflowLine_;
    CDecoKeiOverflowLine keiOverflowLine_;
    CDecoUnderLine underLine_;
    CDecoCFrameLine markerLine_;
    CDecoReverseRect reverseRect_;
    CDecoPatternRect patternRect_;
    CDecoDensity density_;
    CDecoUpperLine upperLine_;
    CDecoCenterLine centerLine_;
    CDecoBoundLine boundLine_;
    CDecoDot dot_;
    CDecoTag tag_;
    CDecoSummarize summarize_;
    CLineLooks looks_;

    const CLineDrawContext& context_;
    std::vector<plat::gfx::Rect>* outRects_;
    bool keepColour_;
    size_t nextBreak_ = 0;       // the break-position cursor
    bool overhang_ = false;      // what the decorations were last told of overhang (they start without)
    const CDecoLine* line_;      // the line's items and attribute source (null: none)
    bool hasAttributes_;
    bool markerFlag_;            // markFlags 0x10000000
    uint32_t markFlags_;
    uint32_t attrMarkKinds_;
    int uncaughtAtStart_;        // exceptions passing when the decorator was made
};

}  // namespace vlk
