#pragma once
// The proofreading style procedures of the host's proofreading dialogs: the current style, the
// list of up to seven styles, each style's check items, deletion, and a snapshot to take back
// the changes made while a dialog was open. They keep the style cache up to date; the setters
// work on what the getters loaded (and load it themselves when nothing is loaded yet).
//
// Refusals: -1 a name already listed (adding) or not listed (setting); -2 no free slot (adding)
// or not listed (deleting); -3 fewer than two styles listed (deleting); -4 a name that cannot
// name a registry key (adding: a backslash, the list key's name, more than 255 units).

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kPelmoStyleNameRefused = -4;

// The procedures' bodies, for the library's own calls.
std::u16string CurrentPelmoStyle();
void ReadPelmoStyleList(kelto::CMacroValue& list);
void ReadPelmoStyleData(std::u16string_view name, kelto::CMacroValue& items);
int32_t StorePelmoStyleData(std::u16string_view name, const kelto::CMacroValue& items);

// GETPELMOSTYLE() -> string; SETPELMOSTYLE(name) -> 0 or -1.
void GetPelmoStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPelmoStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPELMOSTYLES() -> the list; SETPELMOSTYLES(name), ADDPELMOSTYLES(name) -> 0, -1, -2 or -4.
// A style added by ADDPELMOSTYLES starts with all-zero check items.
void GetPelmoStylesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPelmoStylesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AddPelmoStylesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPELMOSTYLEDATA(name) -> its check items as stored (missing ones are completed in the
// registry for the next read), empty for a name not listed.
// SETPELMOSTYLEDATA(name, items) -> 0 or -1; the items are merged over those last read or stored.
void GetPelmoStyleDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPelmoStyleDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// PELMOSTYLESDEL(name) -> 0, -2 or -3: the later styles move up and both keys of the style go.
void PelmoStylesDelProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// PELMOSTYLEKEEP(), PELMOSTYLEUNDO(): take the snapshot; restore it (nothing before a snapshot).
void PelmoStyleKeepProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PelmoStyleUndoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
