/*
 * Converts the page's tab interval and its indent stops to byte records and back. Positions in
 * memory count from 1 and in the records from 0, hence the minus and plus one. Lengths are turned
 * into characters on writing, so both readers set the unit to characters.
 */
#include <algorithm>

#include "control/settingsrecords/page_setting_records.h"
#include "control/styles/page_pitch.h"

namespace vlk::settings_records {
namespace {

constexpr size_t kColumnCount = 32;
constexpr size_t kStopCount = 12;
constexpr uint8_t kDefaultInterval = 8;

// Saturates, so a column past 255 is stored as 255 and a negative one as 0.
uint8_t Byte(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)); }

// A tab length in characters: as it is, or divided by the character pitch when it is a length.
int64_t InCharacters(int64_t value, bool isLength, const CDocPageLayout& layout) {
    if (!isLength) return value;
    const int32_t pitch = BodyCharPitch(layout);
    // A pitch of 0 or less gives 0 rather than a division by zero.
    return pitch > 0 ? value / pitch : 0;
}

}  // namespace

Record<kTabColumnsSize> WriteTabColumns(const CDocPageLayout& layout) {
    Record<kTabColumnsSize> record{};
    const int64_t interval = InCharacters(layout.Body.TabWidth, layout.Body.TabUnit != 0, layout);
    // An interval of 8 gives 7, 15, 23 and so on up to 255 in the last column; a wider one repeats
    // 255 at the end.
    for (size_t i = 0; i < kColumnCount; ++i) record[i] = Byte(interval * static_cast<int64_t>(i + 1) - 1);
    record[32] = kColumnCount;
    record[33] = Byte(interval);
    return record;
}

void ReadTabColumns(const Record<kTabColumnsSize>& record, CDocPageLayout& layout) {
    CDocBodyFormat& body = layout.Body;
    body.TabCount = 0;
    std::fill(std::begin(body.TabPositions), std::end(body.TabPositions), 0);
    body.TabUnit = 0;
    // Only the interval byte is read. The 32 columns follow from it, so explicit tab positions are
    // cleared and the columns ignored.
    body.TabWidth = record[33];
}

Record<kTabStopsSize> WriteTabStops(const CDocPageLayout& layout) {
    Record<kTabStopsSize> record{};
    const size_t count = std::min<size_t>(layout.Stop2Count, kStopCount);
    // At least 1, so that the filler stops keep rising until they reach the byte limit.
    const int64_t interval = std::max<int64_t>(InCharacters(layout.Stop2Width, layout.Stop2Unit != 0, layout), 1);
    int64_t column = 0;
    for (size_t i = 0; i < kStopCount; ++i) {
        // Slots after the real stops continue from the last one. Stops 5 and 10 with interval 8
        // are stored as 4, 9, 17, 25 and so on, with a count of 2.
        column = i < count ? InCharacters(layout.Stop2Positions[i], layout.Stop2PosMode == 1, layout)
                           : column + interval;
        record[i] = Byte(column - 1);
    }
    record[12] = static_cast<uint8_t>(count);
    return record;
}

void ReadTabStops(const Record<kTabStopsSize>& record, CDocPageLayout& layout) {
    size_t taken = 0;
    // The first stop is taken whatever its value, and each later one only while it rises: 4, 9,
    // 17, 17 yields three. The bound is tested first, which keeps the index inside the stops.
    while (taken < kStopCount && (taken == 0 || record[taken] > record[taken - 1])) {
        layout.Stop2Positions[taken] = record[taken] + 1;
        ++taken;
    }
    layout.Stop2PosMode = 0;
    // The filler stops also rise and are copied, so the stored count is what separates them from
    // real ones. It can lower the number found but not raise it.
    layout.Stop2Count = static_cast<uint8_t>(std::min<size_t>(taken, record[12]));
}

Record<kTabStopsSize> DefaultTabStops() {
    Record<kTabStopsSize> record{};
    // Columns 0, 8, 16 up to 88 rise at each step, as ReadTabStops requires to go past the first.
    for (size_t i = 0; i < kStopCount; ++i) record[i] = static_cast<uint8_t>(i * kDefaultInterval);
    record[12] = kDefaultInterval;
    return record;
}

}  // namespace vlk::settings_records
