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
constexpr uint32_t kElementsMark = 0x4C45434B;  // "KCEL"
constexpr uint16_t kElementsVersion = 1;
constexpr size_t kSeriesFixed = kElementLookLeastBytes + 4 + 4 * kValueKinds;

void PutSourceTexts(Appender& out, const std::vector<std::u16string>& texts) {
    out.Append(static_cast<uint32_t>(texts.size()));
    for (const std::u16string& text : texts) AppendText(out, text);
}

bool ReadSourceTexts(Reader& in, size_t bound, std::vector<std::u16string>& out) {
    size_t count = 0;
    if (!ReadBoundedCount(in, bound, 4, count)) return false;
    out.resize(count);
    for (std::u16string& text : out) {
        if (!ReadText(in, text)) return false;
    }
    return true;
}

}  // namespace

void AppendElementLook(Appender& out, const ElementLook& look) {
    out.Append(look.border.colour);
    out.Append(look.border.lineStyle);
    out.Append(std::bit_cast<uint64_t>(look.border.weight));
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

bool ReadElementLook(Reader& in, ElementLook& look) {
    look.border.colour = in.I32();
    look.border.lineStyle = in.I32();
    look.border.weight = std::bit_cast<double>(in.U64());
    if (!std::isfinite(look.border.weight) || look.border.weight < 0.0 || look.border.weight > kMaxFigureWeight) {
        return false;
    }
    for (int32_t* number : {&look.interior.arcFillMode, &look.interior.interiorType, &look.interior.fillStyle,
                            &look.interior.displayFrame, &look.pattern.colour, &look.pattern.background,
                            &look.pattern.patternStyle, &look.pattern.transparent, &look.gradation.borderColor,
                            &look.gradation.centerColor, &look.gradation.centerX, &look.gradation.centerY,
                            &look.gradation.gradationType, &look.gradation.slantAngle}) {
        *number = in.I32();
    }
    size_t count = 0;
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
    for (const ElementLook& look : model.elementLooks) AppendElementLook(out, look);
    out.Append(static_cast<uint32_t>(model.series.size()));
    for (const ChartSeries& series : model.series) {
        AppendElementLook(out, series.look);
        AppendText(out, series.sources.name);
        for (const std::vector<std::u16string>& texts : series.sources.values) PutSourceTexts(out, texts);
    }
    PutSourceTexts(out, model.categorySources);
    return bytes;
}

bool DecodeElements(std::span<const uint8_t> bytes, ChartModel& model) {
    Reader in(bytes);
    if (in.U32() != kElementsMark || in.U16() != kElementsVersion || !in.Ok()) return false;
    std::array<ElementLook, kLookElements> looks;
    for (ElementLook& look : looks) {
        if (!ReadElementLook(in, look)) return false;
    }
    size_t count = 0;
    if (!ReadBoundedCount(in, kMaxSeries, kSeriesFixed, count) || count != model.series.size()) return false;
    std::vector<std::pair<ElementLook, SeriesSources>> series(count);
    for (auto& [look, sources] : series) {
        if (!ReadElementLook(in, look) || !ReadText(in, sources.name)) return false;
        for (std::vector<std::u16string>& texts : sources.values) {
            if (!ReadSourceTexts(in, kMaxPoints, texts)) return false;
        }
    }
    std::vector<std::u16string> categorySources;
    if (!ReadSourceTexts(in, kMaxCategories, categorySources) || !in.Ok() || in.Remaining() != 0) return false;
    model.elementLooks = std::move(looks);
    for (size_t i = 0; i < count; ++i) {
        model.series[i].look = std::move(series[i].first);
        model.series[i].sources = std::move(series[i].second);
    }
    model.categorySources = std::move(categorySources);
    return true;
}

HRESULT SaveElements(IStorage& storage, const ChartModel& model) {
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeElements(model);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return WriteStreamBytes(storage, kElementsStreamName, bytes);
}

HRESULT LoadElements(IStorage& storage, ChartModel& model) {
    constexpr size_t kMaxElementsBytes = size_t{64} << 20;
    std::vector<uint8_t> bytes;
    if (const HRESULT hr = ReadStreamBytes(storage, kElementsStreamName, kMaxElementsBytes, bytes); Failed(hr)) {
        return hr == STG_E_FILENOTFOUND ? S_FALSE : hr;
    }
    try {
        return DecodeElements(bytes, model) ? S_OK : STG_E_DOCFILECORRUPT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace plat::chart
