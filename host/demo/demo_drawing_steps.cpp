#include "host/demo/demo_drawing_steps.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "control/display/bmp_canvas.h"
#include "control/display/prn_canvas.h"
#include "control/layout/pages/layout_manager.h"
#include "host/demo/demo_report.h"
#include "platform/print/virtual_printer.h"

namespace khost::demo {

namespace {

namespace gfx = plat::gfx;

// The bitmap shows the papers one pixel a millimetre (paper sizes are in 0.01 mm), at most this
// many of them, in a simple row with margins and gaps between them.
constexpr int32_t kUnitsPerPixel = 100;
constexpr size_t kDrawnPapers = 12;
constexpr int32_t kGapPixels = 20;
constexpr gfx::Colour kBackground = 0xD0D0D0;
constexpr gfx::Colour kPaperColour = 0xFFFFFF;
constexpr gfx::Colour kOutlineColour = 0x000000;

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

// The papers as outlined white rectangles in a row on a grey bitmap.
[[nodiscard]] bool DrawPaperRow(const std::vector<gfx::Size>& sizes, const std::string& path) {
    const size_t drawn = std::min(sizes.size(), kDrawnPapers);
    int32_t width = kGapPixels;
    int32_t height = 0;
    for (size_t i = 0; i < drawn; ++i) {
        width += sizes[i].width / kUnitsPerPixel + kGapPixels;
        height = std::max(height, sizes[i].height / kUnitsPerPixel);
    }
    height += 2 * kGapPixels;
    vlk::CBmpCanvas canvas;
    gfx::PixelSurface* bitmap = nullptr;
    if (!canvas.OpenBitmap(bitmap, {0, 0, width, height}, 24)) return false;
    if (!canvas.FillRectColour({0, 0, width, height}, kBackground, 0, false, false)) return false;
    if (!canvas.SelectPen(vlk::CRirPen{0, 1, kOutlineColour, false}, false) ||
        !canvas.SelectBrush(vlk::CRirBrush{kPaperColour, false}, false)) {
        return false;
    }
    int32_t left = kGapPixels;
    for (size_t i = 0; i < drawn; ++i) {
        const gfx::Rect paper{left, kGapPixels, left + sizes[i].width / kUnitsPerPixel,
                              kGapPixels + sizes[i].height / kUnitsPerPixel};
        if (!canvas.DrawRectangle(paper, false)) return false;
        left = paper.right + kGapPixels;
    }
    bitmap->Flush();
    return cairo_surface_write_to_png(bitmap->Cairo(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool DrawPapers(vlk::CALayoutManager& manager, const DrawingPaths& paths) {
    std::vector<gfx::Size> sizes;
    if (!PaperSizes(manager, sizes)) return ReportFailure("reading the paper sizes of the pages");
    if (!PrintEmptyPages(sizes, paths.pdf)) return ReportFailure("printing the pages into " + paths.pdf);
    std::cout << "  printed " << sizes.size() << " empty pages, the first on a paper of " << sizes[0].width << " x "
              << sizes[0].height << " (0.01 mm)\n    into " << paths.pdf << '\n';
    if (!DrawPaperRow(sizes, paths.png)) return ReportFailure("drawing the papers into " + paths.png);
    std::cout << "  drew " << std::min(sizes.size(), kDrawnPapers) << " papers in a row\n    into " << paths.png << '\n';
    return true;
}

}  // namespace khost::demo
