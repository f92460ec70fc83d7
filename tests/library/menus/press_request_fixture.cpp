/*
 * Answers by-name calls with canned values and notes what was asked, so a test can check both.
 * Members read from CMacroArgs and write into a CMacroValue. Clipboard and popup menu objects are
 * made afresh on each request, so what they report or log goes through the shared Press() state
 * rather than their own fields. That state lasts as long as the process, and a later test sees
 * what an earlier one left unless it is put back.
 */
#include "tests/library/menus/press_request_fixture.h"

#include <string>

#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string TextOfArgument(CMacroArgs& args, uint32_t index) { return TextOf(kelto::Dereferenced(*args.GetItem(index))); }

// "cmd12" gives 12 and a name without the prefix gives 0. The prefix with no number after it makes
// std::stoi throw.
int32_t IdOfName(const std::u16string& name) {
    return name.rfind(u"cmd", 0) == 0 ? std::stoi(std::string(name.begin() + 3, name.end())) : 0;
}

}  // namespace

PressAnswers& Press() {
    static PressAnswers answers;
    return answers;
}

void CFakePressButton::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakePressButton::GetTagNumber(CMacroArgs&, CMacroValue& result) { result.SetLong(tagNumber); }
void CFakePressButton::GetIconName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, icon); }
void CFakePressButton::PutCancelPush(CMacroArgs& args, CMacroValue&) {
    // Stored as 1 or 0, so -1 still tells a test that the member was never put.
    cancelPush = kelto::Dereferenced(*args.GetItem(0)).ToBool() ? 1 : 0;
}
void CFakePressButton::PutHintText(CMacroArgs& args, CMacroValue&) { hint = TextOfArgument(args, 0); }

void CFakePressStatus::GetGrayoutStatus(CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& command = kelto::Dereferenced(*args.GetItem(0));
    // With 3 as the second argument the command is a number, looked up in greyedIds and logged;
    // with any other value it is a name, looked up in greyedNames and not logged.
    if (kelto::Dereferenced(*args.GetItem(1)).ToLong() == 3) {
        const int32_t id = command.ToLong();
        idsAsked.push_back(id);
        // 0 means greyed: with greyedIds {12}, command 12 answers 0 and 13 answers 1.
        result.SetLong(greyedIds.count(id) != 0 ? 0 : 1);
        return;
    }
    result.SetLong(greyedNames.count(TextOf(command)) != 0 ? 0 : 1);
}
void CFakePressStatus::GetCommandID(CMacroArgs& args, CMacroValue& result) { result.SetLong(IdOfName(TextOfArgument(args, 0))); }
void CFakePressStatus::GetName(CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, u"cmd" + TextOfArgument(args, 0));
}
void CFakePressStatus::GetToolHint(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"hint of " + TextOfArgument(args, 0)); }

void CFakeClipboardFormats::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(Press().clipboardFormats); }

void CFakeClipboard::GetFormats(CMacroArgs&, CMacroValue& result) {
    // The result needs its own reference because the temporary holder releases its one at the end
    // of the statement.
    result.SetObject(kelto::AdoptDispatch(new CFakeClipboardFormats).Get(), kelto::macro_ref::kAddRef);
}

void CFakeClipboardEngine::CreateObject(CMacroArgs& args, CMacroValue& result) {
    result.Clear();
    // The result is already cleared, so another class name yields an empty value and is not
    // counted in clipboardsMade.
    if (TextOfArgument(args, 0) != u"VL.Clipboard.1") return;
    ++Press().clipboardsMade;
    result.SetObject(kelto::AdoptDispatch(new CFakeClipboard).Get(), kelto::macro_ref::kAddRef);
}

void CFakeCursorToolBar::GetCursorPos(CMacroArgs& args, CMacroValue&) {
    kelto::Dereferenced(*args.GetItemAt(0)).SetLong(120);
    kelto::Dereferenced(*args.GetItemAt(1)).SetLong(45);
}

void CFakeCursorToolBars::Item(CMacroArgs& args, CMacroValue& result) {
    result.Clear();
    if (kelto::Dereferenced(*args.GetItem(0)).ToLong() != 1) return;
    result.SetObject(kelto::AdoptDispatch(new CFakeCursorToolBar).Get(), kelto::macro_ref::kAddRef);
}

void CFakePopupMenus::TrackPopup(CMacroArgs& args, CMacroValue&) {
    std::u16string entry = u"TrackPopup";
    for (uint32_t i = 0; i < args.GetCount(); ++i) {
        const std::string number = std::to_string(kelto::Dereferenced(*args.GetItem(i)).ToLong());
        // Arguments 120 and 45 are logged as "TrackPopup 120 45".
        entry += u" " + std::u16string(number.begin(), number.end());
    }
    Press().popupLog.push_back(entry);
}

void CFakePopupMenuBars::IsExisted(CMacroArgs& args, CMacroValue& result) {
    Press().popupLog.push_back(u"IsExisted " + TextOfArgument(args, 0));
    result.SetBool(1);
}

void CFakePopupMenuBars::Item(CMacroArgs& args, CMacroValue& result) {
    Press().popupLog.push_back(u"Item " + TextOfArgument(args, 0));
    // The menu bars object hands out itself as the item, so GetMenus is then called on this same
    // object.
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}

void CFakePopupMenuBars::GetMenus(CMacroArgs&, CMacroValue& result) {
    result.SetObject(kelto::AdoptDispatch(new CFakePopupMenus).Get(), kelto::macro_ref::kAddRef);
}

void CustomiseMode(CMacroArgs&, CMacroValue& result) { result.SetBool(Press().customising ? 1 : 0); }
void DebuggerExists(CMacroArgs&, CMacroValue& result) { result.SetBool(Press().debugger ? 1 : 0); }

}  // namespace klib::test
