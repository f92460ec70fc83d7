/*
 * Writes a list of figures as bytes and reads it back. AppendFigures and ReadFigures work at the
 * current place of a longer stream, while EncodeFigures and DecodeFigures wrap them for bytes that
 * hold the figures alone. The two sides must keep the same order and width of fields, and
 * kFigureFixed must follow any change to them.
 */
#include "platform/chart/chart_figure_bytes.h"

#include <bit>
#include <utility>

#include "platform/chart/chart_record_bytes.h"

namespace plat::chart {
namespace {

// The lowest byte, 0x4B, is written first, so the bytes spell the mark in reading order.
constexpr uint32_t kFiguresMark = 0x5347494B;  // "KIGS"
// Bytes of a figure before its points.
constexpr size_t kFigureFixed = 4 + 4 + 4 + 8 + 4 + 1 + 4 + 4;
constexpr size_t kPointBytes = 8;

}  // namespace

// Nothing is checked here: a list meant to be read back must keep to kMaxFigures and
// IsValidFigure.
void AppendFigures(LittleEndianAppender& out, const std::vector<ChartFigure>& figures) {
    out.Append(kFiguresMark);
    out.Append(static_cast<uint32_t>(figures.size()));
    for (const ChartFigure& figure : figures) {
        out.Append(static_cast<int32_t>(figure.kind));
        out.Append(static_cast<uint32_t>(figure.lineColour));
        out.Append(figure.lineStyle);
        out.Append(std::bit_cast<uint64_t>(figure.weight));
        out.Append(static_cast<int32_t>(figure.arrowSide));
        out.Append(static_cast<uint8_t>(figure.filled ? 1 : 0));
        out.Append(static_cast<uint32_t>(figure.fillColour));
        out.Append(static_cast<uint32_t>(figure.points.size()));
        for (const gfx::Point& point : figure.points) {
            out.Append(point.x);
            out.Append(point.y);
        }
    }
}

bool ReadFigures(LittleEndianReader& in, std::vector<ChartFigure>& out) {
    size_t count = 0;
    if (in.U32() != kFiguresMark || !ReadBoundedCount(in, kMaxFigures, kFigureFixed, count)) return false;
    out.resize(count);
    for (ChartFigure& figure : out) {
        figure.kind = static_cast<FigureKind>(in.I32());
        // Only the low 24 bits are kept as the colour; the top byte is dropped.
        figure.lineColour = in.U32() & 0xFFFFFF;
        figure.lineStyle = in.I32();
        figure.weight = std::bit_cast<double>(in.U64());
        figure.arrowSide = static_cast<ArrowSide>(in.I32());
        figure.filled = in.U8() != 0;
        figure.fillColour = in.U32() & 0xFFFFFF;
        size_t points = 0;
        if (!ReadBoundedCount(in, kMaxFigurePoints, kPointBytes, points)) return false;
        figure.points.resize(points);
        for (gfx::Point& point : figure.points) {
            point.x = in.I32();
            point.y = in.I32();
        }
        // The fields above are taken without a check of their own, so the kind and arrow side may
        // hold numbers outside their enums until this line accepts the figure.
        if (!in.Ok() || !IsValidFigure(figure)) return false;
    }
    // Needed for an empty list too, where the loop never runs.
    return in.Ok();
}

std::vector<uint8_t> EncodeFigures(const std::vector<ChartFigure>& figures) {
    std::vector<uint8_t> bytes;
    LittleEndianAppender out(bytes);
    AppendFigures(out, figures);
    return bytes;
}

bool DecodeFigures(std::span<const uint8_t> bytes, std::vector<ChartFigure>& out) {
    LittleEndianReader in(bytes);
    // Reading goes into a local list because ReadFigures leaves a partial one behind when it
    // fails.
    std::vector<ChartFigure> figures;
    if (!ReadFigures(in, figures) || in.Remaining() != 0) return false;
    out = std::move(figures);
    return true;
}

}  // namespace plat::chart
