// Reads arbitrary bytes as one of the three compact view records of a document's settings
// stream (the first byte picks the record and the full flag; the rest is the body, cut or padded
// with zeros to the record's size). Whatever is read must give usable zooms, and the settings
// must settle: packed and read again, and packed once more, the second record equals the first,
// but for a zoom of its own, which the record rounds down (it must not grow).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "control/view/panes/compact_view_records.h"
#include "platform/util/byte_order.h"

namespace {

template <size_t Size>
std::array<uint8_t, Size> Body(std::span<const uint8_t> bytes) {
    std::array<uint8_t, Size> body{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), body.begin());
    return body;
}

void CheckZooms(const vlk::CViewSettings& settings) {
    for (const int32_t target : {vlk::kTargetDraft, vlk::kTargetImage, vlk::kTargetPrint}) {
        const int32_t zoom = settings.GetTargetBlock(target).zoom;
        if (zoom < 1 || zoom > 800) std::abort();
    }
}

void CheckScreenRecord(std::span<const uint8_t> bytes, bool full) {
    vlk::CViewSettings settings;
    vlk::UnpackScreenRecord(Body<vlk::kScreenRecordSize>(bytes), full, settings);
    CheckZooms(settings);
    const vlk::ScreenRecordBytes once = vlk::PackScreenRecord(settings, full);
    vlk::CViewSettings again = settings;
    vlk::UnpackScreenRecord(once, full, again);
    CheckZooms(again);
    const vlk::ScreenRecordBytes twice = vlk::PackScreenRecord(again, full);
    const auto word = [](const vlk::ScreenRecordBytes& record, size_t index) {
        return plat::LoadLittle<uint16_t>(record.data() + index * 2);
    };
    for (size_t index = 0; index < 4; ++index) {
        if (index == 2 && (word(once, 1) & 0xF) >= 12) {
            if (word(twice, 2) > word(once, 2)) std::abort();
        } else if (word(twice, index) != word(once, index)) {
            std::abort();
        }
    }
}

void CheckGridRecord(std::span<const uint8_t> bytes) {
    vlk::CGridSettings grid;
    vlk::UnpackGridRecord(Body<vlk::kGridRecordSize>(bytes), grid);
    const vlk::GridRecordBytes once = vlk::PackGridRecord(grid);
    vlk::CGridSettings again;
    vlk::UnpackGridRecord(once, again);
    if (vlk::PackGridRecord(again) != once) std::abort();
}

void CheckFlagRecord(std::span<const uint8_t> bytes) {
    vlk::CViewSettings settings;
    vlk::UnpackFlagRecord(Body<vlk::kFlagRecordSize>(bytes), settings);
    vlk::CViewSettings again;
    vlk::UnpackFlagRecord(vlk::PackFlagRecord(settings), again);
    if (again.streamFlag3 != settings.streamFlag3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> body(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: CheckScreenRecord(body, (data[0] & 0x80) != 0); break;
        case 1: CheckGridRecord(body); break;
        default: CheckFlagRecord(body); break;
    }
    return 0;
}
