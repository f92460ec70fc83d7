#include "tests/library/file/send_to_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

void CSendToShortcut::GetErrorCode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(errorCode); }

void CSendToShortcut::GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string file = TextOf(kelto::Dereferenced(*args.GetItem(0)));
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
        result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
    }
}

void CSendToEngine::GetShortPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    SetTextValue(result, TextOf(kelto::Dereferenced(*args.GetItem(0))));
}

std::vector<StartedProgram>& StartedPrograms() {
    static std::vector<StartedProgram> started;
    return started;
}

void SendToStartProgram(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    StartedProgram start{TextOf(kelto::Dereferenced(*args.GetItem(0))), {}};
    const kelto::CMacroValue& list = kelto::Dereferenced(*args.GetItem(1));
    if (list.GetArray()) {
        list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& item) {
            start.arguments.push_back(TextOf(item));
        });
    }
    StartedPrograms().push_back(std::move(start));
}

}  // namespace klib::test
