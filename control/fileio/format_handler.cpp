#include "control/fileio/format_handler.h"

#include <algorithm>
#include <string>

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kV78Codes[] = {format_code::kVersion7, format_code::kVersion8, format_code::kVersion7Template,
                                 format_code::kVersion8Template};
constexpr int32_t kV6Codes[] = {format_code::kVersion6, format_code::kVersion6Template};
constexpr int32_t kV5Codes[] = {format_code::kVersion5, format_code::kVersion5Template};

}  // namespace

uint16_t CFormatHandler::Attach(CDocConverterBase* converter, CLoadSaveOptions*) {
    converter_ = converter;
    return fr::kOk;
}

uint16_t CFormatHandler::LoadChannel(int32_t, uint32_t) { return converter_channel::kStorage; }

uint16_t CFormatHandler::SaveChannel(int32_t, uint32_t, CLoadSaveOptions*) { return converter_channel::kStorage; }

uint16_t CFormatHandler::LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                         CLoadSaveOptions* options) {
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
    return converter_->SaveDocumentToStorage(storage, code, saveFlags, options);
}

uint16_t CFormatHandler::SaveToData(plat::IStream*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandler::SaveToPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

bool CNativeFormatHandler::Handles(int32_t code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

uint16_t CNativeFormatHandler::LoadChannel(int32_t code, uint32_t) {
    return Handles(code) ? converter_channel::kStorage : converter_channel::kNone;
}

uint16_t CNativeFormatHandler::SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions*) {
    if (!Handles(code)) return converter_channel::kNone;
    if ((saveFlags & save_flag::kStorageWhateverTheName) != 0 || Converter()->NameDiffersFromVersion()) {
        return converter_channel::kStorage;
    }
    std::u16string name;
    if (plat::Failed(plat::TheConversionLibrary().GetName(Converter()->CurrentStorage(), name))) {
        return converter_channel::kNone;
    }
    // A document without a path of its own (in memory, over a caller's storage) has no name
    // whose extension could name another format.
    return name.empty() || AcceptsSaveExtension(code, name) ? converter_channel::kStorage : converter_channel::kNone;
}

CFormatHandlerV78::CFormatHandlerV78() : CNativeFormatHandler(kV78Codes) {}
CFormatHandlerV6::CFormatHandlerV6() : CNativeFormatHandler(kV6Codes) {}
CFormatHandlerV5::CFormatHandlerV5() : CNativeFormatHandler(kV5Codes) {}

}  // namespace vlk
