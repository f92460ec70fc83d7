#pragma once
// A list of spans of lines to highlight at once (the cells of a ruled-line table hand one to
// CRangeRects::ShowSpanList): each span runs from an item of its first line to an item of its
// last line.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlk {

struct CHighlightSpan {
    int32_t firstLine = 0;
    int32_t startItem = 0;
    int32_t lastLine = 0;
    int32_t endItem = 0;
};

class CHighlightSpanList {
public:
    // A span of one line from item start to item end.
    void Add(int32_t line, int32_t start, int32_t end) { spans_.push_back({line, start, line, end}); }
    size_t GetCount() const { return spans_.size(); }
    // Span i; null beyond the list.
    const CHighlightSpan* GetAt(size_t i) const { return i < spans_.size() ? &spans_[i] : nullptr; }
    void Clear() { spans_.clear(); }

private:
    std::vector<CHighlightSpan> spans_;
};

}  // namespace vlk
