#pragma once
// Bringing a definition file of an older version 8 release up to the current version: the
// menubars that the reference (the system project) defines and the file lacks are copied in, the
// merge table's changes for the versions in between are applied, a file older than 8.2 is
// converted to the 8.2 layout, and the new version is stamped and saved.

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"

namespace klib {

namespace definition_file_type {
inline constexpr int32_t kMenu = 1;
inline constexpr int32_t kToolbox = 2;
}  // namespace definition_file_type

// Updates the open file in `project` (type 1 a menu file) from oldVersion to newVersion, both
// (major << 16) | minor. `reference` is the system project's caption, `fileCaption` the file's
// (updated in place). 0, or a negative code: the file then keeps its old version numbers and is
// left writable for the caller to close. Type 2, a toolbox file, is brought up to date by
// UpdateToolboxFile (toolbox_file_update.h).
int32_t UpdateDefinitionFile(kelto::CMacroValue& project, int32_t type, const kelto::CMacroValue& reference,
                             kelto::CMacroValue& fileCaption, uint32_t newVersion, uint32_t oldVersion);

// The key of the first entry of a "MenuBars" or "ToolBars" list whose "Name" equals the name.
std::optional<kelto::MacroArray::Key> FindEntryByName(const kelto::CMacroValue& list, std::u16string_view name);
// The caption's list of that name ("MenuBars" or "ToolBars"), made an array (and the caption
// too) when it is not one.
kelto::CMacroValue& CaptionList(kelto::CMacroValue& caption, const char16_t* name);
// Writes the caption (made an array when it is not one) into the file's Caption.
void StoreCaption(kelto::CDispatchPart& file, kelto::CMacroValue& caption);

// Copies the system project's stored menubar of that name into the file as a new element: 0, -13
// when the system project has no such element, or a project error's code when it cannot be
// written.
int32_t AddStoredMenubar(kelto::CDispatchPart& project, std::u16string_view name);

// Applies the merge table's menu records of the versions above oldVersion up to newVersion to
// the menubars they name (loaded from the file and written back into it) and drops the file's
// grayout cache so that it is built again: 0, the merge table's code, or the code of a menubar
// that could not be read or written.
int32_t MergeMenuFile(kelto::CMacroValue& project, kelto::CMacroValue& fileCaption, uint32_t newVersion,
                      uint32_t oldVersion);

}  // namespace klib
