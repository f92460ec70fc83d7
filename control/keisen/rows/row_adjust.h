#pragma once
// Re-fits ruled-table rows to a new number of characters per line, as the page layout asks
// before a change of the grid goes ahead: the rows are collected by position (AddLine) and
// fitted together (Apply). The fitting itself is the table-row engine's, reached through
// IKeisenRowFitter, which the document model binds to the rows' text area when it makes the
// object (area-object type 6); the caller owns the object and lets it go with Release.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "control/textstore/area_object.h"

namespace vlk {

// Fits the table row whose line holds a position to a number of characters per line.
class IKeisenRowFitter {
public:
    virtual ~IKeisenRowFitter() = default;
    // 1 fitted or nothing to do (not a table row, already that wide); 0 when the row cannot be
    // read or written.
    [[nodiscard]] virtual int FitRowAt(int32_t position, int32_t charsPerLine) = 0;
};

class CKeisenRowAdjust final : public CAreaObject {
public:
    CKeisenRowAdjust() = default;
    explicit CKeisenRowAdjust(std::unique_ptr<IKeisenRowFitter> engine) : engine_(std::move(engine)) {}

    void SetEngine(std::unique_ptr<IKeisenRowFitter> engine) { engine_ = std::move(engine); }
    // The characters per line the rows must fit; below 1 nothing can fit.
    void SetCharsPerLine(int32_t count) { charsPerLine_ = count; }
    int32_t GetCharsPerLine() const { return charsPerLine_; }
    // Notes the row at position (a position met twice is fitted once); 0 without an engine or
    // a number of characters, for a negative position or when memory runs out.
    [[nodiscard]] int AddLine(int32_t position);
    // Fits every noted row, from the last to the first so that the earlier positions stay
    // valid, and forgets them: 1, or 0 when a row could not be fitted (the rest are fitted
    // all the same).
    [[nodiscard]] int Apply();
    int32_t PendingCount() const { return static_cast<int32_t>(positions_.size()); }

private:
    std::unique_ptr<IKeisenRowFitter> engine_;
    int32_t charsPerLine_ = 0;
    std::set<int32_t, std::greater<>> positions_;  // the last first
};

}  // namespace vlk
