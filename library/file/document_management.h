#pragma once
// Document file checks: the library's one shared document-information object ("VL.Document.1")
// and document utility object ("VL.DocumentUtility.1"), both made through the host's
// "MacroEngine" on first use and kept for the life of the library; the check of a file before
// it is loaded, saved over or inserted (FilerManageVldocument), which turns the state that the
// object's `Open` reports into a result code and a numbered message; and the named procedures
// GETVLDOCUMENT, GETVLDOCUTILITY, VLDOCMANAGEMENT, FILERMANAGEVLDOCUMENT, ISKELTOFILE and ISKELTOCANLOADFILE.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// The shared objects, with a reference for the caller. A host without "MacroEngine", or one
// whose CreateObject gives no object, raises the runtime's member-not-found error.
plat::ComPtr<kelto::CDispatchPart> GetVldocumentObject();
plat::ComPtr<kelto::CDispatchPart> GetDocumentUtility();
// A new object of that ProgID made by the host's "MacroEngine"; a host without it, or no
// object made, raises the runtime's member-not-found error.
plat::ComPtr<kelto::CDispatchPart> CreateThroughMacroEngine(const char16_t* progId);
// Drops the shared objects (the library object's end).
void ReleaseSharedFileObjects();

// Check modes.
namespace check_mode {
inline constexpr int32_t kBeforeSave = 2;
inline constexpr int32_t kBeforeLoad = 3;
inline constexpr int32_t kSilentOffset = 1000;
}  // namespace check_mode

// Checks the file `path` with the file object `file` for the purpose `mode`. `nameOutput`
// receives a name found by trying the extensions of `nameRecord` ({1: folder, 2: file name,
// 3: extensions}; an empty value for none). `messageOutput`, when given, receives the code of the
// message instead of it being shown. Answers the result code.
int32_t FilerManageVldocument(kelto::CDispatchPart& file, std::u16string_view path, int32_t mode,
                              std::u16string& nameOutput, const kelto::CMacroValue& nameRecord,
                              int32_t* messageOutput, bool fromNetwork);

// Whether the file (a file object or a path) is a native document of a version from `lowest`
// to `version` (-1 for 8), or exactly `version` with `exact`.
bool IsKeltoFile(const kelto::CMacroValue& value, int32_t version, bool exact, int32_t lowest);

// Whether the file (a file object or a path opened with the shared object) can be loaded at
// that level (1 to 5).
bool IsKeltoCanLoadFile(const kelto::CMacroValue& value, int32_t level);

// Whether the file at `path`, opened with the shared file object, was converted from HTML.
bool IsHtmlOriginalFile(std::u16string_view path);

void GetVlDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetVlDocUtilityProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// VLDOCMANAGEMENT(path, operation, extension list?, network?): the check of operations 1 to 4
// (above 1000: silent) with the shared object; a name found by extension is written back into
// the path argument when it is passed by reference.
void VlDocManagementProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERMANAGEVLDOCUMENT(object, path, mode, name record?, network?): the result code, or
// {1: name found, 2: result} when a name was found by extension.
void FilerManageVlDocumentProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISKELTOFILE(value, version?, exact?, lowest?).
void IsKeltoFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISKELTOCANLOADFILE(value, level?).
void IsKeltoCanLoadFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
