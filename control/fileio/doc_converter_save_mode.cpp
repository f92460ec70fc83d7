// The storage mode word of a save target derived from the kept storage: from the kept code in
// the base converter, from the kept storage's class information in the file object's converter.

#include "control/fileio/doc_converter.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/save_mode.h"

namespace vlk {

uint32_t CDocConverterBase::ApplySaveMode(bool keptVersion8, bool sameForm, int32_t file) {
    const SaveModeDecision decision = DecideSaveMode(saveFlags_, keptVersion8, sameForm, file != plat::kNoHandle);
    saveFlags_ = decision.saveFlags;
    return decision.mode;
}

uint16_t CDocConverterBase::GetSaveMode(uint32_t& modeOut, int32_t file) {
    modeOut = ApplySaveMode(keptCode_ == format_code::kVersion8, code_ == format_code::kVersion8, file);
    return file_result::kOk;
}

uint16_t CDocConverter::GetSaveMode(uint32_t& modeOut, int32_t file) {
    if (converterName_ == converter_name::kFootnoteText) AddSaveFlags(save_flag::kFootnoteText);
    // A kept document without class information (a new one, say) is no version-8 document.
    plat::ClassInformation kept;
    const plat::HRESULT hr = Library().GetStorageClassInformation(KeptStorage(), kept);
    if (plat::Failed(hr) && hr != plat::STG_E_FILENOTFOUND) return MapLibraryResult(hr);
    constexpr uint16_t kVersion8Word = 8;
    const bool keptVersion8 = kept.className == file_class::kKelto && kept.version == kVersion8Word;
    modeOut = ApplySaveMode(keptVersion8, converterName_ == converter_name::kVersion8, file);
    return file_result::kOk;
}

}  // namespace vlk
