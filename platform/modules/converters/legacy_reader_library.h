#pragma once
// The legacy reader library "Qrv34.dll": the reader of documents of versions 3 and 4, an outside
// product that the system does not contain. This stand-in reads no old format. What it answers
// is set by the process's script (SetLegacyReaderScript), so that a caller's handling of every
// answer can be tried; without a script it answers -2 (it cannot read the file) to both entries,
// so nothing ever succeeds with nothing done. It records each call (LegacyReaderCalls).
//
// Entries, bound by ordinal ("#" and the ordinal in decimal); 8-bit texts are NUL-terminated
// code page 932, results 16-bit values sign-extended:
//   #10 (kind, path, password, folder)  convert an old document to version 6. kind: 0 version 3,
//        1 version 4; path: the old document; password: a 256-byte field holding a text (empty:
//        none); folder: a folder path ending in '/' or '\'. The script's load answer; when it is
//        0, the script's version-6 bytes are written into the folder as the path's file name with
//        the extension "QBW" (-2 when that file cannot be written). A script with a password
//        answers -8 (wrong password) to any other. A null argument, a kind other than 0 and 1 or
//        a text without its NUL within its bound answers -2.
//   #11 (path, target)  convert the version-6 document at path into the caller's target storage
//        handle, which the stand-in does not touch: the script's save answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kLegacyReaderLibraryName = "Qrv34.dll";
inline constexpr std::string_view kLegacyToVersion6Entry = "#10";
inline constexpr std::string_view kVersion6ToVersion4Entry = "#11";
// Bytes of the password field of #10.
inline constexpr size_t kLegacyPasswordBufferSize = 256;
// The longest path text the entries read (without its NUL).
inline constexpr size_t kLegacyMaxPathBytes = 2048;

// The answers of the reader.
namespace legacy_answer {
inline constexpr int16_t kDone = 0;
inline constexpr int16_t kCannotRead = -2;
inline constexpr int16_t kWrongPassword = -8;
inline constexpr int16_t kNoResources = -10;
inline constexpr int16_t kNoContent = -11;
}  // namespace legacy_answer

struct LegacyReaderScript {
    int16_t loadAnswer = legacy_answer::kCannotRead;
    // What a load answering 0 leaves in the folder.
    std::vector<uint8_t> version6Bytes;
    // Empty: any password is taken.
    std::string password;
    int16_t saveAnswer = legacy_answer::kCannotRead;
};

struct LegacyReaderCalls {
    uint32_t loads = 0;
    uint32_t saves = 0;
    int32_t lastKind = -1;
    std::string lastPath;    // code page 932, as passed
    std::string lastFolder;  // the same
};

// Registers the module unless one of that name is there already (an earlier registration or a
// test's own); true when the name can be loaded afterwards.
[[nodiscard]] bool EnsureLegacyReaderLibraryRegistered(ModuleTable& table);

// Replaces the script; the calls recorded so far are cleared. A default script restores the
// answers without one.
void SetLegacyReaderScript(LegacyReaderScript script);
LegacyReaderCalls GetLegacyReaderCalls();

}  // namespace plat
