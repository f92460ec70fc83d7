#pragma once
// The handler of HTML files (code 105): a load reads the file as text and, unless it inserts,
// lets the document's HTML reader take the document out of the markup; a save writes the
// document through the document's HTML writer.

#include "control/fileio/text_format_handler.h"

namespace vlk {

class CHtmlFormatHandler : public CTextFormatHandler {
public:
    // The data channel for 105.
    [[nodiscard]] uint16_t LoadChannel(int32_t code, uint32_t loadFlags) override;
    [[nodiscard]] uint16_t SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) override;
    // The text load, then (except for an insertion) the HTML reader's parse and build: 8 when the
    // reader fails or the file object has no automation document object, 38 when the reader
    // refuses.
    [[nodiscard]] uint16_t LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                        CLoadSaveOptions* options) override;
    // The HTML writer, opened with the target's full path (a failed path request's result; a
    // writer that cannot be opened: 3); the writer's result.
    [[nodiscard]] uint16_t SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                      CLoadSaveOptions* options) override;
};

}  // namespace vlk
