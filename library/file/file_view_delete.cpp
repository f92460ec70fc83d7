/*
 * Deletes what is selected in a file view after a confirmation, and then returns the focus to the
 * view. The view's state and its parent are checked first, since some parents take over the
 * deletion completely. Otherwise the selected names are collected, the user is asked a question
 * that depends on how many there are and what they name, and the view's Files object performs each
 * deletion.
 */
#include "library/file/file_view_delete.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/file_existence.h"
#include "library/file/load_services.h"
#include "library/file/macro_value_reading.h"
#include "library/file/save_dialog_options.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kUnlistedState = 3;
constexpr int32_t kSingleFileState = 2;
constexpr int32_t kAnswerYes = 5;
constexpr int32_t kDeleteSeveralMessage = 0x10307cc;
constexpr int32_t kDeleteFileMessage = 0x10307e7;
constexpr int32_t kDeleteFolderMessage = 0x10307e8;
constexpr int32_t kNothingToDeleteMessage = 0x10307e9;

// A member's value; empty when the object has no such member.
void Read(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& out) {
    out.Clear();
    if (!GetPropertyByName(object, name, out)) out.Clear();
}

// The value is dereferenced before it is converted, so a property that answers with a reference
// reads like a direct one.
std::u16string ReadText(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    Read(object, name, value);
    return TextOf(kelto::Dereferenced(value));
}

int32_t ReadLong(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    Read(object, name, value);
    return kelto::Dereferenced(value).ToLong();
}

DispatchPtr ReadObject(kelto::CDispatchPart& object, const char16_t* name) {
    CMacroValue value;
    Read(object, name, value);
    return ObjectOf(value);
}

// Only a to z change; other letters, full-width ones included, stay as they are.
std::u16string UpperAscii(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; });
    return text;
}

// The history and URL views' parents delete their entries themselves.
bool ParentDeletesItself(kelto::CDispatchPart& view) {
    const DispatchPtr parent = ReadObject(view, u"Parent");
    if (!parent) return false;
    const std::u16string name = UpperAscii(ReadText(*parent, u"Name"));
    constexpr size_t kShortestOwnName = 5;
    // After upper-casing, "fileh01" matches as a whole, and a name of five or more characters
    // matches if it contains "HTUR". So "HTUR" alone is too short, while "HTUR1" passes.
    if (name.size() < kShortestOwnName || (name.find(u"HTUR") == std::u16string::npos && name != u"FILEH01")) {
        return false;
    }
    // No question is asked here before the parent's DeleteFile. The true answer makes the caller
    // stop, so the selection is not deleted a second time.
    RequireMember(CallMethodByName(*parent, u"DeleteFile", nullptr));
    return true;
}

// `Files`.`Delete` of the name: its answer.
int32_t DeleteListed(kelto::CDispatchPart& files, const std::u16string& name) {
    // The several-files loop treats a negative answer as a signal to stop.
    CMacroValue answer;
    RequireMember(CallMethodByName(files, u"Delete", &answer, CMacroArgSpec().SetWide(name.c_str())));
    return kelto::Dereferenced(answer).ToLong();
}

int32_t AskWithName(int32_t code, const char16_t* placeholder, const std::u16string& name) {
    CMacroValue placeholders;
    placeholders.MakeArray();
    SetTextValue(placeholders.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(placeholder)}),
                 DisplayNameForMessage(name));
    return ShowErrorByCode(code, &placeholders, 1);
}

void DeleteSelected(kelto::CDispatchPart& view) {
    const DispatchPtr files = ReadObject(view, u"Files");
    if (!files || ReadLong(*files, u"Count") == 0) return;
    const std::u16string folder = ReadText(view, u"Path");
    const int32_t state = ReadLong(view, u"State");
    if (state == kUnlistedState) return;
    // In state 2 the file named by the view must exist, or nothing happens and no message is
    // shown.
    if (state == kSingleFileState && !FileExistsAsFile(folder + ReadText(view, u"FILENAME"))) return;
    if (ParentDeletesItself(view)) return;

    const DispatchPtr selects = ReadObject(view, u"Selects");
    const int32_t count = selects ? ReadLong(*selects, u"Count") : 0;
    std::vector<std::u16string> names;
    // The names are gathered before anything is deleted, so the loop does not depend on how the
    // selection changes during deletion. Selects is numbered from 1.
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue selected;
        CallDefaultMember(*selects, selected, CMacroArgSpec().SetLong(i));
        const DispatchPtr entry = ObjectOf(selected);
        // An entry that is not an object still adds an empty name, which keeps the number of names
        // equal to the selection count that chooses the question.
        names.push_back(entry ? ReadText(*entry, u"FILENAME") : std::u16string());
    }
    if (names.empty()) return;
    if (names.size() > 1) {
        // One question covers the whole selection. Files deleted before a negative answer stay
        // deleted, and the remaining ones are left alone.
        if (ShowErrorByCode(kDeleteSeveralMessage, 1) != kAnswerYes) return;
        for (const std::u16string& name : names) {
            if (DeleteListed(*files, name) < 0) return;
        }
        return;
    }
    const std::u16string& name = names.front();
    // Folder and name are joined without a separator, so the view's Path has to end in one.
    const std::u16string path = folder + name;
    // The kind of entry only selects the message and its placeholder; files and folders are both
    // deleted through the same Files call.
    if (FileExistsAsFile(path)) {
        if (AskWithName(kDeleteFileMessage, u"FILE", name) == kAnswerYes) DeleteListed(*files, name);
    } else if (FileExistsAsFolder(path)) {
        if (AskWithName(kDeleteFolderMessage, u"FOLDER", name) == kAnswerYes) DeleteListed(*files, name);
    } else {
        ShowErrorByCode(kNothingToDeleteMessage, 1);
    }
}

}  // namespace

void FilerDeleteFileProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr view = RequireObject(kelto::Dereferenced(*args.GetItem(0)));
    DeleteSelected(*view);
    RequireMember(CallMethodByName(*view, u"SetFocus", nullptr));
}

}  // namespace klib
