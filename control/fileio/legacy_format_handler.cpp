/*
 * Decides which channel the version 3 and version 4 handlers offer for a format code, and hands
 * the conversion itself to the functions of legacy_conversion.h. A load or save that has the path
 * channel goes on to LoadFromPath or SaveToPath, which bundle the handler, its converter and the
 * caller's options into one context. No state is kept here between the calls: the password and the
 * storage come from the converter.
 */
#include "control/fileio/legacy_format_handler.h"

#include <string>

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_conversion.h"

namespace vlk {

namespace {

constexpr int32_t kVersion4Codes[] = {format_code::kVersion4};
constexpr int32_t kVersion3Codes[] = {format_code::kVersion3};

}  // namespace

uint16_t CFormatHandlerV4::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kVersion4Codes, converter_channel::kPath);
}

uint16_t CFormatHandlerV4::SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions*) {
    // Tested before the backup flag, so a code other than version 4 gets no channel even for a
    // backup.
    if (ChannelForCodes(code, kVersion4Codes, converter_channel::kPath) == converter_channel::kNone) {
        return converter_channel::kNone;
    }
    // A backup needs no storage name, so it gets its channel without asking the converter.
    if ((saveFlags & save_flag::kBackup) != 0) return converter_channel::kPath;
    std::u16string name;
    // The null test has to come first because GetName is reached through the converter. The name
    // is thrown away; only whether it could be read counts.
    const bool named = Converter() != nullptr &&
                       plat::Succeeded(Converter()->Library().GetName(Converter()->CurrentStorage(), name));
    return named ? converter_channel::kPath : converter_channel::kNone;
}

uint16_t CFormatHandlerV4::LoadFromPath(std::u16string_view path, int32_t, uint32_t loadFlags,
                                        CLoadSaveOptions* options) {
    return LegacyLoad({*this, Converter(), options}, path, LoadPasswordOf(Converter()), legacy_kind::kVersion4,
                      loadFlags);
}

uint16_t CFormatHandlerV4::SaveToPath(std::u16string_view, int32_t, uint32_t saveFlags, CLoadSaveOptions* options) {
    return LegacySaveV4({*this, Converter(), options}, saveFlags);
}

uint16_t CFormatHandlerV3::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kVersion3Codes, converter_channel::kPath);
}

uint16_t CFormatHandlerV3::SaveChannel(int32_t, uint32_t, CLoadSaveOptions*) { return converter_channel::kNone; }

uint16_t CFormatHandlerV3::LoadFromPath(std::u16string_view path, int32_t, uint32_t loadFlags,
                                        CLoadSaveOptions* options) {
    return LegacyLoad({*this, Converter(), options}, path, LoadPasswordOf(Converter()), legacy_kind::kVersion3,
                      loadFlags);
}

}  // namespace vlk
