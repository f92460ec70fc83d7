#pragma once
// The GETREG and SETREG procedures of the settings keys, the printer papers and frame
// decorations under "\COMMON", and REGWRITEDATAFILTER. A GETREG procedure takes an optional
// value name and answers that value (or, without a name, the key's values); a SETREG procedure
// takes a value name and a value and writes it (with an empty name, an array of values merged
// into the key).

#include "common/macro_args.h"
#include "common/macro_value.h"

// The profile keys reached by a GETREG and a SETREG procedure each: name and subkey. (The
// automatic backup, which reads the file options afresh each time, is not built yet: no timer of
// its own waits for SETREGFILEOPTION to restart it.)
#define KLIB_PROFILE_SETTINGS_KEYS(X)                   \
    X(GeneralFiles, u"\\General\\File")                 \
    X(GeneralOperation, u"\\General\\Operation")        \
    X(FileOption, u"\\File\\Option")                    \
    X(EditSetup, u"\\Document\\EditSetup")              \
    X(Undo, u"\\Document\\Undo")                        \
    X(Numbering, u"\\Document\\Numbering")              \
    X(NumberingRefer, u"\\Document\\NumberingRefer")    \
    X(PageRefer, u"\\Document\\PageRefer")              \
    X(Footnote, u"\\Document\\Footnote")                \
    X(PaneCommon, u"\\Pane\\Common")                    \
    X(PaneDraft, u"\\Pane\\Draft")                      \
    X(PaneImage, u"\\Pane\\Image")                      \
    X(PanePrint, u"\\Pane\\Print")                      \
    X(PaneGrid, u"\\Pane\\Grid")

namespace klib {

#define KLIB_DECLARE_PROFILE_PROCEDURES(Name, subkey)                        \
    void GetReg##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void SetReg##Name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
KLIB_PROFILE_SETTINGS_KEYS(KLIB_DECLARE_PROFILE_PROCEDURES)
#undef KLIB_DECLARE_PROFILE_PROCEDURES

// GETREGFILEHISTORY(name?): the profile's "\File\History"; read without a name, a key without
// "Path1" is repaired from the edition's default history and read again.
void GetRegFileHistory(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GETREGPRINTPAPER(name?), SETREGPRINTPAPER(name, value): "\COMMON\Printer\Paper".
void GetRegPrintPaper(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRegPrintPaper(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DELETEREGPAPERITEM(name): removes a string-valued paper; nothing for any other value.
void DeleteRegPaperItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// GETREGFRAMEDECORATION(name?): { decoration: its values } over the subkeys of
// "\COMMON\FrameDecoration"; empty when there are none or a read fails.
void GetRegFrameDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETREGFRAMEDECORATION(name, values): the decoration's subkey holds exactly the given values.
void SetRegFrameDecoration(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// READREGDATABYSPRDATA(path, repair procedure): a copy of the key's values (empty when it has
// none); a read that raises runs the named procedure with the path and reads once more.
// WRITEREGDATABYSPRDATA(path, data): the key then holds exactly the data's values.
void ReadRegDataBySprData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void WriteRegDataBySprData(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// WRITEREGDATABYARRAY(path, data): the same through VLRegSetAArray.
void WriteRegDataByArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// REGWRITEDATAFILTER(value, kind?): a boolean becomes the long 0 or 1 (its text with kind 1), a
// byte, short or long a long, anything else its text.
void RegWriteDataFilter(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
