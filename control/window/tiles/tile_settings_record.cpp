#include "control/window/tiles/tile_settings_record.h"

#include <span>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/view/panes/view_settings_stream.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint32_t kHandleSize = 4;
// More than the settings' records take at the extended level; a longer record is not one of ours.
constexpr uint32_t kMaxRecordSize = 4096;

}  // namespace

void AddTileSettingsRecord(CUndoJournal& journal, plat::win::WindowHandle tile, const CViewSettings& settings) {
    std::vector<uint8_t> data(kHandleSize);
    plat::StoreLittle<uint32_t>(data.data(), tile);
    WriteViewSettingsRecords(settings, kSettingsExtendedVersion, data);
    // A failed write clears the journal, which is all that can be done about it here.
    static_cast<void>(journal.AddRecord(undo_code::kTileSettings, data.data(), static_cast<uint32_t>(data.size())));
}

bool ReplayTileSettingsRecord(CUndoJournal& journal, CPaneManager& manager) {
    std::vector<uint8_t> data(kMaxRecordSize);
    const uint32_t length = journal.PopRecordData(data.data(), kMaxRecordSize);
    if (length < kHandleSize || length > kMaxRecordSize) return false;
    const auto handle = plat::LoadLittle<uint32_t>(data.data());
    CTileChild* tile = manager.FindTile(handle);
    const CViewSettings* current = GetTileViewSettings(tile);
    if (current == nullptr) return true;
    const CViewSettings replaced = *current;
    // What the records do not carry (the full-screen flag) stays the tile's.
    CViewSettings settings = *current;
    const std::span<const uint8_t> records = std::span(data).subspan(kHandleSize, length - kHandleSize);
    if (ReadViewSettingsRecords(records, kSettingsExtendedVersion, settings) != kViewStreamOk) return false;
    static_cast<void>(manager.ApplySettingsToTile(tile, &settings));  // found in the manager's list
    AddTileSettingsRecord(journal, handle, replaced);
    return true;
}

}  // namespace vlk
