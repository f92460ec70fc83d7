/*
 * Takes the files dropped on the program and either opens them in turn or embeds the first in the
 * target window's document. The procedure first looks at the function mode, then activates the
 * application and checks the arguments; only after that does it choose. Embedding needs a target
 * window, at least one file, and a first file that does not pass the load test at kNativeLevel.
 * All other drops go to OpenDroppedFiles, which checks each file but the last before opening it.
 */
#include "library/file/file_drop.h"

#include <cstdint>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/new_open.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kDropIgnoredMode = 9;
// The level asked for a file within a series; kNativeLevel is the one that decides between opening
// and embedding.
constexpr int32_t kLoadableLevel = 1;
constexpr int32_t kNativeLevel = 4;
constexpr int32_t kKindTaken = 3;
constexpr int32_t kKindRefused = -36;
// Compared both with the answer of CheckTargetFilekind and with the user's answer to a message.
constexpr int32_t kAnswerGoOn = 3;
constexpr int32_t kKindRefusedMessage = 0x1030861;
constexpr int32_t kCannotLoadMessage = 0x1030851;
constexpr int32_t kDropStatement = 891;

// The dropped files: the host's collection (its default member by number), or an array of
// names from a script.
std::u16string DroppedName(const CMacroValue& files, int32_t index) {
    // Indexes start at 1 for the collection and for the array alike.
    if (const DispatchPtr collection = ObjectOf(files)) {
        CMacroValue name;
        CallDefaultMember(*collection, name, CMacroArgSpec().SetLong(index));
        return TextOf(kelto::Dereferenced(name));
    }
    const CMacroValue* name = ArrayElement(files, index);
    // An array shorter than the given count raises an error here, so no empty name is passed on to
    // be opened.
    if (!name) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return TextOf(kelto::Dereferenced(*name));
}

// Returns the result of OpenFileEntry; OpenDroppedFiles goes on to the next file only when it is
// 0.
int32_t OpenDropped(const std::u16string& path) {
    CMacroValue file;
    SetTextValue(file, path);
    return OpenFileEntry(file, false, false, -1, false);
}

// What becomes of a checked file: kOpen opens it, kSkip passes over it and goes on with the next,
// kEnd stops the whole drop.
enum class Checked { kOpen, kSkip, kEnd };

// The checks of a file that is not the last of the drop.
Checked CheckDroppedFile(const std::u16string& path) {
    // The information object is opened for the path first, because CheckTargetFilekind takes no
    // path and answers for what the object holds.
    const DispatchPtr info = GetVldocumentObject();
    std::u16string found;
    (void)FilerManageVldocument(*info, path, check_mode::kBeforeLoad, found, CMacroValue(), nullptr, false);
    CMacroValue kind;
    RequireMember(CallMethodByName(*info, u"CheckTargetFilekind", &kind, CMacroArgSpec().SetWide(u"KeltoV8.0Load"),
                                   CMacroArgSpec().SetWide(u"Kelto")));
    int32_t answer = kelto::Dereferenced(kind).ToLong();
    // The user's answer takes the place of the refusal code, so one test below serves both. A kind
    // of -36 with the answer 3 goes on; a kind that is neither 3 nor -36 ends the drop without
    // this message.
    if (answer == kKindRefused) answer = ShowErrorByCode(kKindRefusedMessage, 2);
    // Closed before the answer is tested, so the object is not left open when the drop ends on the
    // next line.
    CallPlainMethod(*info, u"Close");
    if (answer != kAnswerGoOn) return Checked::kEnd;
    CMacroValue value;
    SetTextValue(value, path);
    if (IsKeltoCanLoadFile(value, kLoadableLevel)) return Checked::kOpen;
    // A file that cannot be loaded is left out or ends the drop, as the user answers; it is not
    // opened either way.
    return ShowErrorByCode(kCannotLoadMessage, 1) == kAnswerGoOn ? Checked::kSkip : Checked::kEnd;
}

void OpenDroppedFiles(const CMacroValue& files, int32_t count) {
    // Does nothing for a count below 1.
    for (int32_t i = 1; i <= count; ++i) {
        const std::u16string path = DroppedName(files, i);
        // With three files, 1 and 2 are checked and 3 goes straight to opening.
        if (i < count) {
            const Checked checked = CheckDroppedFile(path);
            if (checked == Checked::kEnd) return;
            if (checked == Checked::kSkip) continue;
        }
        if (OpenDropped(path) != 0) return;
    }
}

void RecordDrop(const std::u16string& path) {
    // Stays empty when the document, its FrameSetup or the TextMargin is missing; the statement is
    // recorded all the same.
    CMacroValue margin;
    if (const DispatchPtr document = GetGlobalObject(u"Document")) {
        CMacroValue setup;
        if (GetPropertyByName(*document, u"FrameSetup", setup)) {
            if (const DispatchPtr frame = ObjectOf(setup)) (void)GetPropertyByName(*frame, u"TextMargin", margin);
        }
    }
    // The statement's ten arguments go by position. Only 2, the path, and 5, the text margin,
    // vary; the others are fixed.
    CMacroValue arguments;
    arguments.MakeArray();
    MacroArray& items = *arguments.GetArray();
    items.Slot(MacroArray::Key{1}).SetLong(2);
    SetTextValue(items.Slot(MacroArray::Key{2}), path);
    items.Slot(MacroArray::Key{3}).SetLong(2);
    items.Slot(MacroArray::Key{4}).SetLong(0);
    items.Slot(MacroArray::Key{5}).SetDouble(kelto::Dereferenced(margin).ToDouble());
    items.Slot(MacroArray::Key{6}).SetLong(1);
    items.Slot(MacroArray::Key{7}).SetLong(0);
    SetTextValue(items.Slot(MacroArray::Key{8}), u"");
    items.Slot(MacroArray::Key{9}).SetLong(1);
    SetTextValue(items.Slot(MacroArray::Key{10}), u"");
    RecordStatement(kDropStatement, arguments);
}

// The first file embedded in the target window's document. A document without embedded objects
// that can be made from a file raises the not-implemented error: the file is never opened
// instead.
void EmbedDroppedFile(kelto::CDispatchPart& target, const std::u16string& path) {
    CMacroValue document;
    CMacroValue objects;
    // Each pointer stays null when its step fails, so the chain runs on without errors and the
    // single test of `objectsPart` below covers all steps.
    DispatchPtr documentPart;
    if (GetPropertyByName(target, u"Document", document)) documentPart = ObjectOf(document);
    DispatchPtr objectsPart;
    if (documentPart && GetPropertyByName(*documentPart, u"OLEObjects", objects)) objectsPart = ObjectOf(objects);
    // The null test must stay in front, as the call after it dereferences the pointer.
    if (!objectsPart || !CallMethodByName(*objectsPart, u"AddFromFile", nullptr, CMacroArgSpec().SetWide(u""),
                                          CMacroArgSpec().SetWide(path.c_str()), CMacroArgSpec().SetBool(0),
                                          CMacroArgSpec().SetBool(0), CMacroArgSpec().SetWide(u""),
                                          CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(u""))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    // Reached only when AddFromFile succeeded, so a failed drop is not recorded.
    if (IsRecording()) RecordDrop(path);
}

}  // namespace

void FilerDropFilesProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue mode;
    CallProcedure(u"GETFUNCTIONMODE", &mode);
    if (kelto::Dereferenced(mode).ToLong() == kDropIgnoredMode) return;
    // The program is brought to the front before any file is opened or a message shown; without an
    // application object this step is left out.
    if (const DispatchPtr application = GetApplication()) {
        RequireMember(PutPropertyByName(*application, u"Active", CMacroArgSpec().SetBool(1)));
    }
    const int32_t count = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const CMacroValue& files = kelto::Dereferenced(*args.GetItem(1));
    // Checked before the count, so a wrong second argument raises the error even when the count is
    // 0.
    if (!ObjectOf(files) && files.GetType() != kelto::macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const DispatchPtr target = ObjectOf(*args.GetItem(4));
    // A count below 1 must not reach DroppedName below, which asks for file 1; in OpenDroppedFiles
    // the loop then simply does not run.
    if (!target || count < 1) {
        OpenDroppedFiles(files, count);
        return;
    }
    const std::u16string first = DroppedName(files, 1);
    CMacroValue value;
    SetTextValue(value, first);
    // The first name decides for the whole drop: if it passes, all files are opened, otherwise it
    // alone is embedded and the rest are not looked at.
    if (IsKeltoCanLoadFile(value, kNativeLevel)) {
        OpenDroppedFiles(files, count);
        return;
    }
    EmbedDroppedFile(*target, first);
}

}  // namespace klib
