#pragma once
// The space marks of a line: the spaces of the edit-mark font that the view shows (markFlags
// 0x200) are collected while the line is fed and drawn at its end, each as an open box under
// the character: a polyline with a grey pen 25 wide.

#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

struct CCharLook;
struct CDecoItem;
struct CLineDrawContext;

class CSpaceMarkCollector {
public:
    explicit CSpaceMarkCollector(const CLineDrawContext& context);

    // Keeps the item when its look is the space mark (code 77) of the edit-mark font and the
    // current block shows space marks; false when the item is not taken.
    bool Offer(const CDecoItem& item, const CCharLook& look);
    // Draws and forgets the collected marks.
    void Draw();
    bool Empty() const { return boxes_.empty(); }

private:
    const CLineDrawContext& context_;
    std::vector<plat::gfx::Rect> boxes_;  // line coordinates of each space's character box
};

}  // namespace vlk
