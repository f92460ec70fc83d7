#pragma once
// The line-query state every line table of the engine shares: whether items are asked as
// layout items or as the half cells of the ruled-line cursor, and the span cache, which keeps
// the span record of the last line asked during one caret placement.

#include <cstdint>

namespace vlk {

class CAAreaLayout;

// What the page layout answers about where a line stands.
struct CParaSpanRecord {
    int32_t Line = -1;         // the line the record is of
    int32_t Cross = 0;         // offset of the line's text along the line direction
    int32_t Offset = 0;        // offset of the line on the page axis in the page view
    int32_t Extent = 0;        // extent of the line on the page axis in the page view
    int32_t DraftExtent = 0;   // the same in the draft view
    int32_t DraftOffset = 0;   // offset of the line in the draft view
    int32_t Flags = 0;         // the line's layout flags
};

class CLineQueryState {
public:
    static constexpr int32_t kItemMode = 0;      // items are layout items
    static constexpr int32_t kHalfCellMode = 1;  // items are ruled-line half cells

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }

    // The span cache: empty and used (a caret-work bracket opens), or disabled (it closes).
    void EnableSpanCache() { spanArea_ = nullptr, spanLine_ = kEmpty; }
    void DisableSpanCache() { spanArea_ = nullptr, spanLine_ = kDisabled; }
    bool IsSpanCacheEnabled() const { return spanLine_ != kDisabled; }
    // The cached record of the line of the area; false when it holds another.
    [[nodiscard]] bool FindSpan(const CAAreaLayout* area, int32_t line, CParaSpanRecord& out) const;
    // Keeps the record unless the cache is disabled.
    void StoreSpan(const CAAreaLayout* area, const CParaSpanRecord& record);

private:
    static constexpr int32_t kDisabled = -2;
    static constexpr int32_t kEmpty = -1;

    int32_t mode_ = kItemMode;
    const CAAreaLayout* spanArea_ = nullptr;
    int32_t spanLine_ = kDisabled;
    CParaSpanRecord span_;
};

}  // namespace vlk
