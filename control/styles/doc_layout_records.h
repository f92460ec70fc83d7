#pragma once
// The style sheet's records in the document's view style stream: 0x1000 the document page
// layout (its own sections and its nine header/footer records; always written) and 0x1001 the
// footnote-area format of the document page layout (written when it differs from the
// defaults). Sections that this version does not read are kept from the last read and written
// back with the records.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/core/shell/style_record_owner.h"
#include "control/core/shell/vireon_control.h"
#include "control/styles/keyed_blob_store.h"
#include "control/styles/style_blob_list.h"

namespace vlk {

class CLayoutStyleSheet;

class CDocLayoutRecords final : public IStyleRecordOwner {
public:
    // Registers itself with the control as the owner of both records, until it goes.
    CDocLayoutRecords(CVireonControl& control, CLayoutStyleSheet& sheet);
    ~CDocLayoutRecords() override;
    CDocLayoutRecords(const CDocLayoutRecords&) = delete;
    CDocLayoutRecords& operator=(const CDocLayoutRecords&) = delete;

    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    // -3 when the record does not encode.
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    // The footnote-area format goes back to its defaults; the page layout is replaced whole by
    // the read.
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    // The body must decode whole: else -2 (-7 when memory runs out), the sheet and the kept
    // sections unchanged.
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    [[nodiscard]] int32_t ReadPageLayout(std::span<const uint8_t> body);
    [[nodiscard]] int32_t ReadFootnoteArea(std::span<const uint8_t> body);

    CVireonControl& control_;
    CLayoutStyleSheet& sheet_;
    std::unique_ptr<CStyleBlobList> sections_;
    std::unique_ptr<CKeyedBlobStore> tails_;
};

}  // namespace vlk
