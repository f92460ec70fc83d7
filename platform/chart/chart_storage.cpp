/*
 * Turns a chart model into one run of bytes and back, and moves that run through a stream of a
 * storage. EncodeChart and DecodeChart mirror each other field by field, so a change to one needs
 * the same change in the other and a thought for streams already stored. The series come first in
 * full, then their decorations as records of fixed size, then the figures if there are some.
 * Decoding fills a model of its own and hands it over at the very end, which is what leaves the
 * caller's model alone on failure.
 */
#include "platform/chart/chart_storage.h"

#include <bit>
#include <cmath>
#include <new>
#include <string>

#include "platform/chart/chart_figure_bytes.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_record_bytes.h"
#include "platform/chart/chart_stream_bytes.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

using Reader = LittleEndianReader;
using Appender = LittleEndianAppender;

// Bits of the one flags byte, used by writer and reader alike; a changed value would make stored
// charts show other parts.
constexpr uint8_t kTitleShown = 1;
constexpr uint8_t kSubTitleShown = 2;
constexpr uint8_t kLegendShown = 4;
constexpr uint8_t kCategoryTitleShown = 8;
constexpr uint8_t kValueTitleShown = 16;

bool ReadSeries(Reader& in, ChartSeries& out) {
    if (!ReadText(in, out.name)) return false;
    // Keeps the low 24 bits, whatever the top byte holds.
    out.colour = in.U32() & 0xFFFFFF;
    // More lenient than ReadFlag: a byte other than 0 counts as visible.
    out.visible = in.U8() != 0;
    for (std::vector<double>& values : out.values) {
        size_t count = 0;
        if (!ReadBoundedCount(in, kMaxPoints, 8, count)) return false;
        values.resize(count);
        // The bits are taken as they are, NaN included, since a missing value is held as NaN.
        for (double& value : values) value = std::bit_cast<double>(in.U64());
    }
    return in.Ok();
}

// Bytes of one series' decorations.
constexpr size_t kDecorationBytes = 1 + 2 * (1 + 4 + 8 + 4 + 8) + 1 + 1 + 2 * (1 + 4) + 1 + 2;

// Order and widths have to match ReadDecorations and add up to kDecorationBytes: 1 + 2 * 25 + 2 +
// 2 * 5 + 3 = 66.
void PutDecorations(Appender& out, const SeriesDecorations& decorations) {
    out.Append(decorations.labelKinds);
    for (const ErrorBarSet& bars : decorations.errorBars) {
        out.Append(static_cast<uint8_t>(bars.present ? 1 : 0));
        out.Append(bars.type);
        out.Append(std::bit_cast<uint64_t>(bars.amount));
        out.Append(bars.style);
        out.Append(std::bit_cast<uint64_t>(bars.capWidth));
    }
    out.Append(decorations.dropLineKinds);
    out.Append(decorations.thrownSpotKinds);
    for (const TrendLine& line : decorations.trendLines) {
        out.Append(static_cast<uint8_t>(line.present ? 1 : 0));
        out.Append(line.period);
    }
    out.Append(static_cast<uint8_t>(decorations.axisGroup));
    out.Append(static_cast<uint16_t>(decorations.plotRank));
}

// A record whose every field is within what the members accept; the plot rank at most the
// series' count.
bool ReadDecorations(Reader& in, size_t seriesCount, SeriesDecorations& out) {
    out.labelKinds = in.U8();
    // One bit for each label kind; a bit above those fails the record.
    bool ok = out.labelKinds < (1u << kDataLabelKinds.size());
    for (ErrorBarSet& bars : out.errorBars) {
        // The read stands left of the && so that it runs even after an earlier field failed, and
        // the reader stays in step with the record.
        ok = ReadFlag(in, bars.present) && ok;
        bars.type = in.I32();
        bars.amount = std::bit_cast<double>(in.U64());
        bars.style = in.I32();
        bars.capWidth = std::bit_cast<double>(in.U64());
        ok = ok && std::isfinite(bars.amount) && std::isfinite(bars.capWidth);
    }
    out.dropLineKinds = in.U8();
    out.thrownSpotKinds = in.U8();
    ok = ok && (out.dropLineKinds & ~kLineKindMask) == 0 && (out.thrownSpotKinds & ~kLineKindMask) == 0;
    for (TrendLine& line : out.trendLines) {
        ok = ReadFlag(in, line.present) && ok;
        line.period = in.I32();
        ok = ok && line.period >= 1 && line.period <= kMaxTrendPeriod;
    }
    out.axisGroup = in.U8();
    out.plotRank = in.U16();
    // The plain reads above are not checked one by one; in.Ok() covers them all here.
    return ok && in.Ok() && (out.axisGroup == 1 || out.axisGroup == 2) && static_cast<size_t>(out.plotRank) <= seriesCount;
}

}  // namespace

std::vector<uint8_t> EncodeChart(const ChartModel& model) {
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    out.Append(kChartMark);
    out.Append(kChartVersion);
    out.Append(model.type);
    out.Append(static_cast<uint8_t>((model.title.visible ? kTitleShown : 0) | (model.subTitle.visible ? kSubTitleShown : 0) |
                                    (model.legendVisible ? kLegendShown : 0) |
                                    (model.categoryAxis.title.visible ? kCategoryTitleShown : 0) |
                                    (model.valueAxis.title.visible ? kValueTitleShown : 0)));
    // The texts carry no tag, only their place in this list tells them apart; DecodeChart goes
    // through the same list.
    for (const std::u16string* text : {&model.title.text, &model.subTitle.text, &model.categoryAxis.title.text,
                                       &model.valueAxis.title.text, &model.categoryAxis.numberFormat,
                                       &model.valueAxis.numberFormat, &model.labelFormat}) {
        AppendText(out, *text);
    }
    out.Append(static_cast<uint32_t>(model.categories.size()));
    for (const std::u16string& category : model.categories) AppendText(out, category);
    out.Append(static_cast<uint32_t>(model.series.size()));
    for (const ChartSeries& series : model.series) {
        AppendText(out, series.name);
        out.Append(static_cast<uint32_t>(series.colour));
        out.Append(static_cast<uint8_t>(series.visible ? 1 : 0));
        for (const std::vector<double>& values : series.values) {
            out.Append(static_cast<uint32_t>(values.size()));
            for (const double value : values) out.Append(std::bit_cast<uint64_t>(value));
        }
    }
    // Set after the last series, not inside each one, so the bytes up to here are laid out alike
    // with and without decorations.
    for (const ChartSeries& series : model.series) PutDecorations(out, series.decorations);
    // A chart without figures is written as before they were kept.
    if (!model.figures.empty()) AppendFigures(out, model.figures);
    return bytes;
}

bool DecodeChart(std::span<const uint8_t> bytes, ChartModel& out) {
    Reader in(bytes);
    if (in.U32() != kChartMark) return false;
    const uint16_t version = in.U16();
    if (!in.Ok() || (version != kChartVersion && version != kChartVersionWithoutDecorations)) return false;
    ChartModel model;
    model.type = in.I32();
    // Refused before the rest is read, so a decoded model has a type that names a kind.
    if (!KindOfType(model.type)) return false;
    // Bits other than the five named ones are ignored.
    const uint8_t flags = in.U8();
    model.title.visible = (flags & kTitleShown) != 0;
    model.subTitle.visible = (flags & kSubTitleShown) != 0;
    model.legendVisible = (flags & kLegendShown) != 0;
    model.categoryAxis.title.visible = (flags & kCategoryTitleShown) != 0;
    model.valueAxis.title.visible = (flags & kValueTitleShown) != 0;
    for (std::u16string* text : {&model.title.text, &model.subTitle.text, &model.categoryAxis.title.text,
                                 &model.valueAxis.title.text, &model.categoryAxis.numberFormat,
                                 &model.valueAxis.numberFormat, &model.labelFormat}) {
        if (!ReadText(in, *text)) return false;
    }
    size_t count = 0;
    // An item takes at least 4 bytes, the count of an empty text, so 100 categories need 400 bytes
    // left.
    if (!ReadBoundedCount(in, kMaxCategories, 4, count)) return false;
    model.categories.resize(count);
    for (std::u16string& category : model.categories) {
        if (!ReadText(in, category)) return false;
    }
    // A series takes at least its name's count, colour, flag and the value counts.
    constexpr size_t kSeriesFixed = 4 + 4 + 1 + 4 * kValueKinds;
    if (!ReadBoundedCount(in, kMaxSeries, kSeriesFixed, count)) return false;
    model.series.resize(count);
    for (ChartSeries& series : model.series) {
        if (!ReadSeries(in, series)) return false;
    }
    if (version == kChartVersion) {
        // Tested for all the records at once: with 197 bytes left 3 series fail, as 197 / 66 is 2.
        // Dividing the bytes left avoids a product that could overflow.
        if (in.Remaining() / kDecorationBytes < model.series.size()) return false;
        for (ChartSeries& series : model.series) {
            if (!ReadDecorations(in, model.series.size(), series.decorations)) return false;
        }
    }
    // No flag announces the figures: bytes left at this point are taken for them, in either
    // version.
    if (in.Ok() && in.Remaining() != 0 && !ReadFigures(in, model.figures)) return false;
    // Bytes after the last part fail the whole chart, so a new section at the end would be refused
    // by this reader.
    if (!in.Ok() || in.Remaining() != 0) return false;
    out = std::move(model);
    return true;
}

HRESULT SaveChart(IStorage& storage, const ChartModel& model) {
    std::vector<uint8_t> bytes;
    // Encoding may throw while the vector grows; the exception becomes a result code here, before
    // the storage is touched, so the old stream stays as it was.
    try {
        bytes = EncodeChart(model);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return WriteStreamBytes(storage, kChartStreamName, bytes);
}

HRESULT LoadChart(IStorage& storage, ChartModel& out) {
    std::vector<uint8_t> bytes;
    // A failure to open or read keeps its own code; only bytes that were read and do not decode
    // become the corrupt one below.
    if (const HRESULT hr = ReadStreamBytes(storage, kChartStreamName, kMaxChartBytes, bytes); Failed(hr)) return hr;
    return DecodeChart(bytes, out) ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace plat::chart
