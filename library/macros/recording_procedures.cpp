/*
 * Connects the recorder to named procedures on one side and to host objects, reached by member
 * name, on the other. One RecordingState holds the flags, the recorder and the kept objects for
 * all procedures. RECORDMACRO finds the open dialog's editor, wraps it and the engine's statement
 * maker in adapters and passes both to CMacroRecorder. The adapters run their host calls in
 * RecordHostStep, so a failed read reaches the recorder as 0 or empty text. RECORDMACRO does not
 * look at the record and pause flags itself; a caller that wants them obeyed asks ISRECORDING
 * first.
 */
#include "library/macros/recording_procedures.h"

#include <memory>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_execution.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/macros/macro_recorder.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using RecordDispatch = plat::ComPtr<kelto::CDispatchPart>;

struct RecordingState {
    int32_t recordFlag = 0;
    int32_t pauseFlag = 0;
    CMacroRecorder recorder;
    RecordDispatch statementMaker;
    std::u16string dialogName;
    RecordDispatch operationObject;
    CMacroValue documentButton;
};

// Made on the first call and alive until the process ends, which is why ReleaseMacroRecorder drops
// the object references earlier.
RecordingState& Recording() {
    static RecordingState state;
    return state;
}

// Null for a value that is no object; the look-ups below treat that as not found.
RecordDispatch RecordObjectOf(const CMacroValue& value) {
    const CMacroValue& object = kelto::Dereferenced(value);
    if (!kelto::IsObjectValue(object, 2)) return {};
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(object.GetObject()));
}

// Runs one host call; an error leaves its value as it is and is cleared.
template <typename Call>
void RecordHostStep(Call&& call) {
    // Other exception types pass through. A return inside the call leaves only this step, as the
    // look-ups in RecordingEditor do.
    try {
        call();
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
}

// Answers 0 when the property cannot be read. For CursorColumn that keeps a report from
// continuing, since Record wants column 1, and so from merging.
int32_t RecordLongProperty(kelto::CDispatchPart& object, const char16_t* name) {
    int32_t value = 0;
    RecordHostStep([&] {
        CMacroValue read;
        if (GetPropertyByName(object, name, read)) value = kelto::Dereferenced(read).ToLong();
    });
    return value;
}

// The recording dialog's text editor through its members.
class CHostRecordEditor final : public IRecordEditor {
public:
    // Holds a plain reference, so the caller's pointer must outlive the adapter.
    explicit CHostRecordEditor(kelto::CDispatchPart& editor) : editor_(editor) {}

    int32_t CursorLine() override { return RecordLongProperty(editor_, u"CursorLine"); }
    int32_t CursorColumn() override { return RecordLongProperty(editor_, u"CursorColumn"); }
    void SetCursor(int32_t line, int32_t column) override {
        // Two separate steps, so the column is still set when setting the line fails.
        RecordHostStep([&] { (void)PutPropertyByName(editor_, u"CursorLine", CMacroArgSpec().SetLong(line)); });
        RecordHostStep([&] { (void)PutPropertyByName(editor_, u"CursorColumn", CMacroArgSpec().SetLong(column)); });
    }
    int32_t PreviousLine() override {
        int32_t line = 0;
        RecordHostStep([&] {
            CMacroValue read;
            if (CallMethodByName(editor_, u"PreviousLine", &read)) line = kelto::Dereferenced(read).ToLong();
        });
        return line;
    }
    void DeleteLines(int32_t startLine, int32_t endLine) override {
        RecordHostStep([&] { (void)PutPropertyByName(editor_, u"SelectStartLine", CMacroArgSpec().SetLong(startLine)); });
        RecordHostStep([&] { (void)PutPropertyByName(editor_, u"SelectEndLine", CMacroArgSpec().SetLong(endLine)); });
        RecordHostStep([&] { (void)CallMethodByName(editor_, u"Delete", nullptr); });
    }
    int32_t LineCount() override { return RecordLongProperty(editor_, u"LineCount"); }
    std::u16string CursorLineString() override {
        std::u16string text;
        RecordHostStep([&] {
            CMacroValue read;
            if (GetPropertyByName(editor_, u"CursorLineString", read)) text = TextOf(read);
        });
        return text;
    }
    void EndOfLine() override {
        RecordHostStep([&] { (void)CallMethodByName(editor_, u"EndOfLine", nullptr); });
    }
    void InsertString(const std::u16string& text) override {
        RecordHostStep([&] {
            (void)CallMethodByName(editor_, u"InsertString", nullptr, CMacroArgSpec().SetWide(text.c_str()));
        });
    }

private:
    kelto::CDispatchPart& editor_;
};

// The engine's recorder object.
class CHostStatementMaker final : public IStatementMaker {
public:
    explicit CHostStatementMaker(kelto::CDispatchPart& maker) : maker_(maker) {}

    int32_t MacroType(int32_t command) override {
        int32_t kind = 0;
        RecordHostStep([&] {
            CMacroValue read;
            if (CallMethodByName(maker_, u"GetMacroType", &read, CMacroArgSpec().SetLong(command)))
                kind = kelto::Dereferenced(read).ToLong();
        });
        return kind;
    }
    std::u16string MakeRecordString(int32_t command, CMacroValue& arguments) override {
        std::u16string text;
        RecordHostStep([&] {
            CMacroValue read;
            // The array is passed by reference, which is why the interface takes it as non-const.
            if (CallMethodByName(maker_, u"MakeRecordString", &read, CMacroArgSpec().SetLong(command),
                                 CMacroArgSpec().SetValueRef(&arguments)))
                text = TextOf(read);
        });
        return text;
    }

private:
    kelto::CDispatchPart& maker_;
};

// The text editor of the open recording dialog, or null.
RecordDispatch RecordingEditor() {
    // Looked up anew for each report, because the dialog can close between two of them. A missing
    // link on the way from Dialogs to the control leaves null, and RECORDMACRO then does nothing.
    RecordDispatch editor;
    RecordHostStep([&] {
        const RecordDispatch dialogs = GetGlobalObject(u"Dialogs");
        if (!dialogs) return;
        CMacroValue dialog;
        CallDefaultMember(*dialogs, dialog, CMacroArgSpec().SetWide(u"RECMACRO"));
        const RecordDispatch open = RecordObjectOf(dialog);
        if (!open) return;
        CMacroValue controls;
        if (!GetPropertyByName(*open, u"Controls", controls)) return;
        const RecordDispatch list = RecordObjectOf(controls);
        if (!list) return;
        CMacroValue control;
        CallDefaultMember(*list, control, CMacroArgSpec().SetWide(u"TextEditor1"));
        editor = RecordObjectOf(control);
    });
    return editor;
}

// Created once and kept. A failed creation leaves null, so the next report tries again. The
// pointer is borrowed from the state, which gives it up in ReleaseMacroRecorder.
kelto::CDispatchPart* StatementMaker() {
    RecordingState& state = Recording();
    if (!state.statementMaker) {
        RecordHostStep([&] {
            const RecordDispatch engine = GetGlobalObject(u"MacroEngine");
            if (!engine) return;
            CMacroValue made;
            if (CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.KeltoMacRec.1")))
                state.statementMaker = RecordObjectOf(made);
        });
    }
    return state.statementMaker.Get();
}

bool RecordMacroRunning() {
    bool running = false;
    // If the query fails, the answer stays false and the report goes on.
    RecordHostStep([&] { running = MacroExecuting(); });
    return running;
}

// Needs a first argument; it is read without a look at the count.
bool FlagArgument(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetItem(0)).ToBool(); }

void SetRecordingOn(int32_t on) {
    RecordingState& state = Recording();
    // Without an operation object neither the flags nor the windows change.
    if (!state.operationObject) return;
    // Set before the windows are told, so the flags hold even if a host call fails. Resuming gives
    // record 1 and pause 0, pausing the reverse.
    state.pauseFlag = on ? 0 : 1;
    state.recordFlag = on;
    RecordHostStep([&] {
        const RecordDispatch windows = GetGlobalObject(u"Windows");
        if (!windows) return;
        const int32_t count = RecordLongProperty(*windows, u"Count");
        // The collection counts from 1, and an item that is no object is passed over. One step
        // covers the whole loop, so an error ends it.
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            CallDefaultMember(*windows, item, CMacroArgSpec().SetLong(i));
            if (const RecordDispatch window = RecordObjectOf(item))
                (void)PutPropertyByName(*window, u"MacroRecording", CMacroArgSpec().SetBool(on ? -1 : 0));
        }
    });
}

// Not wrapped in RecordHostStep: a macro error of the menu command passes on to the caller.
void RunRecordMenuCommand(const char16_t* name) {
    CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetLong(1));
}

void SetDocumentButtonValue(const CMacroValue& value) {
    CMacroValue& kept = Recording().documentButton;
    // The referenced value is copied, so the state does not keep a reference to a caller's
    // variable.
    kept.Clear();
    kept.Copy(kelto::Dereferenced(value));
}

}  // namespace

void RecordMacroProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (RecordMacroRunning() || IsInDocumentObjectCall()) return;
    // Must live to the end of the procedure, as hostEditor only refers to the object.
    const RecordDispatch editor = RecordingEditor();
    if (!editor) return;
    int32_t command = 0;
    // A command that cannot be converted stays 0 and is handled as an ordinary one.
    RecordHostStep([&] { command = kelto::Dereferenced(*args.GetItem(0)).ToLong(); });
    const CMacroValue& arguments = args.GetCount() > 1 ? *args.GetItem(1) : kelto::MissingArgumentValue();
    CHostRecordEditor hostEditor(*editor);
    CMacroRecorder& recorder = Recording().recorder;
    // Without the engine's recorder no statement can be made; the group commands still work.
    if (recorder.RecordGroupCommand(hostEditor, command)) return;
    kelto::CDispatchPart* maker = StatementMaker();
    if (!maker) return;
    CHostStatementMaker hostMaker(*maker);
    recorder.Record(hostEditor, hostMaker, command, arguments);
}

void ResetRecordMacroProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { Recording().recorder.Reset(); }

void IsRecordingProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const RecordingState& state = Recording();
    // The flags are set independently. After CHUSHI they are record 0, pause 1;
    // SETRECORDMACROFLG(true) makes them 1 and 1, which still answers 0 until the pause flag is
    // cleared too.
    result.SetLong(state.recordFlag == 1 && state.pauseFlag == 0 ? 1 : 0);
}

void SetRecordMacroFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Recording().recordFlag = FlagArgument(args) ? 1 : 0;
}
void GetRecordMacroFlagProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Here -1 stands for true, the automation convention, while ISRECORDING answers with a long 1.
    result.SetBool(Recording().recordFlag != 0 ? -1 : 0);
}
void SetDiscontinueRecordFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Recording().pauseFlag = FlagArgument(args) ? 1 : 0;
}
void GetDiscontinueRecordFlagProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(Recording().pauseFlag != 0 ? -1 : 0);
}

void ResumeRecording() { SetRecordingOn(1); }
bool PauseRecordingForMessage() {
    // True is answered even when no operation object is set and nothing was paused.
    SetRecordingOn(0);
    return true;
}

void ResumeRecordingProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { ResumeRecording(); }
void PauseRecordingProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { SetRecordingOn(0); }

void MacroRecordStartEventProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) {
    // The name reads "start/end macro recording": one command serves both, so this procedure does
    // not decide which of them happens.
    RunRecordMenuCommand(u"ﾏｸﾛ記録開始/終了");
}

void OpSetDialogNameProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Recording().dialogName = TextOf(*args.GetItem(0));
}
void OpGetDialogNameProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, Recording().dialogName);
}

void OpSetObjectProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // A value that is no object clears the kept one, after which KIROKU and CHUSHI have no effect.
    Recording().operationObject = RecordObjectOf(*args.GetItem(0));
}
void OpGetObjectProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    // The result gets its own reference, independent of the one the state holds; with no object
    // kept it stays empty.
    if (kelto::CDispatchPart* object = Recording().operationObject.Get())
        result.SetObject(object, kelto::macro_ref::kAddRef);
}

void GateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const RecordDispatch gate = RecordObjectOf(*args.GetItem(0));
    if (!gate) return;
    CMacroValue first;
    CMacroValue second;
    CallDefaultMember(*gate, first, CMacroArgSpec().SetLong(1));
    CallDefaultMember(*gate, second, CMacroArgSpec().SetLong(2));
    // Both numbers must match: 221 at index 1 with anything but 3 at index 2 does nothing. Errors
    // of the two reads above are not caught here.
    if (kelto::Dereferenced(second).ToLong() == 3 && kelto::Dereferenced(first).ToLong() == 221)
        CallProcedure(u"RecordCIDQuestion", nullptr);
}

void DocumentButtonClickProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CMacroValue button;
    button.MakeArray();
    // The third argument picks the layout: {2} to change the button's assignment, {name, number}
    // to run it. Element 1 tells them apart, a number in the first and text in the second.
    if (kelto::Dereferenced(*args.GetItem(2)).ToBool()) {
        button.GetArray()->Slot(kelto::MacroArray::Key{1}).SetLong(2);
        // Stored before the menu command runs, here and below, so that GETCSTBT already answers
        // with this click during the command.
        SetDocumentButtonValue(button);
        RunRecordMenuCommand(u"文書ﾎﾞﾀﾝ割付変更");
        return;
    }
    SetTextValue(button.GetArray()->Slot(kelto::MacroArray::Key{1}), TextOf(*args.GetItem(0)));
    button.GetArray()->Slot(kelto::MacroArray::Key{2}).SetLong(kelto::Dereferenced(*args.GetItem(1)).ToLong());
    SetDocumentButtonValue(button);
    RunRecordMenuCommand(u"文書ﾎﾞﾀﾝ実行");
}

void SetDocumentButtonProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) { SetDocumentButtonValue(*args.GetItem(0)); }
void GetDocumentButtonProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Cleared first, so the result is empty when no button value is kept.
    result.Clear();
    result.Copy(Recording().documentButton);
}

// The flags, the dialog name and the recorder's position stay as they are. With the maker null
// again, a later RECORDMACRO creates a new one.
void ReleaseMacroRecorder() {
    RecordingState& state = Recording();
    state.statementMaker = nullptr;
    state.operationObject = nullptr;
    state.documentButton.Clear();
}

}  // namespace klib
