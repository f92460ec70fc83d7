/*
 * Moves documents between RTF streams and the control by way of a native version 8 document in a
 * memory storage made anew for each transfer. Attach has to come first: it fetches the control
 * that both directions use and makes the writer that saving needs. A load runs reader, storage,
 * control; a save runs control, storage, writer. Failure codes of the reader and the control go to
 * the converter as error detail beside the returned result.
 */
#include "control/fileio/rtf_format_handler.h"

#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_transfer.h"
#include "platform/convlib/document_items.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kRtfCodes[] = {format_code::kRtf};
constexpr int32_t kWordRtfCodes[] = {format_code::kWordThroughRtf};
// The reader's answer when the RTF became a native document in the storage.
constexpr int32_t kRtfImported = 1;

// The temporary native storage of a transfer: an empty storage in memory.
plat::ComPtr<plat::IStorage> NewTemporaryStorage() {
    plat::ComPtr<plat::IStorage> storage;
    // Reset on failure lets the callers test the pointer alone.
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) storage.Reset();
    return storage;
}

}  // namespace

CRtfFormatHandler::CRtfFormatHandler() = default;
// Defined here because the header only declares IRtfExport, and destroying the unique_ptr needs
// the complete type.
CRtfFormatHandler::~CRtfFormatHandler() = default;

uint16_t CRtfFormatHandler::Attach(CDocConverterBase* converter, CLoadSaveOptions* options) {
    if (const uint16_t attached = CFormatHandler::Attach(converter, options); attached != fr::kOk) return attached;
    control_ = converter != nullptr ? converter->DocumentControl() : nullptr;
    IFormatTransfer* transfer = FormatTransferOf(control_);
    if (transfer == nullptr) return fr::kOk;  // nothing to write: the transfers answer 1
    writer_ = transfer->NewRtfWriter();
    return writer_ ? fr::kOk : fr::kNoMemory;
}

uint16_t CRtfFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kRtfCodes, converter_channel::kData);
}

uint16_t CRtfFormatHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kRtfCodes, converter_channel::kData);
}

uint16_t CRtfFormatHandler::LoadFromData(plat::IStream* data, int32_t, uint32_t loadFlags, CLoadSaveOptions*) {
    IFormatTransfer* transfer = FormatTransferOf(control_);
    if (transfer == nullptr) return fr::kNothingToDo;
    const plat::ComPtr<plat::IStorage> storage = NewTemporaryStorage();
    if (!storage) return fr::kGeneralFailure;
    const int32_t read = transfer->ImportRtf(data, storage.Get());
    // Every answer but 1 is a failure, 0 included, and is an engine code that has to be mapped to
    // a message code first.
    if (read != kRtfImported) {
        Converter()->SetErrorDetail(EngineCodeToMessage(read));
        return fr::kControlError;
    }
    const int32_t loaded = control_->LoadFromStorage(storage.Get(), format_code::kVersion8, loadFlags, false);
    if (loaded == 0) return fr::kOk;
    // Unlike the reader's code, the control's result is stored unmapped; a negative one keeps its
    // bits, so -1 becomes 0xFFFFFFFF.
    Converter()->SetErrorDetail(static_cast<uint32_t>(loaded));
    return fr::kControlError;
}

uint16_t CRtfFormatHandler::SaveToData(plat::IStream* data, int32_t, uint32_t saveFlags, CLoadSaveOptions*) {
    IFormatTransfer* transfer = FormatTransferOf(control_);
    if (transfer == nullptr || !writer_) return fr::kNothingToDo;
    // Comes before the control's save. A save with a mode bit set, such as a range, skips it, and
    // a failed layout does not stop the export.
    if ((saveFlags & save_flag::kModeMask) == 0) static_cast<void>(transfer->LayoutAll());  // none: nothing to lay out
    const plat::ComPtr<plat::IStorage> storage = NewTemporaryStorage();
    if (!storage) return fr::kNoMemory;
    uint16_t result = fr::kOk;
    // A failure here does not end the export: 33 is remembered while the commit and the writer
    // still run, and a failure of either returns 5 instead.
    if (const int32_t saved = control_->SaveToStorage(storage.Get(), format_code::kVersion8, saveFlags, false);
        saved != 0) {
        Converter()->SetErrorDetail(static_cast<uint32_t>(saved));
        result = fr::kControlError;
    }
    // Has to precede the writer, which reads the document from this storage.
    if (plat::Failed(storage->Commit(0))) return fr::kGeneralFailure;
    // The document information item of the document's kept storage goes with the export; a
    // document without one (or without a kept storage) gives none.
    std::vector<uint8_t> information;
    if (plat::Failed(Converter()->Library().GetItem(Converter()->KeptStorage(),
                                                    plat::document_item::kDocumentInformation, information))) {
        information.clear();
    }
    if (!writer_->Write(storage.Get(), data, information)) return fr::kGeneralFailure;
    return result;
}

// Only the accepted save code differs. The writer from Attach and SaveToData, which ignores its
// code argument, are inherited, so 53 is written just as 102 is.
uint16_t CWordRtfFormatHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kWordRtfCodes, converter_channel::kData);
}

}  // namespace vlk
