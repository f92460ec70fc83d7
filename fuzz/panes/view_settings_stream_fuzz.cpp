// Reads arbitrary bytes as the view-settings records of a document's view state, at the format
// level the first byte picks. A failed read must leave the settings as they were; what loads
// must save and load back, and a second save and load must change nothing more. Read again with
// the bytes kept for the next write (unknown records, bytes past a record's words), the save
// must read back at its level and, once settled, come back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/view/panes/view_settings_stream.h"

namespace {

vlk::CViewSettings SavedAndLoaded(const vlk::CViewSettings& settings) {
    std::vector<uint8_t> bytes;
    vlk::WriteViewSettingsRecords(settings, 2, bytes);
    vlk::CViewSettings loaded;
    if (vlk::ReadViewSettingsRecords(bytes, 2, loaded) != vlk::kViewStreamOk) std::abort();
    return loaded;
}

// The bytes of settings and kept bytes written at a level, after a read of them at that level.
std::vector<uint8_t> WrittenAndRead(std::span<const uint8_t> bytes, int32_t level) {
    vlk::CViewSettings settings;
    vlk::ViewStateKeptBytes kept;
    if (vlk::ReadViewSettingsRecords(bytes, level, settings, &kept) != vlk::kViewStreamOk) std::abort();
    std::vector<uint8_t> written;
    vlk::WriteViewSettingsRecords(settings, level, written, &kept);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t level = data[0] % 3;
    const std::span<const uint8_t> records(data + 1, size - 1);

    vlk::CViewSettings settings;
    settings.SetScreenType(vlk::kScreenDraft);
    settings.SetZoom(75, vlk::kTargetAll);
    const vlk::CViewSettings before(settings);
    if (vlk::ReadViewSettingsRecords(records, level, settings) != vlk::kViewStreamOk) {
        if (!settings.IsEqual(before)) std::abort();
        return 0;
    }
    for (int32_t target : {vlk::kTargetDraft, vlk::kTargetImage, vlk::kTargetPrint}) {
        const int32_t zoom = settings.GetTargetBlock(target).zoom;
        if (zoom < 1 || zoom > 800) std::abort();
    }
    const vlk::CViewSettings once = SavedAndLoaded(settings);
    if (!SavedAndLoaded(once).IsEqual(once)) std::abort();

    vlk::CViewSettings keeping;
    vlk::ViewStateKeptBytes kept;
    if (vlk::ReadViewSettingsRecords(records, level, keeping, &kept) != vlk::kViewStreamOk) std::abort();
    std::vector<uint8_t> first;
    vlk::WriteViewSettingsRecords(keeping, level, first, &kept);
    const std::vector<uint8_t> settled = WrittenAndRead(first, level);
    if (WrittenAndRead(settled, level) != settled) std::abort();
    return 0;
}
