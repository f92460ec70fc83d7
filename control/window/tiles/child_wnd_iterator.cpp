/*
 * Steps through a parent's child windows by asking the system for the next sibling at each call.
 * Next finds its starting point on the first call and afterwards moves on from current_, skipping
 * windows the matcher refuses. Once it has returned 0 for lack of a match, later calls return 0 as
 * well, so a new walk needs a new object.
 */
#include "control/window/tiles/child_wnd_iterator.h"

#include <utility>

#include "platform/win/window_object.h"
#include "platform/win/windows.h"

namespace vlk {

// A step other than kStepPrevious walks forward.
CChildWndIterator::CChildWndIterator(plat::win::WindowHandle parent, Matcher matches, int32_t step)
    : matches_(std::move(matches)), parent_(parent), step_(step) {}

bool CChildWndIterator::Matches(plat::win::WindowHandle window) const { return !matches_ || matches_(window); }

plat::win::WindowHandle CChildWndIterator::ForwardMatch(plat::win::WindowHandle from) const {
    for (plat::win::WindowHandle window = from; window != 0; window = plat::win::GetNextSibling(window)) {
        if (Matches(window)) return window;
    }
    return 0;
}

plat::win::WindowHandle CChildWndIterator::BackwardMatch(plat::win::WindowHandle from) const {
    for (plat::win::WindowHandle window = from; window != 0; window = plat::win::GetPrevSibling(window)) {
        if (Matches(window)) return window;
    }
    return 0;
}

plat::win::WindowHandle CChildWndIterator::Next() {
    if (!plat::win::IsWindow(parent_)) return 0;
    if (!started_) {
        started_ = true;
        current_ = ForwardMatch(plat::win::GetTopChild(parent_));
        // With children A, B and C of which A and C match, this loop stops at C; the next call
        // returns A and the one after it 0.
        if (step_ == kStepPrevious && current_ != 0) {
            // Run forward to the last match; the walk then goes back from there.
            for (plat::win::WindowHandle next = current_; next != 0;
                 next = ForwardMatch(plat::win::GetNextSibling(next))) {
                current_ = next;
            }
        }
        return current_;
    }
    // A window that went away ends the walk rather than jumping elsewhere.
    if (current_ == 0 || plat::win::GetParent(current_) != parent_) return current_ = 0;
    // The search starts at the sibling, not at current_, or the same window would be returned
    // again.
    current_ = step_ == kStepPrevious ? BackwardMatch(plat::win::GetPrevSibling(current_))
                                      : ForwardMatch(plat::win::GetNextSibling(current_));
    return current_;
}

}  // namespace vlk
