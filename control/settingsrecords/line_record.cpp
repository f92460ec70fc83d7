#include <algorithm>
#include <span>

#include "control/settingsrecords/font_id_block.h"
#include "control/settingsrecords/font_record.h"
#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/setting_bytes.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/styles/page_pitch.h"

namespace vlk::settings_records {
namespace {

constexpr int32_t kUnset32 = 0x7FFFFFFF;
constexpr int32_t kMinLineChars = 6;
constexpr int32_t kMaxLineChars = 255;
// Spacing steps tried when a pitch read back must hold the stored count again.
constexpr int32_t kMaxFitSteps = 4096;

constexpr size_t kFontRecordAt = 16;
constexpr size_t kFontIdsAt = 28;
constexpr size_t kSettingBytesAt = 44;

int32_t Quotient(int64_t numerator, int64_t denominator) {
    return denominator == 0 ? 0 : Clamp32(numerator / denominator, INT32_MIN, INT32_MAX);
}

// How many pitches an extent holds; no limit for a pitch of 0 or less.
int32_t CountOf(int32_t extent, int32_t pitch) { return pitch <= 0 ? INT32_MAX : Quotient(extent, pitch); }

int32_t ColumnGap(const CDocPageLayout& layout, int32_t columns) {
    const int32_t gap = columns == 3 ? layout.Block3CharGap : layout.Block2CharGap;
    return gap == kUnset32 ? layout.ColumnGaps[columns - 1] : gap;
}

int32_t ColumnExtent(const CDocPageLayout& layout, int32_t columns) {
    const int64_t extent = TextLength(layout);
    const int64_t gap = ColumnGap(layout, columns);
    return Clamp32((extent - (columns - 1) * gap) / columns, INT32_MIN, INT32_MAX);
}

// The relative offset (1/1024 of half the size) that gives a character pitch.
int32_t PitchOffset(int32_t pitch, int32_t size) {
    const int64_t half = size / 2;
    return half <= 0 ? 0 : Clamp32((int64_t{pitch} - half) * 1024 / half, INT32_MIN, INT32_MAX);
}

int32_t& ColumnPitchValue(CDocPageLayout& layout, int32_t columns) {
    return columns == 3 ? layout.Block3CharPitch : layout.Block2CharPitch;
}

// Sets the spacing value, within kMaxFitSteps of where it stands, to the largest value at which
// count(), which falls as the value grows (a pitch of 0 or less counts as no limit), still
// reaches the stored count and pitch() still writes no more than the stored pitch; to the
// lowest value of that range when none does. The pitch bound keeps a loose count (0, or one
// column of a wide extent) from moving the value on at every load.
template <class Count, class Pitch>
void FitCount(int32_t& value, int32_t stored, Count count, int16_t storedPitch, Pitch pitch) {
    int64_t low = std::max<int64_t>(int64_t{value} - kMaxFitSteps, INT32_MIN);
    int64_t high = std::min<int64_t>(int64_t{value} + kMaxFitSteps, INT32_MAX);
    const auto fitsAt = [&](int64_t candidate) {
        value = static_cast<int32_t>(candidate);
        return count() >= stored && LengthToRecord(pitch()) <= storedPitch;
    };
    if (!fitsAt(low)) return;
    while (low < high) {
        const int64_t middle = low + (high - low + 1) / 2;
        if (fitsAt(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    value = static_cast<int32_t>(low);
}

}  // namespace

bool LineRecordVertical(const Record<kLineRecordSize>& record) { return record[kFontRecordAt] == 1; }

int32_t WriteDocLineRecord(const CDocPageLayout& layout, CDocSerializer& serializer, Record<kLineRecordSize>& record) {
    record.fill(0);
    const CDocBodyFormat& body = layout.Body;
    const int32_t extent = TextLength(layout);
    const int32_t depth = TextDepth(layout);
    const bool fixedPitch = body.ColumnType == 1;

    int32_t chars = body.CharCount;
    int32_t pitch = Quotient(extent, chars);
    int32_t lines = layout.LineCount;
    int32_t linePitch = Quotient(depth, lines);
    if (fixedPitch) {
        pitch = BodyCharPitch(layout);
        chars = Quotient(extent, pitch);
        linePitch = BodyLinePitch(layout);
        lines = Quotient(depth, linePitch);
    }
    if (chars < kMinLineChars || chars > kMaxLineChars) return kDocCharsRange;
    Put16(record, 0, chars);
    Put16(record, 2, LengthToRecord(pitch));
    for (const int32_t columns : {2, 3}) {
        const int32_t columnPitch = BlockCharPitch(layout, columns) > 0 ? BlockCharPitch(layout, columns) : pitch;
        const size_t at = columns == 2 ? 4 : 8;
        Put16(record, at, std::clamp(Quotient(ColumnExtent(layout, columns), columnPitch), 0, kMaxLineChars));
        Put16(record, at + 2, LengthToRecord(columnPitch));
        Put16(record, columns == 2 ? 24 : 26, LengthToRecord(ColumnGap(layout, columns)));
    }
    Put16(record, 12, std::clamp(lines, 0, 0x7FFF));
    Put16(record, 14, LengthToRecord(linePitch));

    const FontRecordSource source{body.CharSize, body.CharHRatio, body.CharVRatio, layout.TextFlow == 1};
    const int32_t font = WriteFontRecord(std::span(record).subspan<kFontRecordAt, kFontRecordSize>(), source,
                                         serializer.CodedSizes(), FontRecordChecks::kDocument);
    if (font != kOk) return font;
    const int32_t fonts = WriteFontIdBlock(std::span(record).subspan<kFontIdsAt, kFontIdBlockSize>(),
                                           FontIds{body.FontIds[0], body.FontIds[1], body.FontIds[2], body.FontIds[3]},
                                           serializer);
    if (fonts != kOk) return fonts;
    WriteSettingBytes(std::span(record).subspan<kSettingBytesAt, kSettingBytesSize>(), layout);
    return kOk;
}

void ReadDocLineRecord(const Record<kLineRecordSize>& record, const CDocSerializer& serializer,
                       CDocPageLayout& layout) {
    CDocBodyFormat& body = layout.Body;
    const std::span<const uint8_t> bytes(record);
    layout.TextFlow = LineRecordVertical(record) ? 1 : 0;
    body.CharSize = ReadFontRecordSize(bytes.subspan<kFontRecordAt, kFontRecordSize>(), serializer);
    body.CharHRatio = 100;
    body.CharVRatio = 100;
    const int32_t size = body.CharSize;

    const int32_t chars = std::clamp<int32_t>(Get16(record, 0), kMinLineChars, kMaxLineChars);
    body.CharCount = static_cast<int16_t>(chars);
    body.CharSpaceMode = 0;
    body.CharSpace = PitchOffset(LengthFromRecord(Get16(record, 2)), size);
    const int32_t lines = std::max<int32_t>(Get16(record, 12), 0);
    layout.LineCount = static_cast<int16_t>(lines);
    body.LineSpaceMode = 1;
    body.LineSpace = LengthFromRecord(Get16(record, 14)) - size;
    layout.Block2CharGap = LengthFromRecord(Get16(record, 24));
    layout.Block3CharGap = LengthFromRecord(Get16(record, 26));
    const FontIds fonts = ReadFontIdBlock(bytes.subspan<kFontIdsAt, kFontIdBlockSize>(), serializer);
    std::copy(fonts.begin(), fonts.end(), body.FontIds);
    ReadSettingBytes(bytes.subspan<kSettingBytesAt, kSettingBytesSize>(), layout);

    // The pitches of the record are cut to 1/40 mm: a fixed pitch read back is adjusted until
    // the stored counts fit again.
    if (body.ColumnType == 1) {
        const int32_t extent = TextLength(layout);
        const int32_t depth = TextDepth(layout);
        FitCount(body.CharSpace, chars, [&] { return CountOf(extent, BodyCharPitch(layout)); }, Get16(record, 2),
                 [&] { return BodyCharPitch(layout); });
        FitCount(body.LineSpace, lines, [&] { return CountOf(depth, BodyLinePitch(layout)); }, Get16(record, 14),
                 [&] { return BodyLinePitch(layout); });
    }
    for (const int32_t columns : {2, 3}) {
        const size_t at = columns == 2 ? 4 : 8;
        const int32_t stored = std::clamp<int32_t>(Get16(record, at), 0, kMaxLineChars);
        int32_t& value = ColumnPitchValue(layout, columns);
        value = PitchOffset(LengthFromRecord(Get16(record, at + 2)), size);
        FitCount(
            value, stored,
            [&] { return BlockCharPitch(layout, columns) <= 0 ? INT32_MAX : BlockCharsPerColumn(layout, columns); },
            Get16(record, at + 2), [&] { return BlockCharPitch(layout, columns); });
    }
}

}  // namespace vlk::settings_records
