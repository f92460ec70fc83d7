#pragma once
// Documents of versions 3 and 4, which the engine does not read itself: the legacy reader
// library ("Qrv34.dll", platform/modules/converters/legacy_reader_library.h) turns an old
// document into a version-6 document in a private temporary folder, which the handler then loads
// through its storage channel; a version-4 save writes a version-6 intermediate there first,
// which the library turns into the target. Version-3 documents have two companion files beside
// them ("atr" and "ctl"); the "ctl" file holds the document's password, scrambled.
//
// Every temporary lives in a folder made for the one conversion (mode 0700, under the process's
// private temporary folder) and goes with it on every path. Results are file result codes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "control/fileio/file_results.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

class CDocConverterBase;
class CFormatHandler;
class LegacyTemporaryFolder;
class SecretText;
struct CLoadSaveOptions;

// The kinds of legacy document, as the handlers and the index-file handler pass them.
namespace legacy_kind {
inline constexpr int32_t kVersion3 = 1;
inline constexpr int32_t kVersion4 = 2;
}  // namespace legacy_kind

// What a legacy conversion works with: the handler whose LoadFromStorage takes the version-6
// intermediate (with code 4), the converter whose current storage, library and document the
// conversion uses (null for the auxiliary file code: then only a path load of a version-3
// document can run), and the caller's options.
struct LegacyContext {
    CFormatHandler& handler;
    CDocConverterBase* converter = nullptr;
    CLoadSaveOptions* options = nullptr;
};

// Loads the version-3 (kind 1) or version-4 (kind 2) document at path. The path is checked
// first: one that is empty, does not fit code page 932 (3) or takes 65 bytes or more in it (303)
// is refused before any temporary is made or the library is loaded. A version-4 document, a file
// copied in from slow media (load flag 0x400) and a load without a path read a private copy of
// the converter's current storage instead. Other kinds give 5; no library 38; the reader's
// answers: -10 gives 38, -8 11 (wrong password), -2 51, any other but 0 gives 301; the load of the
// intermediate: 53 (it cannot be opened), 55 (not a version-6 document), or the handler's result.
[[nodiscard]] uint16_t LegacyLoad(const LegacyContext& context, std::u16string_view path,
                                  std::u16string_view password, int32_t kind, uint32_t loadFlags);

// Saves the document as version 4 into the converter's current storage (the target): 413 for a
// document without content (the library is not loaded); the version-6 intermediate (26 when it
// cannot be made, or the control's result); no library 414; the library's answers: -11 gives
// 413, -10 412, -2 51, any other but 0 411. Answer 0 commits the target (with the backup
// extension when backups are on, and copied back to slow media with the meter when the target
// needs it).
[[nodiscard]] uint16_t LegacySaveV4(const LegacyContext& context, uint32_t saveFlags);

// The password of the converter's load under way (none without a converter or a load).
std::u16string_view LoadPasswordOf(const CDocConverterBase* converter);

// The helpers that the external converters share.
// Opens the version-6 document at path and hands its storage to load: 53 when it cannot be
// opened, 55 when it is not a version-6 document, else load's result.
[[nodiscard]] uint16_t LoadVersion6File(plat::ConversionLibrary& library, std::u16string_view path,
                                        const std::function<uint16_t(plat::IStorage*)>& load);
// Writes the converter's document as version 6 into a new file at path (the options' busy word
// 1 meanwhile): 26 when the file cannot be made, else the control's result or the commit's.
[[nodiscard]] uint16_t SaveVersion6File(CDocConverterBase& converter, std::u16string_view path, uint32_t saveFlags,
                                        CLoadSaveOptions* options);
// A private copy of the file of the converter's current storage in folder under name: 5 without
// a converter, 26 when the file has no path or cannot be copied.
[[nodiscard]] uint16_t CopyCurrentFile(CDocConverterBase* converter, const LegacyTemporaryFolder& folder,
                                       std::u16string_view name, std::u16string& copyPath);

}  // namespace vlk
