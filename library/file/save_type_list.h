#pragma once
// The save types the save dialog offers, built once per process from the document utility's
// style list "KeltoV8.0Save", and the rules that tie them to file-name extensions.

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct SaveTypeEntry {
    int32_t code = 0;
    std::u16string displayName;
    std::u16string suffix;  // the recommended extension without its period; may be empty
    std::u16string typeName;
};
using SaveTypeList = std::vector<SaveTypeEntry>;

// What the document utility answers for one display name of its style list.
struct SaveStyle {
    std::u16string displayName;
    std::u16string typeName;
    std::u16string suffix;
};
// The list of the styles, in order: the link formats and the footnote format are left out, and
// so is a style whose type name has no type code.
SaveTypeList MakeSaveTypeList(const std::vector<SaveStyle>& styles);

// The process's list, built from the document utility on first use (its errors pass on, and the
// next use tries again).
const SaveTypeList& SaveTypes();

// 1 when some entry has the code, else 0.
int32_t IsSaveType(const SaveTypeList& list, int32_t code);
// The code of the first entry whose suffix is the name's extension (ignoring the letter case);
// -2 for an empty name, -1 for an empty extension or one no entry has.
int32_t SaveTypeByExtension(const SaveTypeList& list, const std::u16string& name);
// The name with the extension of the type: text-like types get "txt" (a name ending in a
// period, or with an extension of no save type, stays), other save types their suffix, in
// upper case for a name all in capitals; a name that already has it, a folder's name and the
// empty name stay.
std::u16string ReformBySaveType(const SaveTypeList& list, const std::u16string& name, int32_t code, bool isFolder);

// The text code set a load uses when the caller names none: the document utility's first load
// code name.
std::u16string GetDefaultLoadCodeName();

// FILERGETSAVETYPEINFO(): a copy of the list, entries {code, display name, suffix, type name}.
void FilerGetSaveTypeInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERISCORRESPONDTOSAVETYPE(type name or code): IsSaveType; false for an unknown name.
void FilerIsCorrespondToSaveType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERREFORMBYSAVETYPE(name, type name or code): ReformBySaveType.
void FilerReformBySaveType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETEXTTYPE(name?, mode?): -2 without a name; mode 1 the save type of the name's
// extension, mode 2 that type's name; any other mode the empty value.
void FilerGetExtType(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
