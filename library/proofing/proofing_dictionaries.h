#pragma once
// The dictionary files and flags of the proofreading engine and the spell-check control, kept
// in "\Common\Pelmo\COptionDic2", "\Common\SpellCheck\EDicUT\DicSelect" and
// "\Common\Pelmo\Flags", each rebuilt by its repair procedure when it cannot be read. The files
// lie in the dictionary folder (the setup folder "VLDIC", else the application's path).

#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The dictionary folder + the file name.
std::u16string ProofingDictionaryPath(std::u16string_view file);

// GETPELMODIC(), GETPELMOUSERDIC() -> the default system and user dictionary paths.
void GetPelmoDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetPelmoUserDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETPELMODIC(path), SETPELMOUSERDIC(path) -> 0 stored, -1 no such file (or a path longer
// than a stored text may be) and nothing changed.
void SetPelmoDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPelmoUserDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RepairPelmoDicRegKey(key): the two default dictionary paths.
void RepairPelmoDicRegKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GETSPELLCHECKDIC() -> the dictionary selection (also kept as the base of the next setting).
// SETSPELLCHECKDIC(array) -> 0: the elements merged over what was last read or set, written.
void GetSpellCheckDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetSpellCheckDicProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RepairSpellCheckDicRegKey(key): the eleven elements of a fresh selection.
void RepairSpellCheckDicRegKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// SETPELMOCONFIRM(value): the confirmation value, kept and written; RepairPelmoFlagsRegKey(key):
// "Confirm" 1.
void SetPelmoConfirmProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepairPelmoFlagsRegKeyProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// PELMOFILESELECTFOLDERGET(path, folder, fallback) -> the folder a file selection starts in:
// the path's folder when it exists (else the current folder); without a path the folder when it
// exists (else the fallback, untested); without both the fallback when it exists (else the
// current folder).
void PelmoFileSelectFolderGetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The selection kept back to that of a library just loaded (tests).
void ResetSpellCheckDictionaryCache();

}  // namespace klib
