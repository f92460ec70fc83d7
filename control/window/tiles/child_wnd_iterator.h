#pragma once
// Walks the child windows of one parent that are of one class, forward (top child first) or
// backward. The window list is not copied: windows created or destroyed during a walk are seen
// or missed as the list changes.

#include <cstdint>
#include <functional>

#include "platform/win/messages.h"

namespace vlk {

class CChildWndIterator {
public:
    // Whether a child window is of the class the walk looks for.
    using Matcher = std::function<bool(plat::win::WindowHandle)>;
    static constexpr int32_t kStepNext = 2;
    static constexpr int32_t kStepPrevious = 3;

    // A walk over the children of `parent` that `matches` accepts (null accepts every child).
    CChildWndIterator(plat::win::WindowHandle parent, Matcher matches, int32_t step = kStepNext);

    // The next matching child; 0 at the end, and at once when the parent does not exist. The
    // first call starts at the top child (with kStepPrevious, at the last matching child).
    plat::win::WindowHandle Next();

private:
    bool Matches(plat::win::WindowHandle window) const;
    // The first match at or after `from` in list order (0: none).
    plat::win::WindowHandle ForwardMatch(plat::win::WindowHandle from) const;
    plat::win::WindowHandle BackwardMatch(plat::win::WindowHandle from) const;

    Matcher matches_;
    plat::win::WindowHandle parent_;
    plat::win::WindowHandle current_ = 0;
    bool started_ = false;
    int32_t step_;
};

}  // namespace vlk
