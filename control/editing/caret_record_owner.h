#pragma once
// The caret as the owner of its record in the document's edit style stream (tag 0x2000): a save
// writes where the caret stands, a load keeps the place read for RestoreSavedPosition, which
// applies it once the loaded document is laid out.

#include <cstdint>
#include <span>
#include <vector>

#include "control/core/shell/style_record_owner.h"

namespace vlk {

class CEditCaret;

class CCaretRecordOwner final : public IStyleRecordOwner {
public:
    explicit CCaretRecordOwner(CEditCaret& caret) : caret_(caret) {}

    // A record is written when any word of the caret's position is not 0 (a caret at the start
    // of the body needs none).
    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    // The caret's position record (CEditCaret::AppendPositionRecord); 1.
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    // Drops any saved position.
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    // The saved position read (CEditCaret::LoadSavedPosition): 1, or -32 for a record that is
    // no position.
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    CEditCaret& caret_;
};

}  // namespace vlk
