/*
 * Plays the host's side of a coded message with one automation object: calls that create, find or
 * add something answer with the object itself, so the library can walk from engine to message to
 * dialog without meeting a second one. GetErrorMessage records the code that GetPlaceFolderCount
 * and Add read afterwards, so both speak of the message looked up last. Callers see buttons as
 * positions counted from 1, while queued answers are identifiers, and DoModal turns one into the
 * other.
 */
#include "tests/library/messages/message_host_fixture.h"

#include <algorithm>
#include <array>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "library/errors/coded_message_lookup.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

struct FakeButton {
    const char16_t* caption;  // the access key first
    int32_t id;
};
// The order fixes the button numbers, since GetButtons, GetButtonId and DoModal count from it:
// number 1 is identifier 5 and number 4 is identifier 2.
constexpr std::array<FakeButton, 5> kButtons{{
    {u"Yはい", 5}, {u"Nいいえ", 6}, {u"Cキャンセル", 4}, {u"R再試行", 2}, {u"G続行", 3}}};

}  // namespace

void CFakeMessageHost::CreateObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeMessageHost::AddFile(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CFakeMessageHost::GetErrorMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    code_ = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeMessageHost::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(2); }

void CFakeMessageHost::GetMessage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{1}), u"message");
}

void CFakeMessageHost::GetPlaceFolderCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(placeholderCodes.contains(code_) ? 1 : 0);
}

// The assigned value arrives apart from the indexed arguments, hence GetPutValue. It is copied so
// that a test can look at it after the call has ended.
void CFakeMessageHost::PutPlaceFolder(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    placeholders.Clear();
    placeholders.Copy(kelto::Dereferenced(*args.GetPutValue()));
}

void CFakeMessageHost::GetButtons(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    int32_t number = 0;
    for (const FakeButton& button : kButtons) {
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{++number}), button.caption);
    }
}

void CFakeMessageHost::GetFocus(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(1); }

void CFakeMessageHost::GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t number = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Number 3 reads kButtons[2] and gives 4; numbers 0 and 6 lie outside the table and give 0
    // instead of indexing it.
    result.SetLong(number >= 1 && number <= static_cast<int32_t>(kButtons.size()) ? kButtons[number - 1].id : 0);
}

void CFakeMessageHost::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Recording happens here, before the dialog runs, because DoModal decides from the last entry
    // how to answer.
    shown.emplace_back(code_, TextOf(kelto::Dereferenced(*args.GetItem(0))));
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakeMessageHost::DoModal(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(0);  // the self-closing confirmation closes by its timer
    // This return comes before the queue is touched, so a dialog other than "MsgBox" uses up no
    // queued answer.
    if (shown.empty() || shown.back().second != u"MsgBox") return;
    int32_t answer = standingAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // Answer 4 is found at index 2 and gives button 3. An identifier no button has, such as the
    // default standing answer 0, leaves the result at 0.
    const auto found =
        std::find_if(kButtons.begin(), kButtons.end(), [&](const FakeButton& button) { return button.id == answer; });
    if (found != kButtons.end()) result.SetLong(static_cast<int32_t>(found - kButtons.begin()) + 1);
}

// part_ holds the reference that keeps the object alive, and host_ is a plain pointer valid for as
// long.
ScopedMessageHost::ScopedMessageHost() : host_(new CFakeMessageHost), part_(kelto::AdoptDispatch(host_)) {
    ReleaseSharedErrMsgFile();
    kelto::RegisterGlobalObject(u"MacroEngine", part_);
    kelto::RegisterGlobalObject(u"Dialogs", part_);
}

ScopedMessageHost::~ScopedMessageHost() {
    // CreateObject hands out this very host, so the library's shared object must be let go before
    // the host's registrations end.
    ReleaseSharedErrMsgFile();
    kelto::RegisterGlobalObject(u"MacroEngine", nullptr);
    kelto::RegisterGlobalObject(u"Dialogs", nullptr);
}

}  // namespace klib::test
