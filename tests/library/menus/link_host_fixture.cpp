/*
 * Plays the host objects and hyperlink procedures that the address combo and history button call.
 * One object answers for several host objects by returning itself from its navigating members, so
 * a chain of calls always lands on the same fields. Calls with an effect add a line to the log in
 * TheLinkState(), in call order, and the procedures take their answers from the same state. That
 * state is static and is not cleared here, while the window, menubar and text fields belong to
 * each host object.
 */
#include "tests/library/menus/link_host_fixture.h"

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/grayout_modes.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

using kelto::MacroArray;

// Follows a by-reference argument to the value behind it, so the fakes read variables and plain
// values alike.
const CMacroValue& LinkArg(const CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)); }

std::string LinkText(const CMacroArgs& args, uint32_t index) { return plat::Utf16ToUtf8(TextOf(LinkArg(args, index))); }

void LinkNote(std::string line) { TheLinkState().log.push_back(std::move(line)); }

// Makes the caller's own variable an array and hands it out for filling. The argument must be a
// reference, otherwise the caller would not see the rows.
MacroArray& LinkOutArray(CMacroArgs& args, uint32_t index) {
    CMacroValue& out = kelto::Dereferenced(*args.GetItemAt(index));
    out.MakeArray();
    return *out.GetArray();
}

}  // namespace

LinkProcedureState& TheLinkState() {
    static LinkProcedureState state;
    return state;
}

// The result gets a reference of its own, as the caller releases what it is given.
void CFakeLinkHost::Self(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }

void CFakeLinkHost::Add(CMacroArgs& args, CMacroValue& result) {
    LinkNote("add " + LinkText(args, 0) + " " + std::to_string(LinkArg(args, 1).ToLong()));
    // From here on IsExisted() answers true, whatever name is asked for, until Delete() is called.
    menubarAdded = true;
    Self(args, result);
}

void CFakeLinkHost::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(windows); }

void CFakeLinkHost::GetWindowHandle(CMacroArgs&, CMacroValue& result) {
    // The handle itself is of no use here; the log line shows that the caller asked for it.
    LinkNote("focus");
    result.SetLong(0);
}

void CFakeLinkHost::GetBrowseContext(CMacroArgs&, CMacroValue& result) { result.SetLong(browseContext); }

void CFakeLinkHost::GetCursorPos(CMacroArgs& args, CMacroValue&) {
    kelto::Dereferenced(*args.GetItemAt(0)).SetLong(40);
    kelto::Dereferenced(*args.GetItemAt(1)).SetLong(50);
}

// True is given as -1, the automation form of true.
void CFakeLinkHost::IsExisted(CMacroArgs&, CMacroValue& result) { result.SetBool(menubarAdded ? -1 : 0); }

void CFakeLinkHost::Delete(CMacroArgs&, CMacroValue&) {
    LinkNote("delete");
    menubarAdded = false;
}

void CFakeLinkHost::AddItem(CMacroArgs& args, CMacroValue& result) {
    LinkNote("item " + LinkText(args, 0) + " " + LinkText(args, 1) + " " + std::to_string(LinkArg(args, 2).ToLong()) + " " +
         std::to_string(LinkArg(args, 3).ToLong()));
    Self(args, result);
}

void CFakeLinkHost::PutChecked(CMacroArgs& args, CMacroValue&) {
    // Only a true value is noted; putting false leaves no trace in the log.
    if (kelto::Dereferenced(*args.GetPutValue()).ToBool()) LinkNote("checked");
}

void CFakeLinkHost::TrackPopup(CMacroArgs& args, CMacroValue&) {
    std::string line = "popup";
    for (uint32_t i = 0; i < 4; ++i) line += " " + std::to_string(LinkArg(args, i).ToLong());
    // The grayout mode is read while the popup is being shown, so the log tells whether the caller
    // had switched it before the call, not after.
    LinkNote(line + (IsGrayoutDisabled() ? " grayout-off" : " grayout-on"));
}

void CFakeLinkHost::GetSelText(CMacroArgs&, CMacroValue& result) { SetTextValue(result, selText); }

void CFakeLinkHost::GetText(CMacroArgs&, CMacroValue& result) { SetTextValue(result, text); }

void CFakeLinkHost::PutHintText(CMacroArgs& args, CMacroValue&) {
    LinkNote("hint " + plat::Utf16ToUtf8(TextOf(kelto::Dereferenced(*args.GetPutValue()))));
}

void CFakeLinkHost::GetToolHint(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"tip " + TextOf(LinkArg(args, 0))); }

void AssistInputUrl(CMacroArgs& args, CMacroValue& result) {
    const std::u16string typed = TextOf(LinkArg(args, 0));
    LinkNote("assist " + plat::Utf16ToUtf8(typed));
    result.SetLong(0);
    for (const std::u16string& known : TheLinkState().known) {
        // The first known address in list order wins. With "abc" and "abd" known, "ab" puts "abc"
        // in the second argument and answers 1. An empty text would be a prefix of every address,
        // so it is kept out and answers 0 with the second argument untouched.
        if (!typed.empty() && known.starts_with(typed)) {
            SetTextValue(kelto::Dereferenced(*args.GetItemAt(1)), known);
            result.SetLong(1);
            return;
        }
    }
}

void Jump(CMacroArgs& args, CMacroValue& result) {
    LinkNote("jump " + LinkText(args, 0) + "|" + LinkText(args, 1) + " " + std::to_string(LinkArg(args, 2).ToLong()));
    result.SetBool(0);
}

void JumpFromHistory(CMacroArgs& args, CMacroValue& result) {
    LinkNote("history-jump " + std::to_string(LinkArg(args, 0).ToLong()));
    result.SetBool(0);
}

void CurrentPos(CMacroArgs& args, CMacroValue& result) {
    LinkNote("pos " + std::to_string(LinkArg(args, 0).ToLong()));
    result.SetLong(TheLinkState().currentPosition);
}

void HistoryList(CMacroArgs& args, CMacroValue&) {
    // The rows are numbered from 1 and each is an array with the address at 1 and the position at
    // 3; element 2 is not set. An empty history still gives the caller an array, with no rows.
    MacroArray& history = LinkOutArray(args, 0);
    int32_t row = 1;
    for (const auto& [address, position] : TheLinkState().history) {
        CMacroValue& entry = history.Slot(MacroArray::Key{row++});
        entry.MakeArray();
        SetTextValue(entry.GetArray()->Slot(MacroArray::Key{1}), address);
        entry.GetArray()->Slot(MacroArray::Key{3}).SetLong(position);
    }
}

void InputUrlList(CMacroArgs& args, CMacroValue&) {
    MacroArray& list = LinkOutArray(args, 0);
    int32_t index = 1;
    // Unlike the history, this list is flat: element 1 is the first address itself.
    for (const std::u16string& address : TheLinkState().inputUrls) SetTextValue(list.Slot(MacroArray::Key{index++}), address);
}

void ShortenedName(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"<" + TextOf(LinkArg(args, 0)) + u">"); }

void OpenDialog(CMacroArgs& args, CMacroValue& result) {
    LinkNote("dialog " + LinkText(args, 0));
    result.SetLong(0);
}

}  // namespace klib::test
