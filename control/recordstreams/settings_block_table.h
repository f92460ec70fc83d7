#pragma once
// The page-setting blocks of the settings stream: each record's tag, the packed body form, the
// serializer slot that keeps the block, and when the record is written. The table is in the
// stream's write order.

#include <cstdint>
#include <optional>
#include <span>

#include "control/records/doc_serializer.h"
#include "control/records/settings_bodies.h"

namespace vlk {

enum class SettingsBlockRule : uint8_t {
    kRequired,         // always written; a save without the block fails
    kWhenPresent,      // written when the block is there
    kRequiredFor4or9,  // written, and required, with format codes 4 and 9 only
};

struct SettingsBlockRecord {
    uint16_t tag;
    SettingsBodyForm form;
    SettingsRecordKind kind;
    // The slot of the record's second half (the form repeated); kCount when it has one part.
    SettingsRecordKind secondKind;
    SettingsBlockRule rule;
};

std::span<const SettingsBlockRecord> SettingsBlockRecords();
// The block record of a tag; nullopt for any other tag.
std::optional<SettingsBlockRecord> FindSettingsBlockRecord(uint16_t tag);

}  // namespace vlk
