// Fitting the table row at a position of a laid-out area (see row_adjust_fitter.h).

#include "control/tablerows/row_adjust_fitter.h"

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_line_fitter.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

CKeisenRowFitterOnArea::CKeisenRowFitterOnArea(CAAreaLayout& area, CTextAccessor* accessor)
    : area_(area), accessor_(accessor) {}

CKeisenRowFitterOnArea::~CKeisenRowFitterOnArea() {
    if (accessor_ != nullptr) accessor_->Release();
}

int32_t CKeisenRowFitterOnArea::HintLine(int32_t position) const {
    const int32_t last = area_.GetLastLineIndex();
    if (lastLine_ < 0 || lastLine_ >= last) return last;
    // The backward search from the hint finds the line only when the next line starts after it.
    const CALayoutLine* next = area_.GetLine(lastLine_ + 1);
    return next != nullptr && next->StartPos() > position ? lastLine_ : last;
}

int CKeisenRowFitterOnArea::FitRowAt(int32_t position, int32_t charsPerLine) {
    if (accessor_ == nullptr || charsPerLine < 1) return 0;
    const int32_t line = area_.Lines().FindLineOfPosition(HintLine(position), position, true);
    if (line < 0) return 0;
    lastLine_ = line;
    CKeisenLineFitter fitter;
    if ((fitter.SetLayout(&area_) & fitter.SetTextAccess(accessor_) & fitter.SetTargetWidth(charsPerLine)) != 1) return 0;
    if (fitter.Load(line) != 1) return 0;
    return fitter.Fit() == 1 ? 1 : 0;
}

}  // namespace vlk
