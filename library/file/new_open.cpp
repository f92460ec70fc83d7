/*
 * Opens a file or a new document in a window and reports the outcome as a number. Both macro
 * procedures reduce their arguments to one value, and OpenFileEntry does the work: it resolves a
 * recent-file number to its record, gets a window, records the statement if a recording runs, and
 * then loads. The order matters, since an empty recent place must be found before a window is
 * opened, and a failed load has to undo the steps before it.
 */
#include "library/file/new_open.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/file_load.h"
#include "library/file/macro_value_reading.h"
#include "library/file/open_command.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/utf16_string.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kPathTypeInternet = 3;

enum class OpenKind { kNumber, kNewDocument, kPath };

// The recent-file entry "Path" + number into `record`; false when that place is empty.
bool RecentFileRecord(int32_t number, CMacroValue& record, bool& fromNetwork) {
    // Number 3 looks up the entry "Path3".
    const std::u16string name = u"Path" + plat::Utf8ToUtf16(std::to_string(number));
    CallProcedure(u"GETREGFILEHISTORY", &record, CMacroArgSpec().SetWide(name.c_str()));
    const CMacroValue* path = ArrayElement(Dereferenced(record), 1);
    if (path == nullptr || TextOf(*path).empty()) return false;
    CMacroValue utility;
    CallProcedure(u"GETVLDOCUTILITY", &utility);
    if (const auto part = ObjectOf(Dereferenced(utility))) {
        CMacroValue type;
        const std::u16string text = TextOf(*path);
        // `fromNetwork` is set here but not reset, so a true from the caller stays. Without the
        // utility, or if its call fails, the flag keeps the caller's value.
        if (CallMethodByName(*part, u"CheckPathType", &type, CMacroArgSpec().SetWide(text.c_str())) &&
            type.ToLong() == kPathTypeInternet) {
            fromNetwork = true;
        }
    }
    return true;
}

int32_t NewDocumentWindow() {
    CMacroValue made;
    CallProcedure(u"KELTOFILENEW", &made, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0));
    return Dereferenced(made).ToBool() ? 0 : -1;
}

// The type of `file` carries the choice to OpenFileEntry: a long is looked up in the recent-file
// list, a text is opened as a path. The text "3" is therefore a file named 3, while the number 3
// is the third recent place.
int32_t OpenByKind(OpenKind kind, const CMacroValue& value) {
    if (kind == OpenKind::kNewDocument) return NewDocumentWindow();
    CMacroValue file;
    if (kind == OpenKind::kNumber) {
        file.SetLong(value.ToLong());
    } else {
        SetTextValue(file, TextOf(value));
    }
    return OpenFileEntry(file, false, false, -1, false);
}

// A path as the load record of a plain path; a record as it is.
void LoadRecordOf(const CMacroValue& record, CMacroValue& made) {
    made.Clear();
    if (record.GetType() == kelto::macro_type::kArray) {
        made.Copy(record);
        return;
    }
    // The same element layout that LoadStatementArguments reads: 1 is the file, 3 the load type
    // with 0 for automatic, 5 Fast switched on, and 9 an empty text code set.
    made.MakeArray();
    kelto::MacroArray& items = *made.GetArray();
    SetTextValue(items.Slot(kelto::MacroArray::Key{1}), TextOf(record));
    SetTextValue(items.Slot(kelto::MacroArray::Key{2}), u"");
    for (const int32_t index : {3, 4, 6, 7, 8}) items.Slot(kelto::MacroArray::Key{index}).SetLong(0);
    items.Slot(kelto::MacroArray::Key{5}).SetLong(1);
    SetTextValue(items.Slot(kelto::MacroArray::Key{9}), u"");
}

}  // namespace

int32_t OpenFileEntry(const CMacroValue& file, bool windowState, bool form, int32_t loadMode, bool fromNetwork) {
    const CMacroValue& given = Dereferenced(file);
    CMacroValue record;
    const uint32_t type = given.GetType();
    // The numeric types are tested as one range of type codes, so this depends on their order. A
    // bool falls inside it and is read as a recent-file number.
    const bool number = type >= kelto::macro_type::kBool && type <= kelto::macro_type::kDouble;
    if (!number) {
        // A path, or a load record used as it is.
        record.Copy(given);
    } else if (!RecentFileRecord(given.ToLong(), record, fromNetwork)) {
        return 0;
    }
    int32_t madeNew = 0;
    // `madeNew` tells a window made for this load from a reused one. Only a window made here is
    // closed on failure, so a reused window stays open.
    if (OpenWindowForLoad(0, &madeNew) != 1) {
        if (madeNew) CloseCurrentWindow();
        return -1;
    }
    // Only a record has an element 4 for Form; a plain path goes on unchanged.
    if (form && record.GetType() == kelto::macro_type::kArray) {
        record.GetArray()->Slot(kelto::MacroArray::Key{4}).SetBool(1);
    }
    // Asked once and kept, so that the mark after a failed load is sent exactly when a statement
    // was recorded before it.
    const bool recording = IsRecording();
    if (recording) {
        CMacroValue recorded;
        // The record is completed in a separate value, so the load below still gets the path or
        // record as it was given.
        LoadRecordOf(record, recorded);
        RecordOpenStatement(recorded, OpenRecording::kByPath);
    }
    if (windowState) {
        if (const auto window = GetGlobalObject(u"Window")) {
            RequireMember(PutPropertyByName(*window, u"WindowState", CMacroArgSpec().SetLong(1)));
        }
    }
    const int32_t r = FilerNewLoad(record, nullptr, loadMode, fromNetwork ? 1 : 0, -1);
    // The statement went in before the load, so the recorder is told about the failure here. This
    // comes before the window is closed.
    if (r != 0 && recording) RecordMark(record_mark::kDeleteToMark);
    if (r != 0 && madeNew) CloseCurrentWindow();
    return r;
}

void FilerNewOpen(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(OpenFileEntry(*args.GetItem(0), false, false, -1, false));
}

void KeltoFileNewOpen(kelto::CMacroArgs& args, CMacroValue& result) {
    if (args.GetCount() >= 3) {
        const int32_t kind = Dereferenced(*args.GetItem(0)).ToLong();
        // For example, (2, 0, "a.txt") opens the path from the third argument, and (0, 4, "")
        // opens recent place 4 from the second. Kind 1 ignores the value it is passed.
        const OpenKind open = kind == 1 ? OpenKind::kNewDocument : kind == 2 ? OpenKind::kPath : OpenKind::kNumber;
        result.SetLong(OpenByKind(open, Dereferenced(*args.GetItem(open == OpenKind::kPath ? 2 : 1))));
        return;
    }
    // With one or two arguments only the first is read.
    const CMacroValue* given = args.GetCount() > 0 ? &Dereferenced(*args.GetItem(0)) : nullptr;
    if (given == nullptr || IsEmptyValue(*given) ||
        (given->GetType() == kelto::macro_type::kString && TextOf(*given).empty())) {
        result.SetLong(NewDocumentWindow());
        return;
    }
    // Empty values and empty texts are already handled, so a string here is a path with at least
    // one character.
    const OpenKind kind = given->GetType() == kelto::macro_type::kString ? OpenKind::kPath : OpenKind::kNumber;
    result.SetLong(OpenByKind(kind, *given));
}

}  // namespace klib
