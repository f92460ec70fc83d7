#pragma once
// The toolbox file: a project "TOOLBOX" of the host's macro engine made by this program (its
// caption's "CRT"), version 8.2 revision 3, one element per toolbar. Its start-up: opened (made
// from the system project when missing), checked, and its toolbars added to the host's
// ToolBars; and the named procedures that name, make and test toolbox files.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Message codes of the toolbox start.
namespace toolbox_code {
inline constexpr int32_t kWrongVersion = 0x10321A2;
inline constexpr int32_t kUnusable = 0x10321A4;
inline constexpr int32_t kUpdateFailed = 0x10321A5;
}  // namespace toolbox_code

// 0 when the open project is a current toolbox file. Revision 2 is raised to 3 first. A file of
// 8.0 or 8.1 is brought up to 8.2 when updates are allowed, else taken as it is.
int32_t ValidateToolBoxFile(kelto::CMacroValue& project, bool allowUpdate);
// A new element of that name in a toolbox file's elements, made to hold a stored toolbar.
plat::ComPtr<kelto::CDispatchPart> AddStoredToolbarElement(kelto::CDispatchPart& elements, std::u16string_view name);
// A new toolbox file of that name with the system project's toolbars: 0, or 1 when it failed.
int32_t CreateToolBoxFile(std::u16string_view fileName);
// -1 when the file cannot be opened, else ValidateToolBoxFile's code without update.
int32_t IsToolBoxFile(std::u16string_view fileName);
// Opens the user's toolbox file (made when missing), checks it and builds the toolbars: 0 or a
// message code. Not-implemented errors pass on to the caller.
int32_t ToolBoxInitialize();

// Named procedures: TOOLBOXINITIALIZE() -> long, TBX_CREATETBXFILE(file) -> long,
// TBX_ISTBXFILE(file) -> long, GETTOOLBOXFILENAME() and GETMENUFILENAME() -> string.
void ToolBoxInitializeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CreateToolBoxFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsToolBoxFileProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetMenuFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetToolBoxFileNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
