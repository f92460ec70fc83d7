#include "control/fileio/auxiliary_format_handlers.h"

#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr int32_t kIndexDataCodes[] = {format_code::kText};
constexpr int32_t kStyleLoadCodes[] = {format_code::kStyleFile};
constexpr int32_t kStyleSaveCodes[] = {format_code::kVersion7, format_code::kVersion8, format_code::kStyleFile};

}  // namespace

uint16_t CIndexFileHandler::LoadChannel(int32_t code, uint32_t) {
    recordedCode_ = code;
    if (code == format_code::kVersion3 || code == format_code::kVersion4) return converter_channel::kPath;
    if (code == format_code::kText) return converter_channel::kData;
    return converter_channel::kStorage;
}

uint16_t CIndexFileHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kIndexDataCodes, converter_channel::kData);
}

uint16_t CIndexFileHandler::LoadFromStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kOk;
}

// The page-index entries are not part of the engine yet.
uint16_t CIndexFileHandler::LoadFromData(plat::IStream*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

// The legacy loads of versions 3 and 4 are not part of the engine yet.
uint16_t CIndexFileHandler::LoadFromPath(std::u16string_view, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CIndexFileHandler::SaveToData(plat::IStream*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CStyleFileHandler::LoadChannel(int32_t code, uint32_t) {
    return ChannelForCodes(code, kStyleLoadCodes, converter_channel::kStorage);
}

uint16_t CStyleFileHandler::SaveChannel(int32_t code, uint32_t, CLoadSaveOptions*) {
    return ChannelForCodes(code, kStyleSaveCodes, converter_channel::kStorage);
}

// The styles of a style file (kinds 1 to 6) are read by the style sheets, which are not reached
// from here yet; other kinds have nothing to read.
uint16_t CStyleFileHandler::LoadFromStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CStyleFileHandler::SaveToStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

}  // namespace vlk
