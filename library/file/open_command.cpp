/*
 * Carries out the opens that the dialog data asks for and keeps two texts that steer them.
 * ExecuteDocumentOpen takes the load record from the data, OpenRecordFiles turns it into one call
 * per path, and OpenLoadRecord takes one file through window, recording, load, search and
 * clean-up. The HTML load type and the search text wait in function-local statics between the
 * procedure that sets them and the open that takes them, so they have to be set before that open.
 */
#include "library/file/open_command.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "library/file/file_load.h"
#include "library/file/load_services.h"
#include "library/file/load_statement.h"
#include "library/frame/macro_recording.h"
#include "library/file/macro_value_reading.h"
#include "library/startup/print_image.h"
#include "library/file/save_types.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kOpenStatement = 1452;

// Handed out by reference so that the setter and the taking exchange work on the same text, which
// lasts from one macro call to the next.
std::u16string& StoredHtmlLoadType() {
    static std::u16string type;
    return type;
}

std::u16string& StoredSearchString() {
    static std::u16string text;
    return text;
}

bool BoolProperty(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue held;
    RequireMember(GetPropertyByName(object, name, held));
    return held.ToBool();
}

// Null when the value is no array or has no such key. The pointer leads to the stored item itself,
// not to a copy, so it is good only while the array keeps that item.
const CMacroValue* Element(const CMacroValue& array, int32_t index) {
    const CMacroValue& resolved = Dereferenced(array);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    const CMacroValue* element = resolved.GetArray()->Find(MacroArray::Key{index});
    return element ? &Dereferenced(*element) : nullptr;
}

// The load type of a record's element 3: a load-type name's number, else the number.
int32_t LoadTypeOfRecord(const CMacroValue& record) {
    const CMacroValue* type = Element(record, 3);
    if (!type) return 0;
    return IsTextValue(*type) ? LoadTypeFromName(TextOf(*type)) : type->ToLong();
}

// `array` must already hold an array. The item is cleared afterwards so that the caller can fill
// it again, as OpenRecordFiles does for the path and then the load type.
void PutItem(CMacroValue& array, int32_t index, CMacroValue& item) {
    SetArrayItemByIndex(*array.GetArray(), index, item);
    item.Clear();
}

// The statement that replays an open: the name, the load type (for the open command a text or
// HTML file chosen through its file object records its own type when the record says "Auto"),
// Form, Fast, Forced and, for the open command's text and HTML, the text code set unless it is
// empty or "Through".
void RecordOpenStatementOf(const CMacroValue& record, OpenRecording recording) {
    const bool openCommand = recording == OpenRecording::kOpenCommand;
    CMacroValue arguments;
    LoadStatementArguments(record, arguments, openCommand);
    if (openCommand) {
        const DispatchPtr window = GetGlobalObject(u"Window");
        RequireMember(static_cast<bool>(window));
        RequireMember(PutPropertyByName(*window, u"MacroRecording", CMacroArgSpec().SetBool(1)));
    }
    RecordMark(record_mark::kDeleteToMark);
    RecordMark(record_mark::kClear);
    RecordMark(record_mark::kStartLine);
    RecordStatement(kOpenStatement, arguments);
}

// Opens one file into a new or reused window.
int32_t OpenLoadRecord(const CMacroValue& record, int32_t mode, int32_t fromNetwork, int16_t htmlReadType) {
    int32_t madeNew = 0;
    if (OpenWindowForLoad(0, &madeNew) != 1) {
        if (madeNew) CloseCurrentWindow();
        return load_result::kNoWindow;
    }
    // Asked once, before the load, so that the recording and its withdrawal below follow the same
    // answer even if the load changes the recorder's state.
    const bool recording = IsRecording();
    if (recording) RecordOpenStatementOf(record, OpenRecording::kOpenCommand);
    const int32_t r = FilerNewLoad(record, nullptr, mode, fromNetwork, htmlReadType);
    // Called after a failed load too, because it also empties the stored text. With several paths
    // the first load uses the text up and the later ones search for nothing.
    JumpToFileDialogSearchString(r);
    // The statement was recorded before the load, so a failed load needs this mark to follow it.
    if (r != 0 && recording) RecordMark(record_mark::kDeleteToMark);
    // Only a window made for this load is closed; a reused one stays open after a failure.
    if (r != 0 && madeNew) CloseCurrentWindow();
    RestoreScreenSettings();
    return r;
}

}  // namespace

void RecordOpenStatement(const CMacroValue& record, OpenRecording form) { RecordOpenStatementOf(record, form); }

void SetHtmlLoadType(std::u16string type) { StoredHtmlLoadType() = std::move(type); }

std::u16string TakeHtmlLoadType() { return std::exchange(StoredHtmlLoadType(), std::u16string()); }

int16_t HtmlReadTypeOf(const std::u16string& htmlLoadType) {
    if (htmlLoadType.empty()) return -1;
    return htmlLoadType == u"Text" ? 2 : 1;
}

// For paths A, B and C where B answers 5: A is opened and `betweenFiles` runs, B ends the loop
// with 5, and C is not tried.
int32_t OpenRecordFiles(const CMacroValue& record, const OpenOneFile& openOne, const ApplyHtmlLoadType& applyHtml,
                        const std::function<void()>& betweenFiles) {
    const CMacroValue* files = Element(record, 1);
    // A single file gets the caller's record itself: no working copy, no HTML load type taken, no
    // `betweenFiles`.
    if (!files || files->GetType() != kelto::macro_type::kArray || !files->GetArray()) return openOne(record);

    CMacroValue working;
    working.Copy(Dereferenced(record));
    const std::u16string htmlLoadType = TakeHtmlLoadType();
    // Read before the loop because `applyHtml` may change the type in the working copy.
    const int32_t firstLoadType = LoadTypeOfRecord(working);
    // The paths, read before the loop: the working copy's element 1 changes meanwhile.
    std::vector<std::u16string> paths;
    const uint32_t count = files->GetArray()->Count();
    for (uint32_t i = 1; i <= count; ++i) {
        // The paths are expected under the keys 1 to count; a missing key gives an empty path,
        // which is still passed to `openOne`.
        const CMacroValue* path = files->GetArray()->Find(MacroArray::Key{static_cast<int32_t>(i)});
        paths.push_back(path ? TextOf(*path) : std::u16string());
    }
    for (const std::u16string& path : paths) {
        // Runs before element 1 gets the new path, which is why the path is passed separately.
        if (!htmlLoadType.empty()) applyHtml(working, path, htmlLoadType);
        CMacroValue item;
        SetTextValue(item, path);
        PutItem(working, 1, item);
        const int32_t r = openOne(working);
        // Put back before the result is checked, so the next `applyHtml` starts from the first
        // type and not from one chosen for the previous file. A type given by name comes back as
        // its number.
        item.SetLong(firstLoadType);
        PutItem(working, 3, item);
        if (r != 0) return r;
        betweenFiles();
    }
    return 0;
}

void CloseCurrentWindow() {
    if (const DispatchPtr window = GetGlobalObject(u"Window"))
        RequireMember(CallMethodByName(*window, u"Close", nullptr));
}

int32_t OpenWindowForLoad(int32_t newWindowKind, int32_t* madeNew) {
    // Assumed new from the start; only the reuse branch below sets it back to 0.
    if (madeNew) *madeNew = 1;
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    RequireMember(static_cast<bool>(windows));
    CMacroValue count;
    RequireMember(GetPropertyByName(*windows, u"Count", count));
    // Reuse is considered only for a sole window: with two open, even an empty one is passed over
    // and KELTOFILENEW is called.
    if (count.ToLong() == 1) {
        const DispatchPtr window = GetGlobalObject(u"Window");
        const DispatchPtr document = GetGlobalObject(u"Document");
        if (window && document && BoolProperty(*document, u"IsEmpty") && BoolProperty(*document, u"xvlIsNew") &&
            !BoolProperty(*window, u"RunEmbedded") && !BoolProperty(*document, u"xvlQAM")) {
            if (madeNew) *madeNew = 0;
            return 1;
        }
    }
    CMacroValue made;
    CallProcedure(u"KELTOFILENEW", &made, CMacroArgSpec().SetLong(newWindowKind), CMacroArgSpec().SetLong(0));
    return Dereferenced(made).ToLong();
}

void JumpToFileDialogSearchString(int32_t loadResult) {
    // Emptied before the result is looked at, so a failed load uses the text up as well.
    const std::u16string text = std::exchange(StoredSearchString(), std::u16string());
    if (loadResult != 0 || text.empty()) return;
    const DispatchPtr cursor = GetGlobalObject(u"Cursor");
    RequireMember(static_cast<bool>(cursor));
    RequireMember(CallMethodByName(*cursor, u"JumpText", nullptr, CMacroArgSpec().SetLong(1)));
    RequireMember(CallMethodByName(*cursor, u"JumpStart", nullptr));
    CallProcedure(u"SETJIASRULEDATA", nullptr);
    CMacroValue searched;
    CMacroValue search;
    SetTextValue(search, text);
    const CMacroArgSpec zero = CMacroArgSpec().SetLong(0);
    CallProcedure(u"SEARCH_STRING", &searched, CMacroArgSpec().SetValueRef(&search), CMacroArgSpec().SetLong(3),
                  CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(1), zero, zero, zero, zero, zero);
    // Only a search that answers 0 adds its text to the history.
    if (Dereferenced(searched).ToLong() == 0) {
        CallProcedure(u"ADDSTRINGHISTORY", nullptr, CMacroArgSpec().SetValueRef(&search), zero);
    }
}

void ExecuteDocumentOpen(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& data = Dereferenced(*args.GetItem(0));
    const CMacroValue* modeArgument = args.GetCount() > 1 ? args.GetItem(1) : nullptr;
    const CMacroValue* networkArgument = args.GetCount() > 2 ? args.GetItem(2) : nullptr;
    // An omitted or empty mode counts as 0, and an omitted or empty network argument as false.
    const int32_t mode = modeArgument && !IsEmptyValue(*modeArgument) ? modeArgument->ToLong() : 0;
    const bool network = networkArgument && !IsEmptyValue(*networkArgument) && networkArgument->ToBool();

    CMacroValue record;
    // Without an element 3 the record stays empty, and OpenRecordFiles passes it on as a single
    // file.
    if (const CMacroValue* element = Element(data, 3)) record.Copy(*element);
    // A network open takes the HTML type here, so OpenRecordFiles then finds it empty and skips
    // `applyHtml`; "Text" reaches the load as read type 2. Otherwise -1 is passed and the type is
    // left for OpenRecordFiles to take.
    const int16_t htmlReadType = network ? HtmlReadTypeOf(TakeHtmlLoadType()) : int16_t{-1};
    const int32_t r = OpenRecordFiles(
        record, [&](const CMacroValue& one) { return OpenLoadRecord(one, mode, network ? 1 : 0, htmlReadType); },
        [](CMacroValue& working, const std::u16string& path, const std::u16string& type) {
            ApplyHtmlAsTextLoadType(working, path, type);
        },
        [] {
            // Runs after the last opened file too, not only between two files.
            if (!IsRecording()) return;
            RecordMark(record_mark::kClear);
            RecordMark(record_mark::kStartLine);
        });
    CMacroValue name;
    SetTextValue(name, u"開く");
    // Done whether the opens succeeded or not; `r` is already settled.
    CallProcedure(u"DELETEDIALOGDATA", nullptr, CMacroArgSpec().SetValueRef(&name), CMacroArgSpec().SetLong(2));
    result.SetLong(r);
}

void SetHtmlLoadTypeProcedure(kelto::CMacroArgs& args, CMacroValue&) { SetHtmlLoadType(TextOf(*args.GetItem(0))); }

void SetFileDialogSearchString(kelto::CMacroArgs& args, CMacroValue&) {
    StoredSearchString() = TextOf(*args.GetItem(0));
}

}  // namespace klib
