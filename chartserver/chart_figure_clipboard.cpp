#include "chartserver/chart_figure_clipboard.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/chart/chart_figure_bytes.h"
#include "platform/com/clipboard_formats.h"
#include "platform/win/clipboard.h"

namespace kchart {
namespace {

// Pasted figures come to rest right of and below where they were copied, all by the same step,
// so a paste in the same chart does not hide the originals. Near the far edges the step
// shrinks, to keep every point inside the figure space.
void PlaceForPaste(std::vector<plat::chart::ChartFigure>& figures) {
    int32_t right = 0;
    int32_t bottom = 0;
    for (const plat::chart::ChartFigure& figure : figures) {
        for (const plat::gfx::Point& point : figure.points) {
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
    }
    const int32_t dx = std::min(kFigurePasteOffset, plat::chart::kFigureSpan - right);
    const int32_t dy = std::min(kFigurePasteOffset, plat::chart::kFigureSpan - bottom);
    for (plat::chart::ChartFigure& figure : figures) {
        for (plat::gfx::Point& point : figure.points) {
            point.x += dx;
            point.y += dy;
        }
    }
}

}  // namespace

bool PutFiguresOnClipboard(const std::vector<plat::chart::ChartFigure>& figures) {
    const uint32_t format = plat::RegisterClipboardFormat(kFigureClipboardFormat);
    std::vector<uint8_t> bytes = plat::chart::EncodeFigures(figures);
    if (format == 0 || !plat::win::OpenClipboard(0)) return false;
    const bool put = plat::win::EmptyClipboard() && plat::win::SetClipboardData(format, std::move(bytes));
    plat::win::CloseClipboard();
    return put;
}

ClipboardFigures FiguresOnClipboard(std::vector<plat::chart::ChartFigure>& out) {
    const uint32_t format = plat::RegisterClipboardFormat(kFigureClipboardFormat);
    if (format == 0 || !plat::win::IsClipboardFormatAvailable(format) || !plat::win::OpenClipboard(0)) {
        return ClipboardFigures::kNone;
    }
    const std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(format);
    plat::win::CloseClipboard();
    if (!bytes) return ClipboardFigures::kNone;
    if (!plat::chart::DecodeFigures(*bytes, out)) return ClipboardFigures::kBad;
    PlaceForPaste(out);
    return ClipboardFigures::kRead;
}

}  // namespace kchart
