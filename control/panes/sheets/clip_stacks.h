#pragma once
// The two rectangle stacks of the figure repaint: while the walk over a paper's layout boxes is
// inside a box of kind 2 or 3 its rectangle is on the first stack, inside a box of kind 11 on
// the second. Each stack starts with room for 10 rectangles and grows by 2.

#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"

namespace vlk {

class CClipStacks {
public:
    CClipStacks();

    // Stores the rectangle at the stack's depth (enlarging it when needed) and deepens it.
    void PushFirst(const plat::gfx::Rect& rect) { Push(first_, rect); }
    void PushSecond(const plat::gfx::Rect& rect) { Push(second_, rect); }
    // Takes the top rectangle off; nothing on an empty stack.
    void PopFirst() { Pop(first_); }
    void PopSecond() { Pop(second_); }

    int32_t FirstDepth() const { return first_.depth; }
    int32_t SecondDepth() const { return second_.depth; }
    // The bottom rectangle of the first stack and the top of the second; null when empty.
    const plat::gfx::Rect* FirstBottom() const { return first_.depth > 0 ? &first_.rects[0] : nullptr; }
    const plat::gfx::Rect* SecondTop() const { return second_.depth > 0 ? &second_.rects[second_.depth - 1] : nullptr; }

private:
    struct Stack {
        std::vector<plat::gfx::Rect> rects;
        int32_t depth = 0;
    };
    static void Push(Stack& stack, const plat::gfx::Rect& rect);
    static void Pop(Stack& stack);

    Stack first_;
    Stack second_;
};

}  // namespace vlk
