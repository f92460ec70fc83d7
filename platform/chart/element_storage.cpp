/*
 * Turns the looks, source texts and value formats of a chart model into one byte record and back,
 * and keeps that record in a stream of the chart's storage. SaveElements and LoadElements handle
 * the stream and turn std::bad_alloc into a result code; EncodeElements and DecodeElements walk
 * the record. The record carries no field tags, so each writer and its reader must handle the same
 * fields in the same order. The model's series must be in place before loading, because the record
 * is matched to them by index.
 */
#include "platform/chart/element_storage.h"

#include <bit>
#include <cmath>
#include <new>
#include <string>

#include "platform/chart/chart_record_bytes.h"
#include "platform/chart/chart_stream_bytes.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"

namespace plat::chart {
namespace {

using Reader = ByteReader<ByteOrder::kLittle>;
using Appender = ByteAppender<ByteOrder::kLittle>;

static_assert(kMaxPictureTableUnits == kMaxTextUnits, "a picture's table is read as a text");
// Appended low byte first, the number lands in the stream as 4B 43 45 4C, which spells the mark.
constexpr uint32_t kElementsMark = 0x4C45434B;  // "KCEL"
// Version 2 adds each series' value formats; version 1 storages load with none.
constexpr uint16_t kElementsVersion = 2;
constexpr uint16_t kFirstElementsVersion = 1;
// The least a series takes: its look, the count of an empty name and one count for each value
// kind. The formats are left out because version 1 has none, so the bound holds for both versions.
constexpr size_t kSeriesFixed = kElementLookLeastBytes + 4 + 4 * kValueKinds;
constexpr size_t kFormatLeastBytes = 4 + 1;  // an empty text and the flag

void PutSourceTexts(Appender& out, const std::vector<std::u16string>& texts) {
    out.Append(static_cast<uint32_t>(texts.size()));
    for (const std::u16string& text : texts) AppendText(out, text);
}

bool ReadSourceTexts(Reader& in, size_t bound, std::vector<std::u16string>& out) {
    size_t count = 0;
    // An empty text still takes its 4-byte count, which limits how many texts the remaining bytes
    // can hold. Checking this before the resize keeps a damaged count from causing a huge
    // allocation.
    if (!ReadBoundedCount(in, bound, 4, count)) return false;
    out.resize(count);
    for (std::u16string& text : out) {
        if (!ReadText(in, text)) return false;
    }
    return true;
}

void PutFormat(Appender& out, const ValueFormat& format) {
    AppendText(out, format.numberFormat);
    out.Append(static_cast<uint8_t>(format.cellFormatLinked ? 1 : 0));
}

bool ReadFormat(Reader& in, ValueFormat& format) {
    if (!ReadText(in, format.numberFormat)) return false;
    const uint8_t linked = in.U8();
    if (linked > 1) return false;
    format.cellFormatLinked = linked == 1;
    // The flag is the last thing read, so input that ends too early at that byte is caught here.
    return in.Ok();
}

// Holds what version 2 adds for one series; for a version 1 record it simply stays
// default-constructed.
struct SeriesFormats {
    ValueFormat series;
    std::vector<ValueFormat> points;
};

bool ReadFormats(Reader& in, SeriesFormats& formats) {
    if (!ReadFormat(in, formats.series)) return false;
    size_t count = 0;
    if (!ReadBoundedCount(in, kMaxPoints, kFormatLeastBytes, count)) return false;
    formats.points.resize(count);
    for (ValueFormat& format : formats.points) {
        if (!ReadFormat(in, format)) return false;
    }
    return true;
}

}  // namespace

void AppendElementLook(Appender& out, const ElementLook& look) {
    out.Append(look.border.colour);
    out.Append(look.border.lineStyle);
    // The weight is stored as its bit pattern, so it comes back exactly, without rounding.
    out.Append(std::bit_cast<uint64_t>(look.border.weight));
    // These fourteen numbers are the 14 * 4 in kElementLookLeastBytes. ReadElementLook lists the
    // same fields in the same order, and a change to one list must be made in the other and in
    // that constant.
    for (const int32_t number : {look.interior.arcFillMode, look.interior.interiorType, look.interior.fillStyle,
                                 look.interior.displayFrame, look.pattern.colour, look.pattern.background,
                                 look.pattern.patternStyle, look.pattern.transparent, look.gradation.borderColor,
                                 look.gradation.centerColor, look.gradation.centerX, look.gradation.centerY,
                                 look.gradation.gradationType, look.gradation.slantAngle}) {
        out.Append(number);
    }
    out.Append(static_cast<uint32_t>(look.gradation.transitions.size()));
    for (const auto& [position, colour] : look.gradation.transitions) {
        out.Append(position);
        out.Append(colour);
    }
    AppendText(out, look.picture.table);
    out.Append(look.picture.number);
}

// On failure `look` may be partly overwritten, so a caller that must keep its old look should read
// into a local, as DecodeElements does.
bool ReadElementLook(Reader& in, ElementLook& look) {
    look.border.colour = in.I32();
    look.border.lineStyle = in.I32();
    look.border.weight = std::bit_cast<double>(in.U64());
    // The finiteness test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(look.border.weight) || look.border.weight < 0.0 || look.border.weight > kMaxFigureWeight) {
        return false;
    }
    // These numbers are taken without range checks. Drawing copes with odd ones: an unknown
    // interior kind is drawn as automatic, centerY is clamped and colours are masked to 24 bits.
    for (int32_t* number : {&look.interior.arcFillMode, &look.interior.interiorType, &look.interior.fillStyle,
                            &look.interior.displayFrame, &look.pattern.colour, &look.pattern.background,
                            &look.pattern.patternStyle, &look.pattern.transparent, &look.gradation.borderColor,
                            &look.gradation.centerColor, &look.gradation.centerX, &look.gradation.centerY,
                            &look.gradation.gradationType, &look.gradation.slantAngle}) {
        *number = in.I32();
    }
    size_t count = 0;
    // Each transition takes 8 bytes, a 32-bit position and a 32-bit colour.
    if (!ReadBoundedCount(in, kMaxTransitionColours, 8, count)) return false;
    look.gradation.transitions.resize(count);
    for (auto& [position, colour] : look.gradation.transitions) {
        position = in.I32();
        colour = in.I32();
    }
    if (!ReadText(in, look.picture.table)) return false;
    look.picture.number = in.I32();
    return in.Ok();
}


std::vector<uint8_t> EncodeElements(const ChartModel& model) {
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    out.Append(kElementsMark);
    out.Append(kElementsVersion);
    // No count is written for the element looks, so changing kLookElements changes the record's
    // layout and calls for a new version.
    for (const ElementLook& look : model.elementLooks) AppendElementLook(out, look);
    out.Append(static_cast<uint32_t>(model.series.size()));
    for (const ChartSeries& series : model.series) {
        AppendElementLook(out, series.look);
        AppendText(out, series.sources.name);
        for (const std::vector<std::u16string>& texts : series.sources.values) PutSourceTexts(out, texts);
        PutFormat(out, series.format);
        out.Append(static_cast<uint32_t>(series.pointFormats.size()));
        for (const ValueFormat& format : series.pointFormats) PutFormat(out, format);
    }
    PutSourceTexts(out, model.categorySources);
    return bytes;
}

bool DecodeElements(std::span<const uint8_t> bytes, ChartModel& model) {
    Reader in(bytes);
    if (in.U32() != kElementsMark) return false;
    const uint16_t version = in.U16();
    if (!in.Ok() || version < kFirstElementsVersion || version > kElementsVersion) return false;
    const bool formatted = version >= 2;
    std::array<ElementLook, kLookElements> looks;
    for (ElementLook& look : looks) {
        if (!ReadElementLook(in, look)) return false;
    }
    size_t count = 0;
    // The counts must agree because record i is later given to model series i.
    if (!ReadBoundedCount(in, kMaxSeries, kSeriesFixed, count) || count != model.series.size()) return false;
    struct Read {
        ElementLook look;
        SeriesSources sources;
        SeriesFormats formats;
    };
    // Everything is read into locals first, so a failure halfway through, or a std::bad_alloc,
    // leaves the model as it was.
    std::vector<Read> series(count);
    for (Read& read : series) {
        if (!ReadElementLook(in, read.look) || !ReadText(in, read.sources.name)) return false;
        for (std::vector<std::u16string>& texts : read.sources.values) {
            if (!ReadSourceTexts(in, kMaxPoints, texts)) return false;
        }
        // For version 1 the formats stay empty, and the assignments below then replace the model's
        // formats with these defaults.
        if (formatted && !ReadFormats(in, read.formats)) return false;
    }
    std::vector<std::u16string> categorySources;
    // The record must end exactly here; a single byte left over refuses it.
    if (!ReadSourceTexts(in, kMaxCategories, categorySources) || !in.Ok() || in.Remaining() != 0) return false;
    // All checks have passed by now, and the values are moved into the model rather than read into
    // it.
    model.elementLooks = std::move(looks);
    for (size_t i = 0; i < count; ++i) {
        model.series[i].look = std::move(series[i].look);
        model.series[i].sources = std::move(series[i].sources);
        model.series[i].format = std::move(series[i].formats.series);
        model.series[i].pointFormats = std::move(series[i].formats.points);
    }
    model.categorySources = std::move(categorySources);
    return true;
}

HRESULT SaveElements(IStorage& storage, const ChartModel& model) {
    std::vector<uint8_t> bytes;
    try {
        // The bytes are complete before the storage is touched, so running out of memory here
        // leaves an existing stream as it was.
        bytes = EncodeElements(model);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return WriteStreamBytes(storage, kElementsStreamName, bytes);
}

HRESULT LoadElements(IStorage& storage, ChartModel& model) {
    // 64 MiB, which limits what a damaged or oversized stream can make the loader read into
    // memory.
    constexpr size_t kMaxElementsBytes = size_t{64} << 20;
    std::vector<uint8_t> bytes;
    if (const HRESULT hr = ReadStreamBytes(storage, kElementsStreamName, kMaxElementsBytes, bytes); Failed(hr)) {
        // S_FALSE is a success code, so a caller that tests just for failure carries on with the
        // looks the model already has.
        return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
    }
    try {
        return DecodeElements(bytes, model) ? S_OK : STG_E_DOCFILECORRUPT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace plat::chart
