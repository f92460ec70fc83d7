#pragma once
// The table-row engine's side of CKeisenRowAdjust: fits the table row at a position of one
// laid-out text area with the line fitter, through a text accessor of the area.

#include <cstdint>
#include <memory>

#include "control/keisen/rows/row_adjust.h"

namespace vlk {

class CAAreaLayout;
class CTextAccessor;

class CKeisenRowFitterOnArea final : public IKeisenRowFitter {
public:
    // The area layout is borrowed; the accessor is owned (released with the object).
    CKeisenRowFitterOnArea(CAAreaLayout& area, CTextAccessor* accessor);
    ~CKeisenRowFitterOnArea() override;
    CKeisenRowFitterOnArea(const CKeisenRowFitterOnArea&) = delete;
    CKeisenRowFitterOnArea& operator=(const CKeisenRowFitterOnArea&) = delete;

    [[nodiscard]] int FitRowAt(int32_t position, int32_t charsPerLine) override;

private:
    // The line of the row fitted last: rows come from the last to the first, so the next one is
    // searched for from there.
    int32_t HintLine(int32_t position) const;

    CAAreaLayout& area_;
    CTextAccessor* accessor_;
    int32_t lastLine_ = -1;
};

}  // namespace vlk
