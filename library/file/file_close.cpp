/*
 * Decides whether a document window may close, saving or discarding its changes on the way. Each
 * request runs through one CloseConfirmation object: first the checks that can refuse outright,
 * then one of three routes, for an embedded, an unchanged or a changed document. Most routes end
 * in Tail, where the window's own QuitType can replace the answer. The quit state is shared with
 * the code outside: its quitType steers the questions, and the reason of a refusal is written back
 * to it. A save with a dialog hands over an option record, opens the dialog, fetches its values
 * and only then saves.
 */
#include "library/file/file_close.h"

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/file_save.h"
#include "library/file/file_save_as.h"
#include "library/file/function_mode.h"
#include "library/file/load_services.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/file/recording_on_close.h"
#include "library/file/save_dialog_options.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kPrintImageScreen = 3;
constexpr int32_t kCloseCommand = 12;
constexpr int32_t kGrayoutById = 3;
constexpr int32_t kDeletePrintJobs = 2;
// Recorded when the close also saves the document; kClosedStatement stands for a close without a
// save.
constexpr int32_t kCloseSavedStatement = 540;
constexpr int32_t kClosedStatement = 543;
constexpr int32_t kAutoMacroBeforeClose = 3;
constexpr int32_t kAutoMacroBeforeCloseSecond = 4;

// A host without panes, or panes without a SCREENTYPE, counts as not showing the print image.
bool PrintImageShownInPanes() {
    const DispatchPtr panes = GetGlobalObject(u"PANES");
    CMacroValue type;
    return panes && GetPropertyByName(*panes, u"SCREENTYPE", type) && Dereferenced(type).ToLong() == kPrintImageScreen;
}

// The host's grayout state refuses the close command.
bool CloseGrayedOut() {
    // Without a status object nothing blocks the close. With one, the state 0 means the command is
    // refused, and a status object lacking the method raises an error.
    const DispatchPtr status = GetGlobalObject(u"KeltoStatus");
    if (!status) return false;
    CMacroValue state;
    RequireMember(CallMethodByName(*status, u"GetGrayoutStatus", &state, CMacroArgSpec().SetLong(kCloseCommand),
                                   CMacroArgSpec().SetLong(kGrayoutById)));
    return Dereferenced(state).ToLong() == 0;
}

// A host object's default member with a name; an error there means there is none.
bool HasNamedItem(const char16_t* collection, const char16_t* name) {
    const DispatchPtr object = GetGlobalObject(collection);
    if (!object) return false;
    CMacroValue item;
    try {
        CallDefaultMember(*object, item, CMacroArgSpec().SetWide(name));
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return false;
    }
    // An answer that is not an object also counts as "no such item".
    return static_cast<bool>(ObjectOf(item));
}

// The window's component (a toolbox-like dialog) asks command library 15, which is not built;
// a window without one has nothing to ask about.
bool HasComponent(kelto::CDispatchPart& window) {
    // Only the presence of the property counts; its value is not looked at.
    CMacroValue component;
    return GetPropertyByName(window, u"xvlComponentStatus", component);
}

// An SGML document is saved through the SGML save, which is not built.
void RefuseSgmlDocument(kelto::CDispatchPart& document) {
    // Modes 2 and 3 raise an error; other modes, and documents without the property, go on. Both
    // save routes call this first, before hooks or dialogs have had any effect.
    CMacroValue mode;
    if (!GetPropertyByName(document, u"SGMLMode", mode)) return;
    const int32_t value = Dereferenced(mode).ToLong();
    if (value == 2 || value == 3) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
}

// The values the save dialog starts with: the document's name and title (none for a new one).
void HandSaveDialogOption(kelto::CDispatchPart& document, bool isNew) {
    // The slots are addressed by number. A new document gets no slot 1 and an empty title in slot
    // 2; slot 3 is left unset, and the values from 4 on are the same for both save routes.
    CMacroValue record;
    record.MakeArray();
    kelto::MacroArray& items = *record.GetArray();
    if (!isNew) {
        SetTextValue(items.Slot(kelto::MacroArray::Key{1}), ReadTextMember(document, u"FullName"));
        SetTextValue(items.Slot(kelto::MacroArray::Key{2}), ReadDocumentFileInfo(document).title);
    } else {
        SetTextValue(items.Slot(kelto::MacroArray::Key{2}), u"");
    }
    items.Slot(kelto::MacroArray::Key{4}).SetLong(0);
    items.Slot(kelto::MacroArray::Key{5}).SetBool(1);
    items.Slot(kelto::MacroArray::Key{6}).SetBool(0);
    items.Slot(kelto::MacroArray::Key{7}).SetLong(0);
    items.Slot(kelto::MacroArray::Key{8}).SetBool(1);
    items.Slot(kelto::MacroArray::Key{9}).SetLong(1);
    items.Slot(kelto::MacroArray::Key{10}).SetBool(0);
    SetSaveDialogOption(record);
}

// The save dialog's values: the dialog data of "別名で保存".
void FetchSaveDialogData(CMacroValue& values) {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), kSaveAsDialogName);
    CallProcedure(u"GETDIALOGDATA", &values, CMacroArgSpec().SetValueRef(&request));
}

// The dialog type has to be set before the dialog opens. An answer of 0 means confirmed, anything
// else counts as cancelled.
bool SaveDialogConfirmed() {
    SetFileDialogType(kSaveAsDialogName);
    CMacroValue answer;
    CallProcedure(u"OpenDialog", &answer, CMacroArgSpec().SetWide(u"filesave"), CMacroArgSpec());
    return Dereferenced(answer).ToLong() == 0;
}

// Drops the save dialog's option record on every way out of one close.
class SaveDialogOptionScope {
public:
    SaveDialogOptionScope() = default;
    SaveDialogOptionScope(const SaveDialogOptionScope&) = delete;
    SaveDialogOptionScope& operator=(const SaveDialogOptionScope&) = delete;
    // Runs on early returns and on exceptions alike, so a record handed to the dialog does not
    // stay behind for a later save.
    ~SaveDialogOptionScope() {
        if (set_) ResetSaveDialogOption();
    }
    // To be called after the record has been handed over; until then the destructor leaves the
    // options alone.
    void MarkSet() { set_ = true; }

private:
    bool set_ = false;
};

// Made for a single Run: the flags found early in Run are not reset, so a second close needs a new
// object.
class CloseConfirmation {
public:
    CloseConfirmation(kelto::CDispatchPart& window, int32_t flags, bool record)
        : window_(window), flags_(flags), record_(record), state_(CurrentQuitState()) {}

    bool Run() {
        // This refusal comes before the reset below and leaves closeResult as it was.
        if (PrintImageShownInPanes()) return false;
        state_.closeResult = close_result::kNone;
        state_.lastWindowSaved = 0;
        if (CloseGrayedOut()) return Refuse(close_result::kGrayedOut);
        CMacroValue held;
        // document_ must be set before the print jobs are settled, since that step and the later
        // ones use it unchecked.
        ReadMember(window_, u"Document", held);
        document_ = ObjectOf(held);
        RequireMember(static_cast<bool>(document_));
        if (!SettlePrintJobs()) return Refuse(close_result::kRefused);
        // Placed after the print-job question, so keeping the jobs also leaves the function mode
        // untouched.
        CancelFunctionModeEx();
        if (!FreeDocumentMacroApplications(*document_, state_.quitType)) return Refuse(close_result::kRefused);
        // Taken once here and used by SaveInPlace. Quit type 3, which discards changes, is not
        // recorded.
        recordsHere_ = record_ && state_.quitType != 3 && IsRecording();
        if (recordsHere_) RecordMark(record_mark::kStartLine);
        recordingDialogOpen_ = HasNamedItem(u"Dialogs", u"RECMACRO");

        if (ReadBoolMember(*document_, u"xvlQAM")) {
            // The companion application's save is not built.
            kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        }
        if (ReadBoolMember(window_, u"RunEmbedded")) return SaveInPlace();
        // Nothing to save: the hooks run and only the recording step can still say no.
        if (ReadBoolMember(*document_, u"Saved")) {
            RunHooks();
            return Tail(Settled(RecordingStep(kClosedStatement, 1)));
        }
        const bool agreed = AskAndSave();
        // skipTail_ is set while AskAndSave runs, so it can be tested only after that call has
        // returned.
        return skipTail_ ? agreed : Tail(agreed);
    }

private:
    bool Refuse(int32_t reason) {
        state_.closeResult = reason;
        return false;
    }

    // A refusal that ends the confirmation at once: the window's quit type does not overrule it.
    bool Final(bool result) {
        skipTail_ = true;
        return result;
    }

    // Notes the reason when a recording step says no; an agreement leaves closeResult as it is.
    bool Settled(bool agreed) {
        if (!agreed) state_.closeResult = close_result::kRefused;
        return agreed;
    }

    // Pending print jobs: kept when the user does not agree to drop them.
    bool SettlePrintJobs() {
        CMacroValue count;
        if (!GetPropertyByName(*document_, u"PrintingObjectCount", count) || Dereferenced(count).ToLong() <= 0) {
            return true;
        }
        // Quit types 2 and 3 drop the jobs without a question. Otherwise any answer but kGoOn
        // keeps them and refuses the close.
        if (state_.quitType != 2 && state_.quitType != 3 &&
            ShowErrorByCode(close_message::kPendingPrintJobs, 1) != message_answer::kGoOn) {
            return false;
        }
        RequireMember(CallMethodByName(*document_, u"PrintingObjectDelete", nullptr,
                                       CMacroArgSpec().SetLong(kDeletePrintJobs)));
        return true;
    }

    bool SaveInPlace() {
        // Switched off before Save is called, so that the setting holds for this save.
        RequireMember(PutPropertyByName(*document_, u"xvlMakeBackFile", CMacroArgSpec().SetBool(0)));
        CMacroValue reply;
        RequireMember(CallMethodByName(*document_, u"Save", &reply));
        const DispatchPtr windows = GetGlobalObject(u"Windows");
        // Set only when this is the single window left; Run has cleared it at the start of the
        // request.
        if (windows && ReadLongMember(*windows, u"Count") == 1) state_.lastWindowSaved = 1;
        // Records the statement directly, not through RecordingStep, so it does not depend on the
        // recording dialog being open.
        if (recordsHere_) {
            CMacroValue empty;
            empty.MakeArray();
            RecordStatement(kCloseSavedStatement, empty);
            RecordMark(record_mark::kClear);
        }
        return Tail(true);
    }

    // Turns the quit type into an answer: 2 acts as "go on", 3 as "no", and anything else asks the
    // user. An editable document under quit type 2 therefore goes straight to SaveOver, while one
    // under quit type 3 runs the hooks and loses its changes.
    bool AskAndSave() {
        const bool isNew = ReadBoolMember(*document_, u"xvlIsNew");
        // The file information is read only for a document that is not new.
        const bool saveAs = isNew || !ReadDocumentFileInfo(*document_).editable;
        int32_t answer = 0;
        if (state_.quitType == 2) {
            // A new or read-only document needs a name from the user, which a quit without
            // questions cannot ask for, so it is refused with a reason telling the two cases
            // apart.
            if (saveAs) {
                return Final(Refuse(isNew ? close_result::kNewDocumentNotSaved : close_result::kNotEditableNotSaved));
            }
            answer = message_answer::kGoOn;
        } else if (state_.quitType == 3) {
            answer = message_answer::kNo;
        } else {
            answer = Ask(saveAs ? close_message::kSaveNewDocument : close_message::kSaveChanges);
        }
        // A question that could not be shown counts as a cancel, so changes are never dropped
        // without an answer.
        if (answer == message_answer::kNotShown || answer == message_answer::kCancel) {
            if (saveAs && HasComponent(window_)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
            return Refuse(close_result::kRefused);
        }
        if (answer == message_answer::kGoOn) return saveAs ? SaveThroughSaveAs(isNew) : SaveOver();
        if (answer == message_answer::kNo) {
            RunHooks();
            return Settled(RecordingStep(kClosedStatement, 1));
        }
        return false;
    }

    // The window caption fills the message's File placeholder. The last argument depends on the
    // window's QuitType, not on the quit state's quitType.
    int32_t Ask(int32_t message) {
        CMacroValue placeholders;
        placeholders.MakeArray();
        SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"File")}),
                     DisplayNameForMessage(ReadTextMember(window_, u"Caption")));
        return ShowErrorByCode(message, &placeholders, ReadLongMember(window_, u"QuitType") != 0 ? 2 : 1);
    }

    // A new or read-only document: saved under the name the save dialog gives.
    bool SaveThroughSaveAs(bool isNew) {
        RefuseSgmlDocument(*document_);
        // A fixed save folder comes from command library 15 and the postcard project, neither
        // of which is built; a window without a component and a host without the project have
        // none.
        if (HasComponent(window_) || HasNamedItem(u"Projects", u"POSTCARD")) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        }
        SaveDialogOptionScope option;
        HandSaveDialogOption(*document_, isNew);
        option.MarkSet();
        // The hooks run after this point, so a cancelled dialog triggers no automatic macro. The
        // refusal is not final: Tail may still overrule it, unlike the failed save below.
        if (!SaveDialogConfirmed()) return Refuse(close_result::kRefused);
        RunHooks();
        CMacroValue values;
        FetchSaveDialogData(values);
        if (recordingDialogOpen_ && record_) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
        if (ExecuteDocumentSaveAs(values, false) != 0) return Final(Refuse(close_result::kSaveFailed));
        return true;
    }

    // A changed document with a file: saved through the save dialog under its own name.
    bool SaveOver() {
        RefuseSgmlDocument(*document_);
        RunHooks();
        if (!RecordingStep(kCloseSavedStatement, 0)) return Final(Refuse(close_result::kRefused));
        SaveDialogOptionScope option;
        HandSaveDialogOption(*document_, false);
        option.MarkSet();
        if (!SaveDialogConfirmed()) return false;
        CMacroValue values;
        FetchSaveDialogData(values);
        return ExecuteDocumentSaveAs(values, true) == 0;
    }

    // With window QuitType 1 the earlier result is dropped and the recording step decides alone. A
    // cancelled question, for example, still ends in true when no recording dialog is open. Other
    // QuitType values pass the result through.
    bool Tail(bool result) {
        if (ReadLongMember(window_, u"QuitType") != 1) return result;
        RunHooks();
        return RecordingStep(kClosedStatement, 1);
    }

    void RunHooks() {
        // A nonzero avoidAutoMacro suppresses both macros whatever the flags say. With both flag
        // bits set, macro 3 runs before macro 4.
        if (state_.avoidAutoMacro != 0) return;
        if ((flags_ & 1) != 0) RunAutoMacro(kAutoMacroBeforeClose);
        if ((flags_ & 2) != 0) RunAutoMacro(kAutoMacroBeforeCloseSecond);
    }

    static void RunAutoMacro(int32_t kind) {
        CallProcedure(u"KELTO_EXECUTEAUTOMACRO", nullptr, CMacroArgSpec().SetLong(kind));
    }

    // With the macro-recording dialog open, the recording question decides.
    bool RecordingStep(int32_t statement, int32_t avoid) {
        // Agrees at once when the dialog is closed or the caller asked for no recording.
        if (!recordingDialogOpen_ || !record_) return true;
        // preset stays 1 unless a recording is running and the quit type is not 3; then the
        // statement is recorded first and preset becomes 0. The answer of RecordMacroOnClose is
        // the step's answer.
        int32_t preset = 1;
        if (state_.quitType != 3 && IsRecording()) {
            CMacroValue empty;
            empty.MakeArray();
            RecordStatement(statement, empty);
            preset = 0;
        }
        return RecordMacroOnClose(statement, preset, avoid);
    }

    // Held by reference, so the window must outlive the object; CanICloseWindow uses it within one
    // expression.
    kelto::CDispatchPart& window_;
    const int32_t flags_;
    const bool record_;
    QuitState& state_;
    DispatchPtr document_;
    bool recordsHere_ = false;
    bool recordingDialogOpen_ = false;
    // Set by Final to make Run return the answer without passing through Tail.
    bool skipTail_ = false;
};

}  // namespace

bool CanICloseWindow(kelto::CDispatchPart& window, int32_t flags, bool record) {
    return CloseConfirmation(window, flags, record).Run();
}

// A true answer from IsME_Inited raises an error; otherwise the application is made Active and the
// close may go on.
bool FreeDocumentMacroApplications(kelto::CDispatchPart&, int32_t) {
    CMacroValue running;
    CallProcedure(u"IsME_Inited", &running);
    // The document's macro applications are counted and asked through command library 16,
    // which is not built.
    if (Dereferenced(running).ToBool()) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const DispatchPtr application = GetApplication();
    RequireMember(static_cast<bool>(application));
    RequireMember(PutPropertyByName(*application, u"Active", CMacroArgSpec().SetBool(1)));
    return true;
}

// Argument 0 must be an object, otherwise a type mismatch is raised before any check of the close
// has run.
void CanICloseProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr window = ObjectOf(*args.GetItem(0));
    if (!window) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    result.SetBool(CanICloseWindow(*window, args.GetItem(1)->ToLong(), args.GetItem(2)->ToBool()));
}

void FreeDocumentMacroApplicationsProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr document = ObjectOf(*args.GetItem(0));
    if (!document) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    result.SetBool(FreeDocumentMacroApplications(*document, args.GetItem(1)->ToLong()));
}

}  // namespace klib
