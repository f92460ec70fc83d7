#pragma once
// The 16-bit file result codes that the document file object, its converter and the format
// handlers answer, the maps into them (conversion-library results, transfer-reader results) and
// the map out of them into the message codes that the control reports to its host.

#include <cstdint>

#include "platform/com/hresult.h"

namespace vlk {

namespace file_result {
inline constexpr uint16_t kOk = 0;
inline constexpr uint16_t kNothingToDo = 1;           // no converter, no control, or nothing to do
inline constexpr uint16_t kAlreadyOpen = 2;           // the file object is already open
inline constexpr uint16_t kNoMemory = 3;              // a block, object or buffer cannot be made
inline constexpr uint16_t kNotSupported = 4;          // no channel, no handler operation
inline constexpr uint16_t kGeneralFailure = 5;        // also a library error without a code of its own
inline constexpr uint16_t kNoKeptStorage = 6;         // a write back without a kept storage
inline constexpr uint16_t kUnhandledClass = 8;        // a file class the converter does not handle
inline constexpr uint16_t kFileNotFound = 9;
inline constexpr uint16_t kTransferReaderResult11 = 10;  // the transfer reader answered -11
inline constexpr uint16_t kWrongPassword = 11;
inline constexpr uint16_t kNoFileName = 14;
inline constexpr uint16_t kTransferReaderResult1 = 15;   // the transfer reader answered -1
inline constexpr uint16_t kClassLibraryException = 16;
inline constexpr uint16_t kDocumentInfoFailed = 17;   // the document-information object cannot be made
inline constexpr uint16_t kReadOnlyFile = 18;
inline constexpr uint16_t kInUse = 19;                // the file is in use elsewhere
inline constexpr uint16_t kReadOnlyFolder = 21;
inline constexpr uint16_t kForcedEditRefused = 22;    // in use, write-protected or not lockable
inline constexpr uint16_t kNoCapacity = 24;           // not enough free capacity on the target
inline constexpr uint16_t kNewFileFailed = 26;        // a new or temporary file or storage
inline constexpr uint16_t kLoadCheckFailed = 28;      // the automation layer's check before a load
inline constexpr uint16_t kSaveCheckFailed = 29;      // the automation layer's check before a save
inline constexpr uint16_t kWriteProtected = 31;       // write-protected disk
inline constexpr uint16_t kControlError = 33;         // the control's own load or save failed
inline constexpr uint16_t kCompanionFileProblem34 = 34;  // version-3 companion files
inline constexpr uint16_t kCompanionFileProblem35 = 35;
inline constexpr uint16_t kCompanionFileAbsent = 36;
inline constexpr uint16_t kCancelled = 37;            // by the user or the host
inline constexpr uint16_t kLibraryRefused = 38;       // library errors 0x800F0012/13; the HTML reader
inline constexpr uint16_t kCallerResult39 = 39;       // callers outside the file code
inline constexpr uint16_t kTextLoadMode = 41;         // a text file cannot be loaded in mode 3
inline constexpr uint16_t kLibraryError42 = 42;       // library error 0x800F0000
inline constexpr uint16_t kCopyFailed43 = 43;         // the copy with the progress meter failed
inline constexpr uint16_t kCopyFailed44 = 44;
inline constexpr uint16_t kCopyFailed45 = 45;
inline constexpr uint16_t kCopyFailed46 = 46;
inline constexpr uint16_t kFileRefused = 51;          // the native loader or the legacy reader
inline constexpr uint16_t kUnsupportedVersion = 53;   // of a native file
inline constexpr uint16_t kUnsupportedFormat = 55;    // of a native file
inline constexpr uint16_t kCallerResult56 = 56;
inline constexpr uint16_t kCallerResult74 = 74;
inline constexpr uint16_t kCallerResult79 = 79;
inline constexpr uint16_t kNoConverterInterface = 80;  // an external converter without the interfaces
inline constexpr uint16_t kLegacyResult301 = 301;     // legacy converter results
inline constexpr uint16_t kLegacyResult302 = 302;
inline constexpr uint16_t kLegacyResult303 = 303;
inline constexpr uint16_t kLegacyResult411 = 411;
inline constexpr uint16_t kLegacyResult412 = 412;
inline constexpr uint16_t kLegacyResult413 = 413;
inline constexpr uint16_t kLegacyResult414 = 414;
}  // namespace file_result

// The message code a cancel reports: the host knows it as "cancelled", not as a failure text.
inline constexpr uint32_t kCancelledMessage = 20;

// File result of a conversion-library result: 0 for any non-negative result, the lock, capacity,
// memory and password codes for the library's errors, 5 for any other negative result.
[[nodiscard]] uint16_t MapLibraryResult(plat::HRESULT libraryResult);

// File result of an internal result of the editing engine's transfer reader.
[[nodiscard]] uint16_t MapTransferReaderResult(int32_t readerResult);

// Load flag and save flag bits that the load status word reads.
inline constexpr uint32_t kFileModeMask = 0xF;

// The automation document object's two one-shot flags that a load sets; the load status word
// reports each once and clears it.
struct LoadOneShotFlags {
    bool addTen = false;       // the status word gets 10 added
    bool setHighBit = false;   // the status word gets bit 0x8000
};

// What the file object knows when it turns a file result into a message code.
struct FileMessageState {
    uint32_t errorDetail = 0;    // the control's own message code after file result 33
    uint32_t loadFlags = 0;      // of the last load
    uint32_t saveFlags = 0;      // of the last save
    uint16_t keptOpenState = 0;  // high byte: the lock problems met by the last load
    LoadOneShotFlags* oneShot = nullptr;  // the document object's flags; none: nothing is added
};

// The message code for result 0: 0 after an insertion, a formats-only load or a range save;
// else 1 in use, 2 read-only file, 3 read-only folder, 4 write-protected disk, 5 class not
// lockable, 0 none (or a combination); then plus 10 and bit 0x8000 for the one-shot flags,
// which are cleared.
uint32_t LoadStatusWord(FileMessageState& state);

// The file object's message code of a file result (0 gives the load status word). Result 33
// gives the error detail; without one (0) it gives 0x01010001 like a result without a message,
// so that a failed control load or save never reads as success.
uint32_t MessageCodeOf(uint16_t fileResult, FileMessageState& state);

// The message code an automation save reports: MessageCodeOf, with 0 for success (the status
// word is worked out, clearing the one-shot flags, but not reported after a save) and the write
// failure 0x01010867 for a result without a message of its own. Every other result keeps its
// message, a cancel its 20 included: a cancelled save is not reported as a success.
uint32_t GetMessageCode(uint16_t fileResult, FileMessageState& state);

}  // namespace vlk
