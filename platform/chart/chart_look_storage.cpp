/*
 * Turns a chart's look into a compact byte record and back, and keeps that record in a stream of
 * its own in the chart's storage. SaveLook and LoadLook move the bytes, while EncodeLook and
 * DecodeLook fix the layout, which depends purely on both naming the fields in the same order.
 * Decoding fills a local look and checks its ranges at the end, so the caller's look is replaced
 * whole or not at all.
 */
#include "platform/chart/chart_look_storage.h"

#include <new>
#include <string>

#include "platform/chart/chart_model.h"
#include "platform/chart/chart_record_bytes.h"
#include "platform/chart/chart_stream_bytes.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

using Reader = ByteReader<ByteOrder::kLittle>;
using Appender = ByteAppender<ByteOrder::kLittle>;

constexpr uint32_t kLookMark = 0x4B4C434B;  // "KCLK"
constexpr uint16_t kLookVersion = 1;
// These bit values are part of the stored format; giving one a new meaning would misread looks
// already saved.
constexpr uint8_t kFollowsKanji = 1;
constexpr uint8_t kAutoSize = 2;
constexpr uint8_t kDepthLook = 4;
constexpr uint8_t kPaintedUnder = 8;
constexpr uint8_t kPercentage = 16;
// The whole look: mark, version, numbers, names, flags; far below this.
constexpr uint32_t kMaxLookBytes = 8192;

// Both ends count as inside.
bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

std::vector<uint8_t> EncodeLook(const ChartLook& look) {
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    out.Append(kLookMark);
    out.Append(kLookVersion);
    out.Append(look.displayBlanksAs);
    out.Append(look.defaultColor);
    out.Append(look.orientation);
    AppendText(out, look.kanjiFont);
    AppendText(out, look.alphabetFont);
    // The five switches share one byte: automatic size with percentage gives 2 | 16 = 18, and a
    // default look gives 2.
    out.Append(static_cast<uint8_t>((look.alphabetFollowsKanji ? kFollowsKanji : 0) | (look.plotArea.autoSize ? kAutoSize : 0) |
                                    (look.display2DTo3D ? kDepthLook : 0) | (look.paintUnderPlot ? kPaintedUnder : 0) |
                                    (look.percentage ? kPercentage : 0)));
    for (const int32_t number : {look.plotArea.left, look.plotArea.top, look.plotArea.width, look.plotArea.height,
                                 look.depthPercent, look.medianType, look.boxStyle}) {
        out.Append(number);
    }
    return bytes;
}

bool DecodeLook(std::span<const uint8_t> bytes, ChartLook& out) {
    Reader in(bytes);
    if (in.U32() != kLookMark || in.U16() != kLookVersion || !in.Ok()) return false;
    ChartLook look;
    look.displayBlanksAs = in.I32();
    look.defaultColor = in.I32();
    look.orientation = in.I32();
    if (!ReadText(in, look.kanjiFont) || !ReadText(in, look.alphabetFont)) return false;
    // Bits above kPercentage are ignored, not refused.
    const uint8_t flags = in.U8();
    look.alphabetFollowsKanji = (flags & kFollowsKanji) != 0;
    look.plotArea.autoSize = (flags & kAutoSize) != 0;
    look.display2DTo3D = (flags & kDepthLook) != 0;
    look.paintUnderPlot = (flags & kPaintedUnder) != 0;
    look.percentage = (flags & kPercentage) != 0;
    for (int32_t* number : {&look.plotArea.left, &look.plotArea.top, &look.plotArea.width, &look.plotArea.height,
                            &look.depthPercent, &look.medianType, &look.boxStyle}) {
        *number = in.I32();
    }
    // One test covers the number reads above, since their values have gone no further than the
    // local look. Left-over bytes are refused too.
    if (!in.Ok() || in.Remaining() != 0) return false;
    const PlotArea& area = look.plotArea;
    // The order matters: left and top are tested before width and height, whose upper bounds come
    // from them. A left of 100 allows a width up to 1000 - 100 = 900, so the plot area cannot
    // reach past the chart's edge.
    const bool sound = Within(look.displayBlanksAs, kBlanksAsGaps, kBlanksInterpolated) &&
                       Within(look.defaultColor, 1, kMaxColourSet) && Within(look.orientation, 1, 2) &&
                       Within(area.left, 0, kPlotAreaScale) && Within(area.top, 0, kPlotAreaScale) &&
                       Within(area.width, 0, kPlotAreaScale - area.left) &&
                       Within(area.height, 0, kPlotAreaScale - area.top) && Within(look.depthPercent, 0, kMaxDepthPercent) &&
                       Within(look.medianType, 0, 255) && Within(look.boxStyle, 0, 255);
    if (!sound) return false;
    out = std::move(look);
    return true;
}

HRESULT SaveLook(IStorage& storage, const ChartLook& look) {
    std::vector<uint8_t> bytes;
    try {
        // Encoding finishes before the stream is touched, so a failed allocation leaves the stored
        // look alone.
        bytes = EncodeLook(look);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return WriteStreamBytes(storage, kLookStreamName, bytes);
}

HRESULT LoadLook(IStorage& storage, ChartLook& out) {
    std::vector<uint8_t> bytes;
    if (const HRESULT hr = ReadStreamBytes(storage, kLookStreamName, kMaxLookBytes, bytes); Failed(hr)) {
        // S_FALSE tells the caller that the look it passed in still stands, which lets it supply
        // defaults beforehand.
        return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
    }
    return DecodeLook(bytes, out) ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace plat::chart
