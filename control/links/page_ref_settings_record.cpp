/*
 * Passes the style stream's record calls on to the page-reference manager, which it fetches
 * through the callback in each method and keeps no pointer to. Asking, writing and resetting pass
 * false and so cope with a null manager; only reading passes true. Results are engine codes.
 */
#include "control/links/page_ref_settings_record.h"

#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/page_ref_manager.h"

namespace vlk {

bool CPageRefSettingsRecord::HasRecordData(uint16_t /*tag*/) const {
    const CPageRefManager* manager = manager_(false);
    return manager != nullptr && manager->IsNonDefault();
}

int32_t CPageRefSettingsRecord::WriteRecordBody(uint16_t /*tag*/, const StyleRecordContext& /*context*/,
                                                std::vector<uint8_t>& out) {
    const CPageRefManager* manager = manager_(false);
    // No manager leaves out untouched and still counts as success.
    if (manager == nullptr) return engine_result::kOk;
    try {
        // The body is built apart and then appended, so what the caller already has in out stays
        // in front of it.
        const std::vector<uint8_t> body = manager->SettingsRecordBody();
        out.insert(out.end(), body.begin(), body.end());
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    return engine_result::kOk;
}

void CPageRefSettingsRecord::ResetRecord(uint16_t /*tag*/, const StyleRecordContext& /*context*/) {
    if (CPageRefManager* manager = manager_(false)) static_cast<void>(manager->LoadDefaults());  // missing resources leave it
}

int32_t CPageRefSettingsRecord::ReadRecordBody(uint16_t /*tag*/, const StyleRecordContext& /*context*/,
                                               std::span<const uint8_t> body) {
    CPageRefManager* manager = manager_(true);
    // Null even after asking for creation is reported as lack of memory.
    if (manager == nullptr) return engine_result::kNoMemory;
    // The stream records come from the current file layout, never from a version-3 file.
    constexpr int32_t kCurrentFileVersion = 8;
    return manager->LoadSettingsRecord(body, kCurrentFileVersion);
}

}  // namespace vlk
