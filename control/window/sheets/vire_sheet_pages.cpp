// The print-image sheet's page operations over the page arrangement: lookups, conversions
// between a paper's coordinates and the sheet's, the document extent and the scroll clamp.

#include <algorithm>

#include "control/layout/pages/layout_manager.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/windows.h"

namespace vlk {

using plat::gfx::Point;
using plat::gfx::Rect;
using plat::gfx::Size;

// Finds papers in the page arrangement and converts points between device pixels, the sheet's
// logical surface and a paper's own coordinates. Device input is made logical first and then
// looked up; a paper's place comes from FindPaper, which falls back to currentPage_ when the hint
// is null. The page field of a hint carries a paper index here, so it needs PaperToPage before it
// is used as a page. Rows are built on demand, so GetScrollExtent and ClampScroll make a lookup
// far enough down before they measure the document.
bool CVireSheet::FindPaper(const DrawHint* hint, CALayoutRect& rect, CALayoutPoint& offset) {
    const int32_t paper = hint != nullptr ? hint->page : currentPage_;
    return arrangement_ != nullptr && arrangement_->GetPaperRect(paper, rect, offset);
}

void CVireSheet::SetCurrentPage(const DrawHint& hint) { currentPage_ = hint.page; }

void CVireSheet::GetCurrentPage(DrawHint& hint) { hint = DrawHint{0, currentPage_}; }

int32_t CVireSheet::PageAtPoint(int32_t x, int32_t y, DrawHint& hint) {
    hint = DrawHint{};
    Point logical;
    if (arrangement_ == nullptr || DeviceToLogicalPoint(Point{x, y}, logical) == 0) return 0;
    int32_t paper = 0;
    // The paper is written to the hint even when the lookup reports no hit, so callers must test
    // the returned value before they rely on the hint.
    const int found = arrangement_->PaperAtPoint(logical.x, logical.y, paper);
    hint = DrawHint{0, paper};
    return found;
}

Size CVireSheet::GetPageExtent(const DrawHint* hint) {
    CALayoutRect rect;
    CALayoutPoint offset;
    if (!FindPaper(hint, rect, offset)) return {};
    return {SheetClamp32(int64_t{rect.Right} - rect.Left), SheetClamp32(int64_t{rect.Bottom} - rect.Top)};
}

int32_t CVireSheet::PageToDevicePoint(const DrawHint* hint, int32_t x, int32_t y, Point& out) {
    CALayoutRect rect;
    CALayoutPoint offset;
    if (!FindPaper(hint, rect, offset)) return 0;
    // The offset is the paper coordinate that lies at the rectangle's corner. With x 100,
    // rect.Left 2000 and offset.X 350 the surface x is 1750; SheetToPaperPoint is the exact
    // inverse, 1750 + 350 - 2000 = 100.
    const Point surface{SheetClamp32(int64_t{x} + rect.Left - offset.X), SheetClamp32(int64_t{y} + rect.Top - offset.Y)};
    return LogicalToDevicePoint(surface, out);
}

int32_t CVireSheet::DeviceToPagePoint(const DrawHint* hint, int32_t x, int32_t y, Point& out) {
    Point logical;
    CALayoutRect rect;
    CALayoutPoint offset;
    // The paper is looked up here as well because SheetToPaperPoint has no result: for an unknown
    // paper it hands the point back unchanged, which would pass for a paper coordinate.
    if (DeviceToLogicalPoint(Point{x, y}, logical) == 0 || !FindPaper(hint, rect, offset)) return 0;
    SheetToPaperPoint(hint, logical, out);
    return 1;
}

void CVireSheet::SheetToPaperPoint(const DrawHint* hint, Point point, Point& out) {
    CALayoutRect rect;
    CALayoutPoint offset;
    if (!FindPaper(hint, rect, offset)) {
        out = point;
        return;
    }
    out = {SheetClamp32(int64_t{point.x} + offset.X - rect.Left), SheetClamp32(int64_t{point.y} + offset.Y - rect.Top)};
}

bool CVireSheet::PapersInDeviceRect(const Rect& device, std::vector<int32_t>& papers) {
    papers.clear();
    Point a;
    Point b;
    if (arrangement_ == nullptr || DeviceToLogicalPoint({device.left, device.top}, a) == 0 ||
        DeviceToLogicalPoint({device.right, device.bottom}, b) == 0) {
        return false;
    }
    // The corners are converted separately and may come out in swapped order, so they are sorted
    // before the arrangement is asked. True with an empty list means that no paper is there; false
    // means that the question could not be put.
    const Rect logical = Rect{a.x, a.y, b.x, b.y}.Normalised();
    arrangement_->CollectPapers(CALayoutRect{logical.left, logical.top, logical.right, logical.bottom}, papers);
    return true;
}

void CVireSheet::CollectVisiblePages(std::vector<DrawHint>& list) {
    list.clear();
    const auto client = plat::win::GetClientRect(GetHandle());
    std::vector<int32_t> papers;
    if (!client || !PapersInDeviceRect(*client, papers)) return;
    list.reserve(papers.size());
    for (const int32_t paper : papers) list.push_back(DrawHint{0, paper});
}

bool CVireSheet::CollectPapersNear(const Rect& device, std::vector<int32_t>& papers) {
    // One pixel is added on each side, so a paper that only touches the rectangle is collected
    // too.
    const Rect grown{SheetClamp32(int64_t{device.left} - 1), SheetClamp32(int64_t{device.top} - 1),
                     SheetClamp32(int64_t{device.right} + 1), SheetClamp32(int64_t{device.bottom} + 1)};
    return PapersInDeviceRect(grown, papers);
}

Size CVireSheet::GetDocumentExtent() {
    if (arrangement_ == nullptr) return {};
    const int32_t width = arrangement_->GetWidth();
    const int32_t rows = arrangement_->GetRowsExtent();
    // In column form the papers advance along x, so the rows' extent becomes the width: width 1200
    // and rows 9000 give 9000 by 1200.
    return arrangement_->IsColumnForm() != 0 ? Size{rows, width} : Size{width, rows};
}

Size CVireSheet::GetScrollExtent() {
    if (arrangement_ == nullptr) return {};
    // The rows are built down to the last paper the layout has made (it lays no more out).
    if (const CALayoutManager* layout = GetLayoutManager()) {
        CALayoutRect paper;
        CALayoutPoint offset;
        // Called only for its effect on the rows; the rectangle is dropped. It must come before
        // GetDocumentExtent, which reports just what has been built.
        static_cast<void>(arrangement_->GetPaperRect(layout->GetPaperCount(), paper, offset));
    }
    return GetDocumentExtent();
}

Point CVireSheet::ClampScroll(int32_t x, int32_t y) {
    const auto client = plat::win::GetClientRect(GetHandle());
    if (arrangement_ == nullptr || !client) return {x, y};
    const Point origin = GetOrigin();
    // The rows are built down to the bottom of the target view first.
    Point corner;
    if (DeviceToLogicalPoint({SheetClamp32(int64_t{x} - origin.x), SheetClamp32(int64_t{y} - origin.y + client->bottom)},
                             corner) != 0) {
        int32_t paper = 0;
        (void)arrangement_->PaperAtPoint(corner.x, corner.y, paper);
    }
    Size extent;
    // Measured after the lookup above, since that may have added rows; an extent taken earlier
    // could stop the scroll short.
    if (LogicalToDeviceSize(GetDocumentExtent(), extent) == 0) return {x, y};
    const int64_t width = client->Width();
    const int64_t height = client->Height();
    const int64_t maxY = std::max<int64_t>(0, int64_t{extent.height} - height);
    const int32_t clampedY = SheetClamp32(std::clamp<int64_t>(y, 0, maxY));
    if (arrangement_->IsColumnForm() != 0) {
        // The columns grow to the left from x = 0.
        const int64_t high = -width;
        // With an extent of 5000 and a client width of 800, x runs from -5000 to -800. A document
        // of 500 gives -800 for both limits, which holds its right edge at the right of the view.
        const int64_t low = std::min<int64_t>(-int64_t{std::abs(extent.width)}, high);
        return {SheetClamp32(std::clamp<int64_t>(x, low, high)), clampedY};
    }
    // A width of 1200 in a client of 800 allows 0..400; a document narrower than the client allows
    // only 0.
    const int64_t maxX = std::max<int64_t>(0, int64_t{extent.width} - width);
    return {SheetClamp32(std::clamp<int64_t>(x, 0, maxX)), clampedY};
}

}  // namespace vlk
