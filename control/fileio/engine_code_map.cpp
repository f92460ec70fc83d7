/*
 * Translates result codes between the layers of the file code. Storage results are looked up in a
 * table, engine codes are handed to MessageOfEngineResult, and a load's message code has one
 * special value replaced. The three functions keep no state and do not call one another.
 */
#include "control/fileio/engine_code_map.h"

#include <utility>

#include "control/core/shell/engine_result_codes.h"
#include "platform/storage/storage_result.h"

namespace vlk {

namespace {

namespace r = engine_result;

// The search takes the first match. Two results may share a code, as STG_E_INSUFFICIENTMEMORY and
// E_OUTOFMEMORY do with kNoMemory, so an engine code cannot be mapped back to one storage result.
constexpr std::pair<plat::HRESULT, int32_t> kStreamResults[] = {
    {plat::S_OK, r::kOk},
    {plat::S_FALSE, r::kStorageFalse},
    {plat::E_UNEXPECTED, r::kUnexpected},
    {plat::STG_E_INVALIDFUNCTION, r::kInvalidFunction},
    {plat::STG_E_FILENOTFOUND, r::kElementAbsent},
    {plat::STG_E_TOOMANYOPENFILES, r::kTooManyOpenFiles},
    {plat::STG_E_ACCESSDENIED, r::kAccessDenied},
    {plat::STG_E_INSUFFICIENTMEMORY, r::kNoMemory},
    {plat::E_OUTOFMEMORY, r::kNoMemory},
    {plat::STG_E_INVALIDPOINTER, r::kInvalidPointer},
    {plat::STG_E_WRITEFAULT, r::kWriteFailed},
    {plat::STG_E_READFAULT, r::kBadData},
    {plat::STG_E_LOCKVIOLATION, r::kLockViolation},
    {plat::STG_E_FILEALREADYEXISTS, r::kAlreadyExists},
    {plat::STG_E_INVALIDPARAMETER, r::kInvalidParameter},
    {plat::STG_E_MEDIUMFULL, r::kMediumFull},
    {plat::STG_E_INVALIDNAME, r::kInvalidName},
    {plat::STG_E_INVALIDFLAG, r::kInvalidFlag},
    {plat::STG_E_NOTCURRENT, r::kNotCurrent},
    {plat::STG_E_REVERTED, r::kReverted},
    {plat::STG_E_CANTSAVE, r::kCannotSave},
    {plat::CO_E_ALREADYINITIALIZED, r::kAlreadyInitialized},
    {plat::E_INVALIDARG, r::kInvalidArgument},
};

}  // namespace

int32_t MapStreamResult(plat::HRESULT result) {
    for (const auto& [storageResult, code] : kStreamResults) {
        if (storageResult == result) return code;
    }
    // Any unlisted result ends here, even a success code other than S_OK and S_FALSE.
    return engine_result::kOtherFailure;
}

uint32_t EngineCodeToMessage(int32_t engineCode) {
    return MessageOfEngineResult(engineCode);
}

uint32_t NormalizeLoadResultCode(uint32_t messageCode) {
    // Only the one code is replaced; 0 for success passes through unchanged.
    return messageCode == engine_message::kUnnamedFileResult ? engine_message::kGeneralFailure : messageCode;
}

}  // namespace vlk
