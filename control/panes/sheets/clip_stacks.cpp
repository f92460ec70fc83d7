/*
 * Keeps rectangles in vectors that do not shrink: the depth alone marks what is in use, so a pop
 * leaves its slot for the next push.
 */
#include "control/panes/sheets/clip_stacks.h"

namespace vlk {

namespace {

constexpr size_t kInitialRoom = 10;
constexpr size_t kGrowth = 2;

}  // namespace

CClipStacks::CClipStacks() {
    first_.rects.resize(kInitialRoom);
    second_.rects.resize(kInitialRoom);
}

void CClipStacks::Push(Stack& stack, const plat::gfx::Rect& rect) {
    const auto at = static_cast<size_t>(stack.depth);
    // With 10 slots filled, the next push resizes to 12.
    if (at >= stack.rects.size()) stack.rects.resize(at + kGrowth);
    stack.rects[at] = rect;
    ++stack.depth;
}

void CClipStacks::Pop(Stack& stack) {
    if (stack.depth > 0) --stack.depth;
}

}  // namespace vlk
