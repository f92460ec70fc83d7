#pragma once
// The handlers of RTF files (code 102) and of Word documents written as RTF (code 53). Both go
// through a temporary native storage in memory: a load lets the document's RTF reader write the
// file into it as a native document and then loads that into the control as version 8; a save
// writes the control's document into it as version 8 and lets the RTF writer turn it into RTF.
// The Word-RTF handler's writer runs in Word mode; it loads nothing.

#include <memory>

#include "control/fileio/format_handler.h"

namespace vlk {

class IRtfExport;

class CRtfFormatHandler : public CFormatHandler {
public:
    CRtfFormatHandler();
    ~CRtfFormatHandler() override;

    // Stores the converter and the control of its document and makes the RTF writer (3 when
    // memory runs out; none without a control).
    [[nodiscard]] uint16_t Attach(CDocConverterBase* converter, CLoadSaveOptions* options) override;
    // The data channel for 102.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // The reader's native document loaded as version 8: 5 when the temporary storage cannot be
    // made; 33 with the message code as error detail when the reader or the control fails.
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    // The document laid out completely first for a whole save, saved as version 8 and written as
    // RTF: 3 when the temporary storage cannot be made, 33 when the control's save fails, 5
    // when the writer fails.
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;

private:
    CVireonControl* control_ = nullptr;
    std::unique_ptr<IRtfExport> writer_;
};

class CWordRtfFormatHandler : public CRtfFormatHandler {
public:
    // The same RTF as the RTF handler, which Word reads as it is.
    // The data channel for 53.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
};

}  // namespace vlk
