/*
 * Gives the format handlers their default behaviour and decides when a native handler takes a load
 * or a save. The converter attaches itself first, then asks for a channel, then calls the transfer
 * operation of that channel. Storage transfers go straight back to the converter, while the data
 * and path operations answer kNotSupported unless a subclass replaces them. The native handlers
 * differ only in their code tables and in what lets a save skip the extension test.
 */
#include "control/fileio/format_handler.h"

#include <algorithm>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The handlers keep only a span over these tables, so the tables must have static storage.
constexpr int32_t kV78Codes[] = {format_code::kVersion7, format_code::kVersion8, format_code::kVersion7Template,
                                 format_code::kVersion8Template};
constexpr int32_t kV6Codes[] = {format_code::kVersion6, format_code::kVersion6Template};
constexpr int32_t kV5Codes[] = {format_code::kVersion5, format_code::kVersion5Template};

}  // namespace

// A missing control, a missing model and a model without transfer services all give null, so
// callers need a single test.
IFormatTransfer* FormatTransferOf(CVireonControl* control) {
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    return model != nullptr ? model->GetFormatTransfer() : nullptr;
}

// The pointer is borrowed: the handler never deletes it. Until this call it is null and the
// storage transfers answer kNothingToDo.
uint16_t CFormatHandler::Attach(CDocConverterBase* converter, CLoadSaveOptions*) {
    converter_ = converter;
    return fr::kOk;
}

uint16_t CFormatHandler::LoadChannel(int32_t, uint32_t) { return converter_channel::kStorage; }

uint16_t CFormatHandler::SaveChannel(int32_t, uint32_t, CLoadSaveOptions*) { return converter_channel::kStorage; }

uint16_t CFormatHandler::LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                         CLoadSaveOptions* options) {
    if (converter_ == nullptr) return fr::kNothingToDo;
    return converter_->LoadDocumentFromStorage(storage, code, loadFlags, options);
}

uint16_t CFormatHandler::LoadFromData(plat::IStream*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandler::LoadFromPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandler::SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                       CLoadSaveOptions* options) {
    if (converter_ == nullptr) return fr::kNothingToDo;
    return converter_->SaveDocumentToStorage(storage, code, saveFlags, options);
}

uint16_t CFormatHandler::SaveToData(plat::IStream*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandler::SaveToPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

// Gives the channel only for a listed code: with kV6Codes, code 4 gets it and code 5 gets kNone.
uint16_t ChannelForCodes(int32_t code, std::span<const int32_t> codes, uint16_t channel) {
    return std::find(codes.begin(), codes.end(), code) != codes.end() ? channel : converter_channel::kNone;
}

uint16_t CNativeFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, codes_, converter_channel::kStorage);
}

uint16_t CNativeFormatHandler::SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions*) {
    // The code is tested first, so neither a save flag nor a differing converter name can admit a
    // format outside the table.
    if (ChannelForCodes(code, codes_, converter_channel::kStorage) == converter_channel::kNone) {
        return converter_channel::kNone;
    }
    // One matching flag bit is enough, and the converter is not needed for it.
    if ((saveFlags & anyNameSaveFlags_) != 0) return converter_channel::kStorage;
    if (Converter() == nullptr) return converter_channel::kNone;  // no target to name
    if (anyNameWhenNameDiffers_ && Converter()->NameDiffersFromVersion()) return converter_channel::kStorage;
    std::u16string name;
    // A name that cannot be read refuses the save, unlike one that is read and turns out empty.
    if (plat::Failed(plat::TheConversionLibrary().GetName(Converter()->CurrentStorage(), name))) {
        return converter_channel::kNone;
    }
    // A document without a path of its own (in memory, over a caller's storage) has no name
    // whose extension could name another format.
    return name.empty() || AcceptsSaveExtension(code, name) ? converter_channel::kStorage : converter_channel::kNone;
}

// The flag lets a save skip the extension test; true does the same when the converter name differs
// from the version's.
CFormatHandlerV78::CFormatHandlerV78()
    : CNativeFormatHandler(kV78Codes, save_flag::kStorageWhateverTheName, true) {}
CFormatHandlerV6::CFormatHandlerV6() : CNativeFormatHandler(kV6Codes, save_flag::kStorageWhateverTheName, true) {}
// Version 5 takes any target name only for a backup.
CFormatHandlerV5::CFormatHandlerV5() : CNativeFormatHandler(kV5Codes, save_flag::kBackup, false) {}

}  // namespace vlk
