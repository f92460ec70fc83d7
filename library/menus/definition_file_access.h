#pragma once
// The menu and toolbox definition files, projects of the host's macro engine opened through its
// "Projects" object: opening with retries while another program holds the file, the negative
// codes of the runtime's project errors, elements by name, and the full-width names under which
// half-width menubar names are stored.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace klib {

// Open modes that the library passes to the host.
namespace definition_open_mode {
inline constexpr int32_t kWritable = 0;
inline constexpr int32_t kMenuReadOnly = 1;
inline constexpr int32_t kToolboxReadOnly = 5;
}  // namespace definition_open_mode

// The runtime's error classes of project errors.
namespace project_error_class {
inline constexpr uint32_t kElement = 118;
inline constexpr uint32_t kFile = 120;
inline constexpr uint32_t kAccess = 121;
inline constexpr uint32_t kBusy = 122;
inline constexpr uint32_t kMemory = 123;
inline constexpr uint32_t kFormat = 125;
}  // namespace project_error_class

// The negative code of a project error of that class and number (definition_file_codes.h).
int MapProjectErrorCode(uint32_t errorClass, int32_t number);
// The code of a caught runtime error: its class and number when a server described it, else -99.
int MapProjectError(const kelto::CMacroException& error);
// Inside a handler of a caught runtime error: the not-implemented error is passed on, any other
// is cleared and its code (MapProjectError) given.
int CaughtProjectError(const kelto::CMacroException& error);

// Closes the project the value holds, if any, and empties the value; errors of the close are
// dropped.
void CloseLeftProject(kelto::CMacroValue& result);

// Opens the file through Projects.Open(file, mode) into `result` and gives 0. Modes 0 and 3 on a
// file that cannot be written give -32 without opening. While the host reports the file busy it
// is tried again after a wait, four attempts in all, then -31. Any other failure closes what the
// result holds and gives the error's code; the result is emptied on every failure. Without a
// "Projects" object nothing can open a definition file: the runtime's not-implemented error.
int OpenToolBoxFile(std::u16string_view fileName, int32_t mode, kelto::CMacroValue& result);

// Makes the open project's ReadOnly equal to readOnly: when it differs, the project is closed
// and its FileName opened again (writable with mode 0; read-only with mode 1 for a menu file,
// type 1, and 5 for a toolbox file). When the writable opening gives -32 (write-protected on
// disk), the file is opened again read-only and -32 given (or that opening's failure). The
// project value holds the new project. Nothing to do: 0.
int ReopenDefinitionFile(kelto::CMacroValue& project, int32_t type, bool readOnly);

// The stored image of an element: source 0 from the system project (Projects.SystemCurrent),
// source 1 from the user's definition file, opened read-only when `project` holds none (kind 1
// the menu file, another kind the toolbox file, named by the profile's "\General\File") and
// handed back in it; any other source gives 0 and no image. A missing or unreadable element
// gives -13 (with source 1 the project is closed and emptied first).
int GetStoredImage(kelto::CMacroValue& image, std::u16string_view name, int32_t kind, int32_t source,
                   kelto::CMacroValue& project);
// The system project's Elements into `elements` (empty when the host has none).
void GetSystemElements(kelto::CMacroValue& elements);

// Stamps the file's Revision (2 for a menu file, type 1; 3 for another type) and saves it,
// writable for the while, then restores its read-only state. A failing Save gives its code at
// once and leaves the file writable.
int SetToolBoxRevision(kelto::CMacroValue& project, int32_t type);

// Walks the collection from Count down to 1 and hands back the first element whose Name equals
// the name exactly: 1. None: the element is emptied, 0.
int FindElementByName(kelto::CDispatchPart& collection, std::u16string_view name, kelto::CMacroValue& element);
// Removes a found element: mode 1 by the element's Delete, another mode by the collection's
// Remove(name); 1. Not found: 0.
int DeleteElementByName(kelto::CDispatchPart& collection, std::u16string_view name, int32_t mode);

// The full-width form of a half-width menubar name: only the characters before the first "("
// are kept; half-width katakana become full width, a voiced or semi-voiced pair one character;
// other characters are copied.
std::u16string HanToZen(std::u16string_view name);

// Named procedures: OPENTOOLBOXFILE(file name) opens read-only for the toolbox,
// OPENTOOLBOXFILE2(file name, mode) with the given mode; the project, or empty on failure.
// HANTOZEN(text) gives HanToZen's result.
void OpenToolBoxFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OpenToolBoxFile2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void HanToZenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
