#pragma once
// The thesaurus dictionaries, shared by the maker's products under "\Common\Thesaurus": entries
// "REGDIC1" ... "REGDIC10" name dictionary files, "USEDIC" names the entry in use and
// "REGDICCOUNT" counts the entries. Kept for the run like the search rules.

#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr std::u16string_view kThesaurusKey = u"\\Common\\Thesaurus";

// The file of the dictionary in use: the entry that "USEDIC" names; empty when either is missing.
std::u16string ThesaurusDictionaryInUse();

// GETTHESAURUSREG(): the settings. SETTHESAURUSREG(settings): merged into the settings last read.
// REPAIRTHESAURUSREGKEY(path): the key of the path holds exactly the defaults (the first entry
// the dictionary folder's "Qdsame3.dsi", the nine others empty). GETTHESAURUSUSEDIC() -> string.
void GetThesaurusReg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetThesaurusReg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepairThesaurusRegKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetThesaurusUseDic(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
