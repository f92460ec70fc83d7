/*
 * Passes the record calls of the style stream on to the caret, keeping no state but the reference
 * to it. Both save calls run SettlePlacement before the position is used. Loading and resetting
 * touch only the caret's saved position, so neither moves the caret here.
 */
#include "control/editing/caret_record_owner.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/editing/edit_caret.h"

namespace vlk {

bool CCaretRecordOwner::HasRecordData(uint16_t) const {
    caret_.SettlePlacement();  // the record holds the caret's page and line
    const CTextPos& position = caret_.GetPosition();
    return position.Page != 0 || position.CharIndex != 0 || position.Item != 0 || position.Line != 0 ||
           position.TextId != CTextPos::kBodyText;
}

int32_t CCaretRecordOwner::WriteRecordBody(uint16_t, const StyleRecordContext&, std::vector<uint8_t>& out) {
    caret_.SettlePlacement();
    caret_.AppendPositionRecord(out);
    return engine_result::kOk;
}

void CCaretRecordOwner::ResetRecord(uint16_t, const StyleRecordContext&) { caret_.DropSavedPosition(); }

int32_t CCaretRecordOwner::ReadRecordBody(uint16_t, const StyleRecordContext&, std::span<const uint8_t> body) {
    // Any answer but 1 is reported as a failure.
    return caret_.LoadSavedPosition(body) == 1 ? engine_result::kOk : engine_result::kOtherFailure;
}

}  // namespace vlk
