#include "control/fileio/legacy_format_handler.h"

#include <new>
#include <string>

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kVersion4Codes[] = {format_code::kVersion4};
constexpr int32_t kVersion3Codes[] = {format_code::kVersion3};

}  // namespace

uint16_t CFormatHandlerV4::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kVersion4Codes, converter_channel::kPath);
}

uint16_t CFormatHandlerV4::SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions*) {
    if (ChannelForCodes(code, kVersion4Codes, converter_channel::kPath) == converter_channel::kNone) {
        return converter_channel::kNone;
    }
    if ((saveFlags & save_flag::kBackup) != 0) return converter_channel::kPath;
    std::u16string name;
    const bool named = Converter() != nullptr &&
                       plat::Succeeded(Converter()->Library().GetName(Converter()->CurrentStorage(), name));
    return named ? converter_channel::kPath : converter_channel::kNone;
}

// The version-4 converter is not part of the engine yet.
uint16_t CFormatHandlerV4::LoadFromPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandlerV4::SaveToPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CFormatHandlerV3::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kVersion3Codes, converter_channel::kPath);
}

uint16_t CFormatHandlerV3::SaveChannel(int32_t, uint32_t, CLoadSaveOptions*) { return converter_channel::kNone; }

// The version-3 converter is not part of the engine yet.
uint16_t CFormatHandlerV3::LoadFromPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

// External converters are not part of the engine yet.
uint16_t CExtConverterHandler::Create(int32_t, int32_t) { return fr::kNotSupported; }

std::unique_ptr<CExtConverterHandler> NewExternalConverterHandler() {
    try {
        return std::make_unique<CExtConverterHandler>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

}  // namespace vlk
