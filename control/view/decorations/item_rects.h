#pragma once
// The outlines of second-level items (kind 2) of a line, collected when the draw context asks
// for item rectangles and drawn at the line's end with a one-unit pen of the current block's
// between-line colour.

#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

struct CDecoItem;
struct CLineDrawContext;

class CItemRectList {
public:
    explicit CItemRectList(const CLineDrawContext& context);

    // Keeps the item's box when it is of kind 2 and the context asks for item rectangles.
    void Offer(const CDecoItem& item);
    // Outlines and forgets the collected boxes.
    void Draw();
    const std::vector<plat::gfx::Rect>& Rects() const { return rects_; }

private:
    const CLineDrawContext& context_;
    std::vector<plat::gfx::Rect> rects_;  // line coordinates
};

}  // namespace vlk
