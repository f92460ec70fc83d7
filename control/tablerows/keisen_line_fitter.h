#pragma once
// Fits table lines to the width their text area gives them: a line narrower than the target
// gets its last cell widened or a filler cell appended, a wider one loses or shortens the cells
// beyond the target. The layout makes one on its stack, gives it the area layout, a text
// accessor and the target width, and fits one line after another (Load, then Fit).

#include <cstdint>
#include <memory>
#include <vector>

#include "control/records/line_grid_item.h"
#include "control/textstore/code48_item.h"

namespace vlk {

class CAAreaLayout;
class CALayoutLine;
class CTextAccessor;

class CKeisenLineFitter {
public:
    CKeisenLineFitter() = default;
    virtual ~CKeisenLineFitter();
    CKeisenLineFitter(const CKeisenLineFitter&) = delete;
    CKeisenLineFitter& operator=(const CKeisenLineFitter&) = delete;

    // Each stores and answers 1; SetTextAccess also takes the accessor's cell-item writer.
    int SetLayout(CAAreaLayout* area);
    int SetTextAccess(CTextAccessor* accessor);
    int SetTargetWidth(int32_t cells);

    // Binds line and reads its units and records. 0 without a layout, an accessor or a target
    // width, for a line that does not exist, when memory runs out or the read fails.
    [[nodiscard]] int Load(int32_t line);
    // 1 without change for a line that is not a table line or already has the target width;
    // else the result of Widen or Narrow.
    [[nodiscard]] int Fit();
    // The steps of Fit; change: the units inserted (positive) or removed (negative).
    [[nodiscard]] int Widen(int32_t& change);
    [[nodiscard]] int Narrow(int32_t& change);
    [[nodiscard]] int PadEnd(int32_t& change);
    [[nodiscard]] int TrimEnd(int32_t& change);
    [[nodiscard]] int WriteBack(int32_t& change);

    int32_t GetLineIndex() const { return line_; }
    int32_t GetCurrentWidth() const { return width_; }
    int32_t GetTargetWidth() const { return target_; }
    bool IsTableLine() const { return tableLine_ != 0; }

private:
    // The positions of the line's cell items in order.
    std::vector<int32_t> CellItems();
    // The position of the line's end mark.
    int32_t LineEndMark();
    void ShiftLine(int32_t position, int32_t delta);

    CAAreaLayout* area_ = nullptr;
    CALayoutLine* layoutLine_ = nullptr;
    CTextAccessor* accessor_ = nullptr;
    std::unique_ptr<CCode48Item> cells_;  // the accessor's cell-item writer
    int32_t lineStart_ = 0;
    int32_t target_ = -1;
    int32_t width_ = 0;
    int32_t evenHalfWidth_ = 0;
    int32_t line_ = -1;
    int32_t tableLine_ = 0;
    std::vector<LineGridEntry> entries_;  // the line's grid item, one entry per half position
};

}  // namespace vlk
