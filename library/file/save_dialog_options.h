#pragma once
// What the save road hands the host's file dialogs: the file dialog's type (FILERSETDIALOGTYPE,
// FILERGETDIALOGTYPE; "別名で保存", "強制VER7保存" ...), the one set of initial values for the
// next save dialog (FILERSETSAVEDIALOGOPTION, FILERRESETSAVEDIALOGOPTION) and a file name in the
// form messages quote it (GETDISPNAMEBYUSEDMSG).

#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void SetFileDialogType(std::u16string_view type);
std::u16string FileDialogType();

// The save-dialog option record held (empty when none is): ten items in argument order. Setting
// one replaces the record held before.
const kelto::CMacroValue& SaveDialogOption();
void SetSaveDialogOption(const kelto::CMacroValue& record);
void ResetSaveDialogOption();

// The name as messages quote it: cut to 40 units with "..." appended, enclosed in "'", every "&"
// doubled.
std::u16string DisplayNameForMessage(std::u16string_view name);

void FilerSetDialogTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetDialogTypeProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERSETSAVEDIALOGOPTION(string, string, value, value, bool, bool, long, bool?, long?,
// string?): a new record, the optional items false, 0 and "" when not passed.
void FilerSetSaveDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerResetSaveDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERGETSAVEDIALOGOPTION(ten arguments by reference): false, the arguments left alone, without
// a record; else items 1 to 7 into arguments 1 to 7, items 8 to 10 into those of arguments 8 to
// 10 that were passed, and true.
void FilerGetSaveDialogOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETDISPNAMEBYUSEDMSG(name) and FILERGETDISPNAMEBYUSEDMSG(name, a reference followed).
void GetDisplayNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
