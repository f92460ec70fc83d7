#pragma once
// The collection of the ruled-line cells of the text that holds the caret, rebuilt lazily:
// every change of a text marks it stale, and the next use rebuilds it from the layout.

#include <cstdint>

namespace vlk {

class CKeisenCellContents {
public:
    void MarkStale() { stale_ = 1; }
    bool IsStale() const { return stale_ != 0; }
    void ClearStale() { stale_ = 0; }

private:
    int32_t stale_ = 1;  // a new collection is built on first use
};

}  // namespace vlk
