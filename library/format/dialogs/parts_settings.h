#pragma once
// The parts window's settings, kept in the registry key "\Common\VLParts" with its subkeys
// ("\File", "\File\History", "\Filer"), read and written whole through the host's "Registry"
// (library/startup/nested_settings_keys.h), and the window's two shortcut menus, added to the
// host's MenuBars when first asked for.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// GETREGISTRYPARTS(name, number): the key's whole array; both arguments are not used.
void GetRegistryPartsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETREGISTRYPARTS(name, value): with a name, that one value written as text; with an empty name
// and an array, the array written as the key's whole content (subkeys as its "\name"
// elements); anything else writes nothing.
void SetRegistryPartsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// INITPARTSPROPERTY(): the settings; when they cannot be read even after the repair, the
// defaults are written as the key's content and read back. A key that reads but lacks values is
// answered as it is.
void InitPartsPropertyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETPARTSPOPUPMBAROBJECT(name): MenuBars(name) with a reference of its own; "PopupPartsFView"
// and "PopupPartsMenu" are first added with their items when the host has no menubar of the name.
void GetPartsPopupMenubarProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
