/*
 * Translates in two steps: results of the conversion library and of the transfer reader become
 * 16-bit file results, and a file result becomes a message code for the host. Constant tables
 * searched from the top do the mapping, with a fallback for a value that has no row. For success
 * the message is computed from FileMessageState instead. That computation clears the one-shot
 * flags, so asking twice after one load can give two different answers.
 */
#include "control/fileio/file_results.h"

#include <utility>

#include "control/core/shell/engine_result_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;
namespace emsg = engine_message;

// Keys are unsigned because these error values exceed the int32_t range; MapLibraryResult casts
// its signed result to match.
constexpr std::pair<uint32_t, uint16_t> kLibraryErrors[] = {
    {0x80030002, fr::kFileNotFound},
    {0x80030070, fr::kNoCapacity},
    {0x80030106, fr::kInUse},
    {0x8007000E, fr::kNoMemory},
    {0x800F0000, fr::kLibraryError42},
    {0x800F0012, fr::kLibraryRefused},
    {0x800F0013, fr::kLibraryRefused},
    {0x800F0016, fr::kWrongPassword},
    {0x800F001B, fr::kWrongPassword},
    {0x800F001C, fr::kReadOnlyFile},
    {0x800F0021, fr::kNotSupported},
    {0x800F0025, fr::kReadOnlyFolder},
    {0x800F002B, fr::kWriteProtected},
};

// Here 1 is success and 0 a failure, the reverse of the file results, so a reader result must not
// be passed on unmapped.
constexpr std::pair<int32_t, uint16_t> kTransferReaderResults[] = {
    {0, fr::kFileNotFound},
    {1, fr::kOk},
    {-43, fr::kNoFileName},
    {-11, fr::kTransferReaderResult11},
    {-7, fr::kNoMemory},
    {-1, fr::kTransferReaderResult1},
};

// Results 0 (the load status word) and 33 (the error detail) are not listed: their message
// comes from the state.
constexpr std::pair<uint16_t, uint32_t> kFileResultMessages[] = {
    {fr::kNoMemory, emsg::kNoMemory},
    {fr::kWrongPassword, emsg::kWrongPassword},
    {fr::kReadOnlyFolder, emsg::kReadOnlyFolder},
    {fr::kForcedEditRefused, emsg::kForcedEditRefused},
    {fr::kNoCapacity, emsg::kNoCapacity},
    {fr::kNewFileFailed, emsg::kNewFileFailed},
    {fr::kLoadCheckFailed, emsg::kLoadCheckFailed},
    {fr::kSaveCheckFailed, emsg::kSaveCheckFailed},
    {fr::kCancelled, kCancelledMessage},
    {fr::kLibraryRefused, emsg::kLibraryRefused},
    {fr::kCallerResult39, emsg::kCallerResult39},
    {fr::kTextLoadMode, emsg::kTextLoadMode},
    {fr::kCopyFailed43, emsg::kCopyFailed43},
    {fr::kCopyFailed44, emsg::kCopyFailed44},
    {fr::kCopyFailed45, emsg::kCopyFailed45},
    {fr::kCopyFailed46, emsg::kCopyFailed46},
    {fr::kFileRefused, emsg::kFileRefused},
    {fr::kUnsupportedFormat, emsg::kUnsupportedFile},
    {fr::kCallerResult56, emsg::kGeneralFailure},
    {fr::kLegacyResult301, emsg::kGeneralFailure},
    {fr::kCallerResult74, emsg::kWriteFailed},
    {fr::kLegacyResult411, emsg::kWriteFailed},
    {fr::kCallerResult79, emsg::kCallerResult79},
    {fr::kLegacyResult412, emsg::kLegacyResult412},
    {fr::kLegacyResult413, emsg::kLegacyResult413},
    {fr::kLegacyResult414, emsg::kLegacyResult414},
};

// The lock problems of the kept open state's high byte, in the status words they give.
constexpr std::pair<uint16_t, uint32_t> kLockProblemStatus[] = {
    {0x0100, 1},  // in use elsewhere
    {0x0200, 3},  // read-only folder
    {0x0400, 2},  // read-only file
    {0x0800, 4},  // write-protected disk
    {0x1000, 5},  // class not lockable
};

// The lock words end at 5, so adding 10 gives 10 to 15 and the lock word can still be told apart;
// bit 0x8000 lies above both.
constexpr uint32_t kOneShotAdd = 10;
constexpr uint32_t kOneShotBit = 0x8000;

}  // namespace

uint16_t MapLibraryResult(plat::HRESULT libraryResult) {
    if (plat::Succeeded(libraryResult)) return fr::kOk;
    for (const auto& [error, code] : kLibraryErrors) {
        if (static_cast<uint32_t>(libraryResult) == error) return code;
    }
    return fr::kGeneralFailure;
}

uint16_t MapTransferReaderResult(int32_t readerResult) {
    for (const auto& [reader, code] : kTransferReaderResults) {
        if (reader == readerResult) return code;
    }
    return fr::kUnhandledClass;
}

// With keptOpenState 0x0401 and both flags set, the high byte 0x0400 gives 2, the add makes 12 and
// the bit makes 0x800C. A second call gives 2, as the flags are then cleared.
uint32_t LoadStatusWord(FileMessageState& state) {
    uint32_t status = 0;
    if ((state.loadFlags & kFileModeMask) == 0 && (state.saveFlags & kFileModeMask) == 0) {
        const uint16_t problems = state.keptOpenState & 0xFF00;
        for (const auto& [bit, word] : kLockProblemStatus) {
            // The whole high byte must equal one bit: 0x0300, two problems at once, matches no row
            // and leaves 0.
            if (problems == bit) status = word;
        }
    }
    if (state.oneShot != nullptr) {
        if (state.oneShot->addTen) {
            status += kOneShotAdd;
            state.oneShot->addTen = false;
        }
        if (state.oneShot->setHighBit) {
            status |= kOneShotBit;
            state.oneShot->setHighBit = false;
        }
    }
    return status;
}

uint32_t MessageCodeOf(uint16_t fileResult, FileMessageState& state) {
    if (fileResult == fr::kOk) return LoadStatusWord(state);
    if (fileResult == fr::kControlError) {
        return state.errorDetail != 0 ? state.errorDetail : emsg::kUnnamedFileResult;
    }
    // A result without a row, such as kInUse or kFileNotFound, falls through to
    // kUnnamedFileResult.
    for (const auto& [result, message] : kFileResultMessages) {
        if (result == fileResult) return message;
    }
    return emsg::kUnnamedFileResult;
}

uint32_t GetMessageCode(uint16_t fileResult, FileMessageState& state) {
    // Must run before the success test: for kOk this call clears the one-shot flags, which would
    // otherwise show up in a later load status word.
    const uint32_t message = MessageCodeOf(fileResult, state);
    if (fileResult == fr::kOk) return 0;
    return message == emsg::kUnnamedFileResult ? emsg::kWriteFailed : message;
}

}  // namespace vlk
