#include "chartserver/chart_figure_clipboard.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/chart/chart_figure_bytes.h"
#include "platform/com/clipboard_formats.h"
#include "platform/win/clipboard.h"

namespace kchart {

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
    return plat::chart::DecodeFigures(*bytes, out) ? ClipboardFigures::kRead : ClipboardFigures::kBad;
}

}  // namespace kchart
