#pragma once
// The control's view state as the document's view style stream carries it (record 0x1002):
// the view settings that the document was saved with, as sub-records in the stream form of
// view_settings_stream.h. The record is written only when the settings differ from freshly
// made ones; a read starts from those.
//
// The format level of the sub-records follows the document's format code: 3, 4, 8 and 9 level
// 0, 5 and 10 level 1, any other level 2 (only level 2 carries the extension words).

#include <cstdint>
#include <span>
#include <vector>

#include "control/panes/view_settings.h"
#include "control/shell/core/style_record_owner.h"
#include "control/shell/core/vireon_control.h"

namespace vlk {

class CViewState final : public IStyleRecordOwner {
public:
    // Registers itself with the control as the owner of the view-settings record, until it
    // goes.
    explicit CViewState(CVireonControl& control);
    ~CViewState() override;
    CViewState(const CViewState&) = delete;
    CViewState& operator=(const CViewState&) = delete;

    CViewSettings& Settings() { return settings_; }
    const CViewSettings& Settings() const { return settings_; }

    static int32_t FormatLevelOf(int32_t formatCode);

    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    // -2 when the sub-records are damaged; the settings are then left reset.
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    CVireonControl& control_;
    CViewSettings settings_;
};

}  // namespace vlk
