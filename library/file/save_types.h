#pragma once
// The vocabulary of file types: each type has a code and a name, the name under which the
// document control reports it in its Type and takes it as a save type. The names a file may be
// loaded as (the load types) form a second, smaller table. Also the rules on file names that
// do not need the list of save types: trailing periods and spaces, the names the older native
// formats accept, and the names of backup files.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Type codes the file commands test for.
namespace type_code {
inline constexpr int32_t kText = 10;
inline constexpr int32_t kHtml = 16;
}  // namespace type_code

// The code of the first type of that name (exact comparison), -1 for none.
int32_t TypeCodeFromName(std::u16string_view name);
// The name of the first type with that code ("MSWordRTF" for 20, which has three names); empty
// for a code without a type.
std::u16string_view TypeNameFromCode(int32_t code);
// The load types: "Auto" 0, "Text" 10, "KeltoLink1" 11, "KeltoLink2" 12. The code of a name
// (case-sensitive), -1 for none.
int32_t LoadTypeFromName(std::u16string_view name);

// The native documents and templates of every version.
bool IsNativeType(int32_t code);
// The types whose files are named like text files: 10 to 13 and 16.
bool IsTextLikeType(int32_t code);

// The extension of a path: what follows its last period (folder separators do not stop the
// search); "." when the period is the last character; empty without a period.
std::u16string FileExtension(std::u16string_view path);
// A backup file: its extension starts with "$" or is "bak" in any letter case.
bool IsBackupFileName(std::u16string_view path);

// Cuts the trailing periods (unless the type code is 10 to 13), then the trailing half- and
// full-width spaces of `name`; true when anything was cut.
bool CutLastPeriodAndSpace(std::u16string& name, int32_t code);
// How a name suits the native formats before version 6: 0 it does, -4 it holds a space, a
// full-width space or one of + , ; = [ ], -5 it is no eight-plus-three name.
int32_t CheckBeforeVersion6(std::u16string_view name);

// KELTO_CONVERTMACRONAMETOTYPE(name): TypeCodeFromName.
void ConvertMacroNameToType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_CONVERTTYPETOMACRONAME(code): TypeNameFromCode.
void ConvertTypeToMacroName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERCUTLASTPERIODANDSPACE(name by reference, type name or code): CutLastPeriodAndSpace, the
// cut name written back into argument 1.
void FilerCutLastPeriodAndSpace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERCHECKBEFOREVER6(name): CheckBeforeVersion6.
void FilerCheckBeforeVersion6(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETEXT(path): FileExtension.
void FilerGetExtension(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
