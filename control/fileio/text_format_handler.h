#pragma once
// The handlers of text files (codes 18 and 25, and 21 for saving footnote text) and of link-text
// files (codes 16 and 17). They move the content through the data interface of the file: a
// whole load reads the file into the body text, an insertion inserts it at the caret through the
// edit root object, and a save writes the whole document or the selection through a transfer
// operation. Failures of the control's transfer become result 33 with the control's message code
// as the file object's error detail.

#include "control/fileio/format_handler.h"
#include "control/fileio/format_transfer.h"

namespace vlk {

class CTextFormatHandler : public CFormatHandler {
public:
    // Stores the converter and the control of its document.
    [[nodiscard]] uint16_t Attach(CDocConverterBase* converter, CLoadSaveOptions* options) override;
    // The data channel for 18 and 25.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    // The data channel for 18, 21 and 25.
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // Mode 0 replaces the body text, mode 2 inserts at the caret, mode 3 gives 41, others 4.
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    // The whole document (mode 0) or the selection (mode 8), as text (Unicode for 25) or as
    // footnote text (21).
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;

protected:
    CVireonControl* Control() const { return control_; }
    // The text load of a code (18 or 25; an HTML page read as the page's kind of text).
    [[nodiscard]] uint16_t LoadText(plat::IStream* data, uint32_t loadFlags, TextFileKind kind = TextFileKind::kPlain);

private:
    CVireonControl* control_ = nullptr;
};

class CLinkTextFormatHandler : public CFormatHandler {
public:
    [[nodiscard]] uint16_t Attach(CDocConverterBase* converter, CLoadSaveOptions* options) override;
    // The data channel for 16 and 17.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // Mode 0 replaces the body text with the link text of the code, mode 2 inserts it at the
    // caret; other modes give 4.
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    // Modes 0 and 8 only, in the code's own format with the options' link item number.
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;

private:
    CVireonControl* control_ = nullptr;
};

}  // namespace vlk
