/*
 * Reads the clipboard's RTF bytes into a memory stream, has the control's importer build a
 * document from them in a scratch memory storage, and hands that storage to the insertion at the
 * caret, the one step given the edit object to change.
 */
#include "control/clipboard/rtf_paste.h"

#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_text.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/olebase/format_etc.h"
#include "control/editing/edit_public.h"
#include "control/fileio/format_handler.h"
#include "control/fileio/format_transfer.h"
#include "control/rtf/rtf_import.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"

namespace vlk {

int32_t PasteClipboardRtf(CEditPublic& edit) {
    IFormatTransfer* transfer = FormatTransferOf(&edit.GetControl());
    std::vector<uint8_t> bytes;
    plat::ComPtr<plat::IStream> stream;
    plat::ComPtr<plat::IStorage> document;
    // The tests run left to right and stop at the first failure, so a control without an importer
    // never reads the clipboard.
    if (transfer == nullptr || ReadGlobalFormat(nullptr, RegisteredFormat(kRtfFormatName), bytes) != 1 ||
        plat::Failed(plat::CreateMemoryStreamOver(bytes, stream.Out())) ||
        plat::Failed(plat::CreateMemoryStorage(document.Out()))) {
        return kRtfImportNoMemory;
    }
    const int32_t imported = transfer->ImportRtf(stream.Get(), document.Get());
    if (imported != kRtfImported) return imported;
    return InsertNativeDocument(&edit, document.Get());
}

}  // namespace vlk
