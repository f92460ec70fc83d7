/*
 * Carries out two load commands: one puts a file into the current window, the other opens files in
 * new windows. Both copy the load record out of element 3 of the dialog data and end in
 * FilerNewLoad, where a result of 0 counts as success. Before a current document is replaced, its
 * macro applications are closed, the user may be asked and the panes are joined. While a macro is
 * recorded, both paths see to it that a load with a non-zero result leaves no statement behind.
 */
#include "library/file/load_commands.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/file/file_load.h"
#include "library/file/load_services.h"
#include "library/file/load_statement.h"
#include "library/file/macro_value_reading.h"
#include "library/file/open_command.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/information_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"
#include "library/startup/document_window.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kLoadStatement = 1446;
constexpr int32_t kStartupLoadStatement = 1450;

// A missing argument and one passed empty both come back as null, so callers need a single test
// before they fall back to a default.
const CMacroValue* OptionalArgument(kelto::CMacroArgs& args, uint32_t index) {
    if (args.GetCount() <= index) return nullptr;
    const CMacroValue* value = args.GetItem(index);
    return value && !IsEmptyValue(*value) ? value : nullptr;
}

// The document's macro applications asked to close: false when one refuses.
bool DocumentMacroApplicationsClosed(kelto::CDispatchPart& document) {
    CMacroValue running;
    CallProcedure(u"IsME_Inited", &running);
    if (!Dereferenced(running).ToBool()) return true;
    CMacroValue object;
    object.SetObject(&document, kelto::macro_ref::kAddRef);
    CMacroValue count;
    CallProcedure(u"ME_CountDocMacApps", &count, CMacroArgSpec().SetValueRef(&object));
    if (Dereferenced(count).ToLong() == 0) return true;
    CMacroValue agreed;
    // Asking comes before closing: a refusal returns while the close call below has not yet been
    // made.
    CallProcedure(u"ME_QueryCloseDocMacApps", &agreed, CMacroArgSpec().SetValueRef(&object));
    if (!Dereferenced(agreed).ToBool()) return false;
    CallProcedure(u"ME_CloseDocMacApps", nullptr, CMacroArgSpec().SetValueRef(&object));
    const DispatchPtr application = GetApplication();
    RequireMember(static_cast<bool>(application));
    RequireMember(PutPropertyByName(*application, u"Active", CMacroArgSpec().SetBool(1)));
    return true;
}

// Whether the current window's document may be replaced: its macro applications closed and,
// for a document that is unsaved, embedded or the companion application's, the user agreeing.
bool MayReplaceCurrentDocument() {
    const DispatchPtr window = RequiredGlobal(u"Window");
    const DispatchPtr document = RequiredGlobal(u"Document");
    if (!DocumentMacroApplicationsClosed(*document)) return false;
    // The question is skipped only when all three tests pass, so a saved document that runs
    // embedded is still asked about.
    if (ReadBoolMember(*document, u"Saved") && !ReadBoolMember(*window, u"RunEmbedded") &&
        !ReadBoolMember(*document, u"xvlQAM")) {
        return true;
    }
    // Every answer but kGoOn counts as a refusal. That includes kNotShown (-1), so a message that
    // could not be shown keeps the document in place.
    return ShowErrorByCode(load_command_message::kAskBeforeReplace, 1) == message_answer::kGoOn;
}

// After a load into a text-like document: the window set up again for it and the toolbox's
// input attributes shown anew.
void RefreshAfterTextLoad() {
    CMacroValue type;
    ReadMember(*RequiredGlobal(u"Document"), u"Type", type);
    const int32_t code = TypeCodeOf(type);
    // Type codes 10 to 13 go on; 9 or 14, for example, ends the refresh here.
    if (code < 10 || code > 13) return;
    CMacroValue window;
    // The pointer from RequiredGlobal is a temporary released at the end of this statement, so the
    // value takes its own reference.
    window.SetObject(RequiredGlobal(u"Window").Get(), kelto::macro_ref::kAddRef);
    CallProcedure(u"INITIALIZENEWWINDOW", nullptr, CMacroArgSpec().SetValueRef(&window));
    ShowInputStyleAll();
}

// A result of 0 means either that the file was loaded or that the user declined; the caller cannot
// tell the two apart from the number.
int32_t LoadIntoCurrentWindow(const CMacroValue& record, const DispatchPtr& dialogFile, int32_t mode, bool network,
                              int16_t htmlReadType) {
    const int32_t windows = ReadLongMember(*RequiredGlobal(u"Windows"), u"Count");
    const bool madeNew = windows == 0;
    if (madeNew) {
        if (!CreateDocumentWindow(0, nullptr)) return load_result::kNoWindow;
    } else {
        if (!MayReplaceCurrentDocument()) {
            // No load will take over the dialog's file object after a refusal, so it is closed
            // here.
            if (dialogFile) CallPlainMethod(*dialogFile, u"Close");
            return 0;
        }
        // A non-zero answer from the pane join is shown as a message, but the load still goes on.
        if (const int32_t joined = JoinPanesBeforeLoad(); joined != 0) {
            CallProcedure(u"ERRORMSGBOXEX", nullptr, CMacroArgSpec().SetLong(joined));
        }
    }
    const bool recording = IsRecording();
    CMacroValue statement;
    // The statement is prepared before the load and written after it, so the early return on
    // failure records nothing.
    if (recording) LoadStatementArguments(record, statement);
    const int32_t r = FilerNewLoad(record, nullptr, mode, network ? 1 : 0, htmlReadType);
    JumpToFileDialogSearchString(r);
    if (r != 0) {
        // Only a window made by this call is closed again; one that was there before stays open
        // after a failed load.
        if (madeNew) CloseCurrentWindow();
        return r;
    }
    RefreshAfterTextLoad();
    if (recording) RecordStatement(kLoadStatement, statement);
    return r;
}

}  // namespace

int32_t LoadInNewWindow(const CMacroValue& record, int32_t* errorOutput) {
    if (!CreateDocumentWindow(0, nullptr)) {
        if (errorOutput) *errorOutput = window_limit_message::kTooManyWindows;
        return load_result::kNoWindow;
    }
    const bool recording = IsRecording();
    // Unlike LoadIntoCurrentWindow, this path records its statement ahead of the load, and the
    // failure branch below uses kDeleteToMark to take it back.
    if (recording) {
        RecordMark(record_mark::kDeleteToMark);
        RecordMark(record_mark::kClear);
        RecordMark(record_mark::kStartLine);
        RecordLoadStatement(kStartupLoadStatement, record);
    }
    // The last three values stand where LoadIntoCurrentWindow passes the mode, the network flag
    // and the HTML read type; here they are fixed at -1, 0 and -1.
    const int32_t r = FilerNewLoad(record, errorOutput, -1, 0, -1);
    JumpToFileDialogSearchString(r);
    if (r != 0) {
        if (recording) RecordMark(record_mark::kDeleteToMark);
        CloseCurrentWindow();
    }
    return r;
}

void ExecuteDocumentLoad(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& data = Dereferenced(*args.GetItem(0));
    // The dialog data is required, while these two may be left out: the mode then becomes 0 and
    // the file counts as not from the network.
    const CMacroValue* modeArgument = OptionalArgument(args, 1);
    const CMacroValue* networkArgument = OptionalArgument(args, 2);
    const int32_t mode = modeArgument ? modeArgument->ToLong() : 0;
    const bool network = networkArgument && networkArgument->ToBool();

    // Stays -1 unless the load is from the network and a load type text is set; a local load does
    // not call TakeHtmlLoadType at all.
    int16_t htmlReadType = -1;
    if (network) {
        const std::u16string htmlLoadType = TakeHtmlLoadType();
        if (!htmlLoadType.empty()) htmlReadType = HtmlReadTypeOf(htmlLoadType);
    }
    CMacroValue record;
    if (const CMacroValue* element = ArrayElement(data, 3)) record.Copy(*element);
    // Kept apart from the record so that LoadIntoCurrentWindow can close the file object if the
    // user declines. Without element 1 the pointer is null.
    const CMacroValue* first = ArrayElement(record, 1);
    const DispatchPtr dialogFile = first ? ObjectOf(*first) : DispatchPtr();
    result.SetLong(LoadIntoCurrentWindow(record, dialogFile, mode, network, htmlReadType));
}

void ExecuteDocumentKidouLoad(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& data = Dereferenced(*args.GetItem(0));
    CMacroValue record;
    if (const CMacroValue* element = ArrayElement(data, 3)) record.Copy(*element);
    // Three callbacks are handed over: the load of one file into a new window, the change of a
    // record's load type for HTML files, and the recording marks, which do nothing unless a macro
    // is recorded.
    const int32_t r = OpenRecordFiles(
        record, [](const CMacroValue& one) { return LoadInNewWindow(one, nullptr); },
        [](CMacroValue& working, const std::u16string& path, const std::u16string& type) {
            ApplyHtmlAsTextLoadType(working, path, type);
        },
        [] {
            if (!IsRecording()) return;
            RecordMark(record_mark::kClear);
            RecordMark(record_mark::kStartLine);
        });
    CMacroValue name;
    // The dialog data under this name is deleted whether r reports success or failure.
    SetTextValue(name, u"起動読込");
    CallProcedure(u"DELETEDIALOGDATA", nullptr, CMacroArgSpec().SetValueRef(&name), CMacroArgSpec().SetLong(2));
    result.SetLong(r);
}

}  // namespace klib
