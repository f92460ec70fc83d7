#pragma once
// The school editions' login record and class account: the record of the registry key
// "\GLIMTMNU\1.0\USER\SYSTEM\APLOGIN" read and written whole through the host's "Registry"
// (VLRegGetAArray / VLRegSetAArray, { path: { value name: value } }), the teacher and debug
// flags it holds, the account folder, caption and class forms folder taken from it, the
// application's caption and help file by edition, and the teacher's extra menu items. The home
// edition has no login record.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Reads the login record into `record`: whether it is an array. The home edition reads nothing
// (false). A read the host refuses with an error is reported and the record repaired ("Teacher"
// 1, so the user counts as the teacher after a repair), then read once more.
bool ReadLoginSettings(kelto::CMacroValue& record);
// Writes the record back: false when the host refuses it (reported).
bool WriteLoginSettings(const kelto::CMacroValue& record);

bool IsTeacher();
bool IsDebugLogin();
// The pupil's school year, 0 to 5 for the first to the sixth; -1 without a login record.
int32_t GetGrade();

// The account strings: empty until SetAccountFolder finds a login record.
void SetAccountFolder();
const std::u16string& AccountFolder();
const std::u16string& AccountCaption();
const std::u16string& ClassFormsFolder();
// Empties the account strings (tests).
void ForgetAccountFolder();

// The application's help file and caption by edition. A school edition without a class account
// tells the user and quits the application, unless the login is a debugging one.
void SetupApplicationIdentity();

// The teacher's items at the end of the menus "Word" and "Insert" of a menu bar: only in the
// school editions and only for the teacher. A host error is reported and ends the additions.
void AddTeacherMenuItems(kelto::CDispatchPart& menuBar);

// SETACCOUNTFOLDER(), GETACCOUNTFOLDER(), GETACCOUNTFOLDERCAP(), GETCLASSFORMSFOLDER(),
// ISTEACHER(), DISPLAYHELPCTLREG() (the teacher flag toggled in the school editions).
void SetAccountFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAccountFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetAccountFolderCapProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetClassFormsFolderProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void IsTeacherProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DisplayHelpCtlRegProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
