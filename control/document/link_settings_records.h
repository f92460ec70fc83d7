#pragma once
// The numbering and footnote settings as the owners of their records in the document's edit
// style stream: 0x2001 (numbering formats and the reference style name) and 0x2002 (footnote
// formats and style names). The settings objects are made on demand by the document model; a
// save asks only those that exist, a load makes them.

#include <cstdint>
#include <span>
#include <vector>

#include "control/core/shell/style_record_owner.h"

namespace vlk {

class CDocumentModel;

class CLinkSettingsRecords final : public IStyleRecordOwner {
public:
    explicit CLinkSettingsRecords(CDocumentModel& model) : model_(model) {}

    // Registers with the model's control as the owner of both tags, or takes that back.
    void Register();
    void Unregister();

    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    // The settings go back to the defaults of a document about to be read.
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    // A malformed record leaves the defaults (1); -2 when they did not load either, -7 when the
    // settings cannot be made.
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    CDocumentModel& model_;
};

}  // namespace vlk
