#pragma once
// The host's macro recording dialog "RECMACRO" (Dialogs.Add("RECMACRO") opens it) with its
// control "TextEditor1", a line editor the recorded statements are written into, its button
// "CommandButton1" that ends the recording and closes the dialog, and the
// engine's recorder "VL.KeltoMacRec.1" that makes the statement text of a command.
//
// The editor counts lines and columns from 1; a selection runs from its start line up to its
// end line (not included), and Delete removes those lines. `Text` is the whole text, its lines
// joined by "\n". The recorder knows a few commands of its own table: countable ones (kind 1,
// "Name" or "Name n" for a count above 1), ones with a numeric argument (kind 32,
// "Name value" or "Name value, n"), the text input 1207 (`Type "text"`), the run of a system
// macro 1532 (`RunMacro "name"`) and writes every other command as "Command n(a, b, ...)".

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

inline constexpr const char16_t* kRecordingDialogName = u"RECMACRO";

class CRecordTextEditorObject : public kelto::CAutomationObject<CRecordTextEditorObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCursorLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCursorLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCursorColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCursorColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectStartLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelectStartLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectEndLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelectEndLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PreviousLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLineCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCursorLineString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void EndOfLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void InsertString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string& Current() { return lines_[static_cast<size_t>(line_ - 1)]; }
    void MoveTo(int32_t line, int32_t column);

    std::vector<std::u16string> lines_{u""};
    int32_t line_ = 1;
    int32_t column_ = 1;
    int32_t selectStart_ = 1;
    int32_t selectEnd_ = 1;
};

// The dialog's button "CommandButton1", which ends the recording: Click closes the dialog.
class CRecordEndButtonObject : public kelto::CAutomationObject<CRecordEndButtonObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // Takes "RECMACRO" out of the host's "Dialogs"; nothing when it is not open there.
    void Click(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// The dialog's controls by name.
class CRecordControlsObject : public kelto::CAutomationObject<CRecordControlsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CRecordControlsObject(kelto::CDispatchPart& editor)
        : editor_(&editor), endButton_(kelto::AdoptDispatch(new CRecordEndButtonObject)) {}
    // Item("TextEditor1"): the editor; Item("CommandButton1"): the end button; any other name:
    // Nothing.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> editor_;
    plat::ComPtr<kelto::CDispatchPart> endButton_;
};

class CRecordingDialogObject : public kelto::CAutomationObject<CRecordingDialogObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CRecordingDialogObject();
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> controls_;
};

class CMacroRecorderObject : public kelto::CAutomationObject<CMacroRecorderObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // GetMacroType(command) -> kind.
    void GetMacroType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // MakeRecordString(command, arguments by reference) -> statement.
    void MakeRecordString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

}  // namespace khost
