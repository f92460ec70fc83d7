/*
 * Packs a chart's parts, together with each series' group and label direction, into one versioned
 * run of bytes and reads them back. Saving encodes the whole model in memory and then writes the
 * stream; loading reads the stream and hands it to the decoder, which fills local values and
 * copies them into the model after the last check. Writer and reader each spell out the same field
 * order by hand, so a change to one needs the matching change in the other. The model's series
 * must be in place before loading, because their count is compared with the stored one.
 */
#include "platform/chart/chart_parts_storage.h"

#include <array>
#include <new>
#include <string>

#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_record_bytes.h"
#include "platform/chart/chart_stream_bytes.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

using Reader = ByteReader<ByteOrder::kLittle>;
using Appender = ByteAppender<ByteOrder::kLittle>;

// Appended low byte first, so the stream opens with the bytes 4B 43 50 54, which read K, C, P, T.
constexpr uint32_t kPartsMark = 0x5450434B;  // "KCPT"
// Version 2 adds the texts' orientations, version 3 the legend's; parts of an earlier version load
// with the texts they lack horizontal.
constexpr uint16_t kPartsVersion = 3;
constexpr uint16_t kFirstPartsVersion = 1;
// Far above what the bounds let the parts take (64 texts of 1024 units, 255 series).
constexpr uint32_t kMaxPartsBytes = 256 * 1024;

bool PartWithin(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The order matches ReadPartLabels field for field; ranges are checked on reading, not here.
void PutPartLabels(Appender& out, const AxisLabels& labels) {
    out.Append(static_cast<uint8_t>(labels.visible ? 1 : 0));
    out.Append(static_cast<uint8_t>(labels.displayFurtherClass ? 1 : 0));
    out.Append(static_cast<uint8_t>(labels.unit.visible ? 1 : 0));
    out.Append(static_cast<uint8_t>(labels.cellFormatLinked ? 1 : 0));
    AppendText(out, labels.unit.text);
    out.Append(labels.type);
    out.Append(labels.classType);
}

bool ReadPartLabels(Reader& in, AxisLabels& out) {
    if (!ReadFlag(in, out.visible) || !ReadFlag(in, out.displayFurtherClass) || !ReadFlag(in, out.unit.visible) ||
        !ReadFlag(in, out.cellFormatLinked) || !ReadText(in, out.unit.text)) {
        return false;
    }
    out.type = in.I32();
    out.classType = in.I32();
    // The reader's state is asked before the ranges, so numbers from bytes that ended early are
    // not accepted. Both 0 and 255 pass.
    return in.Ok() && PartWithin(out.type, 0, 255) && PartWithin(out.classType, 0, 255);
}

// The orientations of the chart's titles and labels, in the order they are kept.
constexpr size_t kKeptOrientations = 8;
// Saving passes a const model and gets pointers to const, loading gets writable ones, so both walk
// one order. The pointers lead into the model itself. Reordering them would change the meaning of
// streams already kept.
template <typename Model>
auto KeptOrientations(Model& model) {
    return std::array<decltype(&model.title.orientation), kKeptOrientations>{
        &model.title.orientation,
        &model.subTitle.orientation,
        &model.categoryAxis.title.orientation,
        &model.valueAxis.title.orientation,
        &model.parts.categoryLabels.unit.orientation,
        &model.parts.valueLabels.unit.orientation,
        &model.parts.categoryLabels.orientation,
        &model.parts.valueLabels.orientation};
}

bool ReadOrientation(Reader& in, int32_t& out) {
    out = in.I32();
    return in.Ok() && IsTextOrientation(out);
}

}  // namespace

std::vector<uint8_t> EncodeParts(const ChartModel& model) {
    const ChartParts& parts = model.parts;
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    out.Append(kPartsMark);
    out.Append(kPartsVersion);
    AppendText(out, parts.titlePosition);
    AppendText(out, parts.subTitlePosition);
    out.Append(parts.subGroupType);
    out.Append(static_cast<uint32_t>(model.series.size()));
    // The group is narrowed to one byte; DecodeParts takes back only 1 and 2.
    for (const ChartSeries& series : model.series) out.Append(static_cast<uint8_t>(series.decorations.chartGroup));
    out.Append(static_cast<uint32_t>(parts.texts.size()));
    for (const AdditionalText& text : parts.texts) {
        AppendText(out, text.text);
        out.Append(static_cast<uint8_t>(text.visible ? 1 : 0));
        out.Append(text.left);
        out.Append(text.top);
    }
    PutPartLabels(out, parts.categoryLabels);
    PutPartLabels(out, parts.valueLabels);
    // What later versions added follows the whole of version 1, and the legend's direction comes
    // last. Each older layout is thus a prefix of the newer one apart from its version number, and
    // the reader can stop early.
    for (const int32_t* orientation : KeptOrientations(model)) out.Append(*orientation);
    for (const AdditionalText& text : parts.texts) out.Append(text.orientation);
    for (const ChartSeries& series : model.series) out.Append(series.decorations.labelOrientation);
    out.Append(parts.legendOrientation);
    return bytes;
}

bool DecodeParts(std::span<const uint8_t> bytes, ChartModel& model) {
    Reader in(bytes);
    if (in.U32() != kPartsMark) return false;
    const uint16_t version = in.U16();
    if (!in.Ok() || version < kFirstPartsVersion || version > kPartsVersion) return false;
    ChartParts parts;
    if (!ReadText(in, parts.titlePosition) || !ReadText(in, parts.subTitlePosition)) return false;
    parts.subGroupType = in.I32();
    const uint32_t seriesCount = in.U32();
    // Each series has one group byte, so a count above the bytes left is refused before the vector
    // is sized from it. The match with the model also lets the last loop index model.series by the
    // same positions.
    if (!in.Ok() || seriesCount != model.series.size() || seriesCount > in.Remaining()) return false;
    std::vector<int32_t> groups(seriesCount);
    for (int32_t& group : groups) {
        group = in.U8();
        if (group != 1 && group != 2) return false;
    }
    const uint32_t textCount = in.U32();
    // Each text takes at least its count, flag and place: 13 bytes.
    if (!in.Ok() || textCount > kMaxAdditionalTexts || textCount > in.Remaining() / 13) return false;
    // With 30 bytes left, 30 / 13 allows 2 texts. New entries start horizontal, and a version 1
    // stream leaves them so.
    parts.texts.resize(textCount);
    for (AdditionalText& text : parts.texts) {
        if (!ReadText(in, text.text) || !ReadFlag(in, text.visible)) return false;
        text.left = in.I32();
        text.top = in.I32();
        if (!PartWithin(text.left, 0, kPartPlaceScale) || !PartWithin(text.top, 0, kPartPlaceScale)) return false;
    }
    if (!ReadPartLabels(in, parts.categoryLabels) || !ReadPartLabels(in, parts.valueLabels)) return false;
    // These wait in locals because a later check may still refuse the stream. Their starting
    // values serve version 1.
    std::array<int32_t, kKeptOrientations> orientations;
    orientations.fill(kTextHorizontal);
    std::vector<int32_t> labelOrientations(seriesCount, kTextHorizontal);
    if (version >= 2) {
        for (int32_t& orientation : orientations) {
            if (!ReadOrientation(in, orientation)) return false;
        }
        for (AdditionalText& text : parts.texts) {
            if (!ReadOrientation(in, text.orientation)) return false;
        }
        for (int32_t& orientation : labelOrientations) {
            if (!ReadOrientation(in, orientation)) return false;
        }
    }
    if (version >= 3 && !ReadOrientation(in, parts.legendOrientation)) return false;
    if (!in.Ok() || in.Remaining() != 0) return false;
    if (!KindOfType(parts.subGroupType)) return false;
    // No check follows this point. The parts go in first: four of the eight orientation pointers
    // lead into model.parts, and directions written before this assignment would be overwritten by
    // it.
    model.parts = std::move(parts);
    const auto kept = KeptOrientations(model);
    for (size_t i = 0; i < kept.size(); ++i) *kept[i] = orientations[i];
    for (size_t i = 0; i < groups.size(); ++i) {
        model.series[i].decorations.chartGroup = groups[i];
        model.series[i].decorations.labelOrientation = labelOrientations[i];
    }
    return true;
}

HRESULT SaveParts(IStorage& storage, const ChartModel& model) {
    std::vector<uint8_t> bytes;
    try {
        // Encoding finishes before the storage is touched, so running out of memory here writes
        // nothing.
        bytes = EncodeParts(model);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return WriteStreamBytes(storage, kPartsStreamName, bytes);
}

HRESULT LoadParts(IStorage& storage, ChartModel& model) {
    std::vector<uint8_t> bytes;
    // S_FALSE is a success code, so a caller testing with Failed goes on with the model it had.
    if (const HRESULT hr = ReadStreamBytes(storage, kPartsStreamName, kMaxPartsBytes, bytes); Failed(hr)) {
        return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
    }
    return DecodeParts(bytes, model) ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace plat::chart
