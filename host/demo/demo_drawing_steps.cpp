#include "host/demo/demo_drawing_steps.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/bmp_canvas.h"
#include "control/view/canvas/prn_canvas.h"
#include "control/view/panes/page_arrangement.h"
#include "control/view/panes/view_settings.h"
#include "host/demo/demo_report.h"
#include "platform/print/virtual_printer.h"

namespace khost::demo {

namespace {

namespace gfx = plat::gfx;

// The bitmap shows the papers one pixel a millimetre (surface units are 0.01 mm): the rows of
// up to three papers, as many as fit a view about three papers high, then a band, then two
// columns of the vertical document at the right.
constexpr int32_t kUnitsPerPixel = 100;
constexpr int32_t kPapersPerRow = 3;
constexpr int32_t kRowsViewHeight = 100000;
constexpr size_t kShownColumns = 2;
constexpr int32_t kBandPixels = 20;
// Paper p carries p + 1 small squares along its top edge from where reading starts.
constexpr int32_t kTallyPixels = 5;
constexpr int32_t kTallyStep = 8;
constexpr gfx::Colour kBackground = 0xD0D0D0;
constexpr gfx::Colour kPaperColour = 0xFFFFFF;
constexpr gfx::Colour kOutlineColour = 0x000000;
constexpr gfx::Colour kTallyColour = 0xA06040;  // blue (0x00BBGGRR)

// Papers as a sheet shows them: the arrangement and the part of its surface in view.
struct ArrangedView {
    std::unique_ptr<vlk::CPageArrangement> arrangement;
    vlk::CALayoutRect view;
    std::vector<int32_t> papers;  // those reaching into the view

    int32_t WidthPixels() const { return view.Width() / kUnitsPerPixel; }
    int32_t HeightPixels() const { return view.Height() / kUnitsPerPixel; }
};

// The horizontal document in rows of up to three papers, viewed from the top.
[[nodiscard]] bool ArrangeRows(vlk::CLayoutArrangedPapers& papers, ArrangedView& out) {
    vlk::CViewSettings settings;
    settings.SetMultiPageNumber(kPapersPerRow, vlk::kTargetAll);
    // Whether it changed does not matter here: an arrangement that cannot be made stays null.
    (void)vlk::UpdateArrangement(out.arrangement, papers, settings, 0);
    if (out.arrangement == nullptr || out.arrangement->IsColumnForm() != 0) return false;
    out.view = {0, 0, out.arrangement->GetWidth(), std::min(out.arrangement->GetDocumentHeight(), kRowsViewHeight)};
    out.arrangement->CollectPapers(out.view, out.papers);
    return !out.papers.empty();
}

// The vertical document one paper a column, its margins left and right cut to the body, viewed
// over its first two columns.
[[nodiscard]] bool ArrangeColumns(vlk::CLayoutArrangedPapers& papers, ArrangedView& out) {
    vlk::CViewSettings settings;
    // Built as far as the last column shown; an arrangement that cannot be made stays null.
    (void)vlk::UpdateArrangement(out.arrangement, papers, settings, static_cast<int32_t>(kShownColumns) - 1);
    if (out.arrangement == nullptr || out.arrangement->IsColumnForm() == 0) return false;
    const std::vector<vlk::CPageRow>& columns = out.arrangement->GetRows();
    if (columns.empty()) return false;
    const vlk::CPageRow& last = columns[std::min(columns.size(), kShownColumns) - 1];
    out.view = {last.position - last.breadth - out.arrangement->GetParams().outerMarginX, 0, 0,
                out.arrangement->GetWidth()};
    out.arrangement->CollectPapers(out.view, out.papers);
    return !out.papers.empty();
}

// Draws the papers of the view with its top-left corner at (left, top) of the bitmap.
[[nodiscard]] bool DrawView(vlk::CBmpCanvas& canvas, ArrangedView& arranged, int32_t left, int32_t top) {
    const auto toPixels = [&](int32_t x, int32_t y) {
        return gfx::Point{left + (x - arranged.view.Left) / kUnitsPerPixel,
                          top + (y - arranged.view.Top) / kUnitsPerPixel};
    };
    const bool fromRight = arranged.arrangement->IsColumnForm() != 0;
    for (const int32_t paper : arranged.papers) {
        vlk::CALayoutRect rect;
        vlk::CALayoutPoint offset;
        if (!arranged.arrangement->GetPaperRect(paper, rect, offset)) return false;
        const gfx::Point topLeft = toPixels(rect.Left, rect.Top);
        const gfx::Point bottomRight = toPixels(rect.Right, rect.Bottom);
        if (!canvas.DrawRectangle({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, false)) return false;
        for (int32_t mark = 0; mark <= paper; ++mark) {
            const int32_t x = fromRight ? bottomRight.x - (mark + 1) * kTallyStep : topLeft.x + 3 + mark * kTallyStep;
            if (!canvas.FillRectColour({x, topLeft.y + 3, x + kTallyPixels, topLeft.y + 3 + kTallyPixels}, kTallyColour,
                                       0, false, false)) {
                return false;
            }
        }
    }
    return true;
}

// The rows at the top left, the columns below them at the right, on a grey bitmap.
[[nodiscard]] bool DrawArrangedPapers(ArrangedView& rows, ArrangedView& columns, const std::string& path) {
    const int32_t width = std::max(rows.WidthPixels(), columns.WidthPixels());
    const int32_t height = rows.HeightPixels() + kBandPixels + columns.HeightPixels();
    vlk::CBmpCanvas canvas;
    gfx::PixelSurface* bitmap = nullptr;
    if (!canvas.OpenBitmap(bitmap, {0, 0, width, height}, 24)) return false;
    if (!canvas.FillRectColour({0, 0, width, height}, kBackground, 0, false, false)) return false;
    if (!canvas.SelectPen(vlk::CRirPen{0, 1, kOutlineColour, false}, false) ||
        !canvas.SelectBrush(vlk::CRirBrush{kPaperColour, false}, false)) {
        return false;
    }
    if (!DrawView(canvas, rows, 0, 0) ||
        !DrawView(canvas, columns, width - columns.WidthPixels(), rows.HeightPixels() + kBandPixels)) {
        return false;
    }
    bitmap->Flush();
    return cairo_surface_write_to_png(bitmap->Cairo(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The paper size of every laid-out page, in 0.01 mm; false when a page has no paper rectangle.
[[nodiscard]] bool PaperSizes(vlk::CALayoutManager& manager, std::vector<gfx::Size>& sizes) {
    const int32_t pages = manager.GetPageCount() + 1;
    for (int32_t page = 0; page < pages; ++page) {
        vlk::CALayoutRect paper;
        if (!manager.GetPaperRectOfPage(page, paper) || paper.Width() <= 0 || paper.Height() <= 0) return false;
        sizes.push_back({paper.Width(), paper.Height()});
    }
    return !sizes.empty();
}

// One empty printed page for each paper size; the spool document replaces the PDF at its end.
[[nodiscard]] bool PrintEmptyPages(const std::vector<gfx::Size>& sizes, const std::string& path) {
    plat::VirtualPrinter printer(path);
    {
        vlk::CPrnCanvas canvas(printer);
        if (!canvas.StartDoc()) return false;
        for (const gfx::Size& size : sizes) {
            canvas.SetPaperSize(size.width, size.height);
            if (!canvas.StartPage(0, 0) || !canvas.EndPage(true)) {
                canvas.SetAbort(true);
                return false;
            }
        }
    }
    return !printer.JobOpen() && std::filesystem::exists(path);
}

}  // namespace

bool DrawPapers(vlk::CALayoutManager& manager, vlk::CALayoutManager& verticalManager, const DrawingPaths& paths) {
    std::vector<gfx::Size> sizes;
    if (!PaperSizes(manager, sizes)) return ReportFailure("reading the paper sizes of the pages");
    if (!PrintEmptyPages(sizes, paths.pdf)) return ReportFailure("printing the pages into " + paths.pdf);
    std::cout << "  printed " << sizes.size() << " empty pages, the first on a paper of " << sizes[0].width << " x "
              << sizes[0].height << " (0.01 mm)\n    into " << paths.pdf << '\n';
    vlk::CLayoutArrangedPapers rowPapers(manager);
    vlk::CLayoutArrangedPapers columnPapers(verticalManager);
    ArrangedView rows;
    ArrangedView columns;
    if (!ArrangeRows(rowPapers, rows) || !ArrangeColumns(columnPapers, columns)) {
        return ReportFailure("arranging the papers of the print-image view");
    }
    if (!DrawArrangedPapers(rows, columns, paths.png)) return ReportFailure("drawing the papers into " + paths.png);
    std::cout << "  drew " << rows.papers.size() << " papers in rows of up to " << kPapersPerRow
              << " and, of the document in vertical writing, " << columns.papers.size()
              << " papers in columns from right to left\n    into " << paths.png << '\n';
    return true;
}

}  // namespace khost::demo
