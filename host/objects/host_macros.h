#pragma once
// The host's macro library, a procedure library bound by name. Its procedures work on the
// host's objects the way library procedures do: found by name and called late-bound.

#include "common/dispatch/automation_object.h"
#include "host/objects/dialog_control_object.h"
#include "host/objects/dialog_scripts.h"
#include "host/objects/out_argument_call.h"
#include "host/objects/quit_host_procedures.h"
#include "host/objects/unload_host_procedures.h"
#include "host/objects/program_start.h"
#include "host/objects/scripted_prompts.h"
#include "host/objects/send_to_folder.h"
#include "host/objects/wait_cursor_object.h"
#include "host/objects/work_place_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CHostMacros : public kelto::CAutomationObject<CHostMacros> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// CREATECURSOR(shape, kind) and WAITCURSORS(): wait_cursor_object.h.
// SHOWGUIDANCE(text): the text becomes the guidance of KeltoStatus and the status bar's caption.
void ShowGuidance(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// COUNTWINDOWS(): the number of the host's windows.
void CountWindows(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// MESSAGEBEEPS(): the message beeps sounded so far.
void MessageBeeps(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ARRAYSRCOR(target, source), both arrays passed by reference: every element of source takes the
// place of target's element of the same key, arrays on both sides merged the same way (to a
// depth of 64; deeper, replaced); target's other elements stay.
void ArraySrcOr(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// MAKEARRAY(values...): an array of the values given, at 1, 2, ... (up to 64, as many as a
// dialog's data holds).
void MakeArray(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ITEMOF(array, index): a copy of the array's element at that index or key (an integer or a
// string); the missing-element error when there is none.
void ItemOf(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// The macro engine's number procedures. ROUND(value, decimals) rounds half away from zero to
// that many decimals (-1: to tens); ROUNDDOWN(value, decimals) cuts toward zero. VALUE(text):
// the number a text begins with (spaces skipped), a long when it is a whole number written
// without point or exponent that a long holds, else a double; 0 when it begins with none.
void Round(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RoundDown(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void Value(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// LENC(text): the text's length in characters (a surrogate pair is one). DIALOGSADD(name,
// kind?): the host's dialog of that name, as Dialogs.Add gives it (the kind asks nothing of
// this host). Both in engine_dialog_procedures.cpp.
void LenC(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void DialogsAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TRIM(value): the value's text without the half-width and full-width spaces at either end.
void Trim(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FINDELEMENT(value, array): the place from 1 of the first element equal to the value (texts
// by their units, numbers by value), 0 when none. In find_element.cpp.
void FindElement(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// RGB(red, green, blue): the colour as a long, red in the low byte; each part is taken modulo 256.
void Rgb(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// CRTGRAPHWIDTH(), CRTGRAPHHEIGHT(): the screen size in pixels; this host draws on no screen and
// answers a fixed 1024 x 768.
void CrtGraphWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CrtGraphHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DEBUGMSGBOX(lines): the developer's report of a message that could not be shown, printed as
// "debug: " and its lines (an array of them, or one text) joined by " | ".
void DebugMsgBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// THISDATE(), THISTIME(), THISDATETIME(): the local date, time of day, or both, of the process
// clock as date serial numbers (days since 1899-12-30; the time a fraction of a day). In
// date_serial_procedures.cpp.
void ThisDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ThisTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ThisDateTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// REPEAT(text, count): count copies of the text. CHAR(code, kind?): the character of that
// UTF-16 code as a one-character text (CHAR(34, 2) the quotation mark). REPLACE(text, start,
// length, new text?): the text with `length` units from place `start` (from 1) replaced by the
// new text (removed without one). A negative count or length, a start below 1 or a code that is
// no character raise invalid-call; a result above 16 M units raises out-of-memory. In
// text_procedures.cpp.
void Repeat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void Char(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void Replace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GPH_GETSERIESNAME(series): the series' Name. TVL_QUERYSYSTEMREGDATA(key path): writes the
// initial record of a chart defaults key ("\Common\Chart\Attribute",
// "\Common\Chart\DefaultGallery") that has none; another path raises invalid-call. In
// chart_macro_procedures.cpp.
void GphGetSeriesName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TvlQuerySystemRegData(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// STRINGPIXELSIZE(text): {"Width", "Height"} of the text in the menu font, in pixels. This host
// shows no menus; its menu font is a 12-pixel cell, a full-width character 12 pixels wide and
// every other character 6.
void StringPixelSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// WITHITEM(array, key, value): a copy of the array with the element at the key set to the value.
void WithItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_ISMACROEXECUTE(): how many macros are running: the macro runs in progress (macro_run.h)
// and 1 while a macro file runs (KELTO_RUNFILEMACRO).
void IsMacroExecuting(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXACT(a, b, mode): whether the two texts are the same; mode 2 lets Latin letters differ in
// case, as file names may.
void Exact(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// KELTO_ISDEBUGGEREXIST(): whether a macro debugger is attached; this host has none.
void IsDebuggerPresent(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// PARSECOMMANDLINE(text, option table): the command line's options and arguments
// (command_line_parser.h).
void ParseCommandLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// INITMACROSMANAGE(): the macro manager's start-up. This host's macro manager keeps no state
// to prepare: it answers and changes nothing.
void InitMacrosManage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// JUMPQFINDSTRING(file): the jump to the text the quick-find tool searched for in that file.
// This host has no quick-find tool, so no file has such a text: nothing moves.
void JumpQuickFindString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// DELETEFILE(path) -> Boolean: the file removed; False for a path that is no file or stays.
void DeleteFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// EXISTFILE(path) -> Boolean: True when the path names a file (host_file_exists.cpp).
void ExistFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SPLITPATH(path) -> array: the run-time's split of a path (SplitPathParts).
void SplitPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

// KELTO_RUNFILEMACRO(file, ...): runs the file as a script (script_file.h's limits), its
// statements echoed as the host's own; a file that cannot be read or parsed raises the
// invalid-call error, with the reason printed. One file macro runs at a time: a file macro that
// asks for another is refused the same way, so that no file runs itself for ever.
void RunFileMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
bool FileMacroRunning();

// ChangeTBXlikeDialog() of the toolbox's command library: brings the toolbox's dialog-like
// controls in line with their dialogs. This host's toolbars carry none, so nothing changes
// (toolbox_library_macros.cpp).
void ChangeTbxLikeDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace khost
