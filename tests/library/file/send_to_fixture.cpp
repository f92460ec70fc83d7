/*
 * Replaces the objects and procedures used for sending files and inserting pictures with ones that
 * record calls instead of carrying them out. The engine hands out the shortcut object or itself,
 * and the shortcut resolves file names from a table. Started programs and recorded statements
 * collect in function-local statics, which last for the whole process and keep their contents from
 * test to test until cleared. The picture classes lead from document to item to control and write
 * what happens to them into a log they only point to.
 */
#include "tests/library/file/send_to_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

void CSendToShortcut::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode); }

// Looks the target up by bare file name and sets errorCode on the way, 1 for not found and 0 for
// found. GetErrorCode therefore speaks of the latest lookup and has to be asked after it.
void CSendToShortcut::GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string file = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole string is the key.
    // A path like /s/a.lnk is looked up as a.lnk.
    const auto found = targets.find(file.substr(file.find_last_of(u'/') + 1));
    errorCode = found == targets.end() ? 1 : 0;
    SetTextValue(result, found == targets.end() ? u"" : found->second);
}

void CSendToShortcut::GetSendToDirectory(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, folder);
}

void CSendToEngine::CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (TextOf(kelto::Dereferenced(*args.GetItem(0))) == u"VL.ShortBCut.1") {
        result.SetObject(&shortcut->DispatchPart(), kelto::macro_ref::kAddRef);
    } else {
        // Any other program ID gets the engine itself, which must then also answer the calls meant
        // for that object, GetShortPath among them.
        result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

void CSendToEngine::GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The path comes back unchanged, so a test can compare with the path it passed in.
    SetTextValue(result, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

std::vector<StartedProgram>& StartedPrograms() {
    static std::vector<StartedProgram> started;
    return started;
}

void SendToStartProgram(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StartedProgram start{TextOf(kelto::Dereferenced(*args.GetItem(0))), {}};
    const kelto::CMacroValue& list = kelto::Dereferenced(*args.GetItem(1));
    // A second argument that is no array leaves the argument list empty, and the start is still
    // recorded.
    if (list.GetArray()) {
        list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
            start.arguments.push_back(TextOf(item));
        });
    }
    StartedPrograms().push_back(std::move(start));
}

PictureRecorder& Recorder() {
    static PictureRecorder recorder;
    return recorder;
}

void SendToIsRecording(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Recorder().recording ? 1 : 0); }

void SendToRecordMacro(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecordedPictureStatement statement{kelto::Dereferenced(*args.GetItem(0)).ToLong(), {}};
    const kelto::CMacroValue& list = kelto::Dereferenced(*args.GetItem(1));
    // Eight texts are stored whatever the list holds, so argument i is always at position i - 1.
    // With elements 1 and 3 only, position 1 and positions 3 to 7 are "". A missing element thus
    // looks the same as an empty text.
    for (int32_t i = 1; i <= 8; ++i) {
        const kelto::CMacroValue* item = list.GetArray() ? list.GetArray()->Find(kelto::MacroArray::Key{i}) : nullptr;
        statement.arguments.push_back(item ? TextOf(*item) : u"");
    }
    Recorder().recorded.push_back(std::move(statement));
}

namespace {

// Writes a put as name=value, for example Stretch=1 for the text 1. The entries keep the order of
// the puts, and log must be set before the first one.
void LogPut(std::vector<std::u16string>* log, const char16_t* name, kelto::CMacroArgs& args) {
    log->push_back(std::u16string(name) + u"=" + TextOf(*args.GetPutValue()));
}

}  // namespace

void CPictureControl::PutPicture(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut(log, u"Picture", args); }
void CPictureControl::PutClipfile(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut(log, u"Clipfile", args); }
void CPictureControl::PutTransparent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogPut(log, u"Transparent", args);
}
void CPictureControl::PutStretch(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut(log, u"Stretch", args); }
void CPictureControl::PutMstretch(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut(log, u"Mstretch", args); }
void CPictureControl::PutStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut(log, u"Style", args); }
// Reads as 0 whatever was put before; a put Style is found only in the log.
void CPictureControl::GetStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CPictureItem::GetObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&control->DispatchPart(), kelto::macro_ref::kAddRef);
}
// Only the name is logged here, so a test can check that and when the URL was put, but not its
// value.
void CPictureItem::PutSourceUrl(kelto::CMacroArgs&, kelto::CMacroValue&) { log->push_back(u"xvlSourceURL"); }
void CPictureItem::UpdateFromServer(kelto::CMacroArgs&, kelto::CMacroValue&) { log->push_back(u"UpdateFromServer"); }
void CPictureItem::DoVerb(kelto::CMacroArgs&, kelto::CMacroValue&) { log->push_back(u"DoVerb"); }

void CPictureDocument::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
// The program ID is the second argument, index 1, and is noted even when there is no item. In that
// case result stays untouched, which lets a test play an insertion that yields no object.
void CPictureDocument::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    addedProgId = TextOf(kelto::Dereferenced(*args.GetItem(1)));
    if (item) result.SetObject(&item->DispatchPart(), kelto::macro_ref::kAddRef);
}
// The index is ignored: every lookup gives the one item, or leaves result alone when there is
// none.
void CPictureDocument::Item(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (item) result.SetObject(&item->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test
