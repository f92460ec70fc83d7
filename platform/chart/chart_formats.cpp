/*
 * Copies a chart's type and looks out of a model as a named format, lays a format over another
 * model, and turns a list of formats into a file's bytes and back. Reading goes from
 * ReadFormatsFile through DecodeFormats to ReadFormat, which takes the fields in exactly the order
 * EncodeFormats writes them, so the two sides must change together. Decoding works on local values
 * and hands the list over only once the last byte has been accepted.
 */
#include "platform/chart/chart_formats.h"

#include <cerrno>
#include <new>

#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_look_storage.h"
#include "platform/chart/chart_record_bytes.h"
#include "platform/chart/element_storage.h"
#include "platform/util/byte_order.h"
#include "platform/util/file_io.h"

namespace plat::chart {
namespace {

using Reader = ByteReader<ByteOrder::kLittle>;
using Appender = ByteAppender<ByteOrder::kLittle>;

constexpr uint32_t kFormatsMark = 0x4D46434B;  // "KCFM"
constexpr uint16_t kFormatsVersion = 1;
// The least bytes of a format: name count, type, look length, five looks' least, series count.
constexpr size_t kFormatLeast = 4 + 4 + 4 + kLookElements * kElementLookLeastBytes + 4;
constexpr uint32_t kMaxFormatLookBytes = 8192;

// On false the format is left half filled; DecodeFormats then drops its whole local list, so no
// caller sees it.
bool ReadFormat(Reader& in, ChartFormat& format) {
    if (!ReadText(in, format.name, kMaxFormatNameUnits)) return false;
    size_t count = 0;
    format.type = in.I32();
    // KindOfType refuses 12 and 14 as well as numbers outside 1 to 19, so a decoded format can be
    // applied without testing its type again.
    if (!in.Ok() || !KindOfType(format.type)) return false;
    // The length counts single bytes, hence the least size of 1; a length past the cap or the
    // bytes left fails before the buffer is made.
    if (!ReadBoundedCount(in, kMaxFormatLookBytes, 1, count)) return false;
    std::vector<uint8_t> look(count);
    if (!in.ReadBytes(look) || !DecodeLook(look, format.look)) return false;
    for (ElementLook& element : format.elementLooks) {
        if (!ReadElementLook(in, element)) return false;
    }
    if (!ReadBoundedCount(in, kMaxSeries, kElementLookLeastBytes, count)) return false;
    format.seriesLooks.resize(count);
    for (ElementLook& series : format.seriesLooks) {
        if (!ReadElementLook(in, series)) return false;
    }
    return in.Ok();
}

}  // namespace

ChartFormat FormatOfChart(const ChartModel& model, std::u16string name) {
    ChartFormat format;
    format.name = std::move(name);
    format.type = model.type;
    format.look = model.look;
    format.elementLooks = model.elementLooks;
    for (const ChartSeries& series : model.series) format.seriesLooks.push_back(series.look);
    return format;
}

// Does not test the type, so the format must name a kind. Only looks are matched by position: with
// 3 series looks and 5 series, series 0 to 2 change; with 5 looks and 3 series, the last 2 looks
// go unused.
void ApplyFormat(const ChartFormat& format, ChartModel& model) {
    model.type = format.type;
    model.look = format.look;
    model.elementLooks = format.elementLooks;
    for (size_t i = 0; i < model.series.size() && i < format.seriesLooks.size(); ++i) {
        model.series[i].look = format.seriesLooks[i];
    }
}

// Tests no bounds: the caller keeps the list and names within kMaxChartFormats and
// kMaxFormatNameUnits, because DecodeFormats refuses a file past them.
std::vector<uint8_t> EncodeFormats(const std::vector<ChartFormat>& formats) {
    std::vector<uint8_t> bytes;
    Appender out(bytes);
    out.Append(kFormatsMark);
    out.Append(kFormatsVersion);
    out.Append(static_cast<uint32_t>(formats.size()));
    for (const ChartFormat& format : formats) {
        AppendText(out, format.name);
        out.Append(format.type);
        // Encoded into a buffer of its own first, because its length has to stand in front of it.
        const std::vector<uint8_t> look = EncodeLook(format.look);
        out.Append(static_cast<uint32_t>(look.size()));
        out.AppendBytes(look);
        for (const ElementLook& element : format.elementLooks) AppendElementLook(out, element);
        out.Append(static_cast<uint32_t>(format.seriesLooks.size()));
        for (const ElementLook& series : format.seriesLooks) AppendElementLook(out, series);
    }
    return bytes;
}

bool DecodeFormats(std::span<const uint8_t> bytes, std::vector<ChartFormat>& out) {
    Reader in(bytes);
    if (in.U32() != kFormatsMark || in.U16() != kFormatsVersion || !in.Ok()) return false;
    size_t count = 0;
    // The least size ties the count to the file's length: a count of 200 needs at least 200 times
    // kFormatLeast bytes behind it, or it is refused before the list is allocated.
    if (!ReadBoundedCount(in, kMaxChartFormats, kFormatLeast, count)) return false;
    std::vector<ChartFormat> formats(count);
    for (ChartFormat& format : formats) {
        if (!ReadFormat(in, format)) return false;
    }
    // Bytes after the last format make the whole file bad.
    if (!in.Ok() || in.Remaining() != 0) return false;
    out = std::move(formats);
    return true;
}

int ReadFormatsFile(const std::string& path, std::vector<ChartFormat>& out) {
    std::vector<uint8_t> bytes;
    if (const int error = ReadWholeFile(path, kMaxFormatsFileBytes, false, bytes)) {
        // A missing file counts as an empty list, so reading works before the first save; on other
        // errors the caller's list stays as it was.
        if (error != ENOENT) return error;
        out.clear();
        return 0;
    }
    try {
        return DecodeFormats(bytes, out) ? 0 : EILSEQ;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

int WriteFormatsFile(const std::string& path, const std::vector<ChartFormat>& formats) {
    try {
        // The bytes are complete before the replacement starts, so running out of memory while
        // encoding leaves the old file in place.
        return ReplaceFileAtomically(path, EncodeFormats(formats), NewFileAccess::Shared);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

}  // namespace plat::chart
