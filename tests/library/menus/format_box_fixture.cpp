/*
 * Plays the host for the toolbar code: property reads answer from public fields that a test sets
 * beforehand, while actions append a short text line to one shared log. Object-valued members
 * answer with the same host, so a chain of calls keeps landing on one set of fields. The free
 * functions at the end stand in for the format commands and write to the same log, the apply
 * commands adding the guard's state at that moment. Reads such as the focused index leave no line.
 */
#include "tests/library/menus/format_box_fixture.h"

#include "library/frame/macro_text_value.h"
#include "library/menus/grayout_modes.h"
#include "library/menus/toolbox_state.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

// Arguments may come as references to a caller's value, so BoxText and BoxLong read through the
// reference before converting.
const CMacroValue& BoxArg(const CMacroArgs& args, uint32_t index) { return kelto::Dereferenced(*args.GetItem(index)); }

std::string BoxText(const CMacroArgs& args, uint32_t index) { return plat::Utf16ToUtf8(TextOf(BoxArg(args, index))); }

std::string BoxLong(const CMacroArgs& args, uint32_t index) { return std::to_string(BoxArg(args, index).ToLong()); }

void BoxNote(std::string line) { FormatBoxLog().push_back(std::move(line)); }

// The leading space lets the word be appended as is: a held guard turns "size 12 1" into "size 12
// 1 busy".
std::string Busy() { return TheToolboxState().closeListBusy != 0 ? " busy" : ""; }

}  // namespace

// One log serves the whole process, so lines stay until a test takes or clears them.
std::vector<std::string>& FormatBoxLog() {
    static std::vector<std::string> log;
    return log;
}

void CFakeFormatBoxHost::Self(CMacroArgs&, CMacroValue& result) { result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef); }
void CFakeFormatBoxHost::GetText(CMacroArgs&, CMacroValue& result) { SetTextValue(result, text); }
void CFakeFormatBoxHost::GetTextString(CMacroArgs&, CMacroValue& result) { SetTextValue(result, textString); }
void CFakeFormatBoxHost::GetFocusIndex(CMacroArgs&, CMacroValue& result) { result.SetLong(focusIndex); }
void CFakeFormatBoxHost::GetFocusFontType(CMacroArgs&, CMacroValue& result) { result.SetLong(focusFontType); }
void CFakeFormatBoxHost::GetFocusString(CMacroArgs&, CMacroValue& result) { SetTextValue(result, focusString); }

void CFakeFormatBoxHost::Cells(CMacroArgs& args, CMacroValue& result) {
    // The index goes only into the log; the answer is this object, so a caption read next comes
    // from the caption field whatever cell was asked for.
    BoxNote("cell " + BoxLong(args, 0));
    Self(args, result);
}

void CFakeFormatBoxHost::GetCaption(CMacroArgs&, CMacroValue& result) { SetTextValue(result, caption); }

void CFakeFormatBoxHost::GetCareerIndex(CMacroArgs& args, CMacroValue& result) {
    BoxNote("career-find " + BoxText(args, 0));
    result.SetLong(careerIndex);
}

void CFakeFormatBoxHost::Delete(CMacroArgs& args, CMacroValue&) { BoxNote("career-delete " + BoxLong(args, 0)); }

void CFakeFormatBoxHost::Add(CMacroArgs& args, CMacroValue&) {
    BoxNote("career-add " + BoxLong(args, 0) + " " + BoxText(args, 1) + " " + BoxLong(args, 2));
}

void CFakeFormatBoxHost::CareerRedisp(CMacroArgs&, CMacroValue&) { BoxNote("redraw"); }
void CFakeFormatBoxHost::PutCareerTable(CMacroArgs&, CMacroValue&) { BoxNote("career-table"); }
void CFakeFormatBoxHost::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, toolbarName); }

void CFakeFormatBoxHost::GetCursorPos(CMacroArgs& args, CMacroValue&) {
    // Both coordinates are output arguments, written through the caller's references; 40 and 50
    // then show up as the last two numbers of the popup line.
    kelto::Dereferenced(*args.GetItemAt(0)).SetLong(40);
    kelto::Dereferenced(*args.GetItemAt(1)).SetLong(50);
}

void CFakeFormatBoxHost::IsExisted(CMacroArgs&, CMacroValue& result) { result.SetBool(menubarThere ? -1 : 0); }

void CFakeFormatBoxHost::PutEnabled(CMacroArgs& args, CMacroValue&) {
    BoxNote(std::string("enabled ") + (kelto::Dereferenced(*args.GetPutValue()).ToBool() ? "1" : "0"));
}

void CFakeFormatBoxHost::TrackPopup(CMacroArgs& args, CMacroValue&) {
    std::string line = "popup";
    for (uint32_t i = 0; i < 4; ++i) line += " " + BoxLong(args, i);
    // The grayout setting is read while the popup call is running, so the log catches a setting
    // that is put back afterwards.
    BoxNote(line + (IsGrayoutDisabled() ? " grayout-off" : " grayout-on"));
}

void CFakeFormatBoxHost::PutHintText(CMacroArgs& args, CMacroValue&) {
    BoxNote("hint " + plat::Utf16ToUtf8(TextOf(kelto::Dereferenced(*args.GetPutValue()))));
}

void CFakeFormatBoxHost::GetToolHint(CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, u"tip " + TextOf(BoxArg(args, 0)));
}

void CFakeFormatBoxHost::GetGrayoutQueue(CMacroArgs& args, CMacroValue& result) {
    result.SetLong(BoxArg(args, 0).ToLong() == 209 ? queued209 : 0);
}

void CFakeFormatBoxHost::CreateObject(CMacroArgs& args, CMacroValue& result) {
    BoxNote("create " + BoxText(args, 0));
    Self(args, result);
}

void ApplyStyleFromComboFake(CMacroArgs& args, CMacroValue&) {
    BoxNote("style " + BoxText(args, 0) + " " + BoxLong(args, 1) + Busy());
}

void ApplyToolboxFontNameFake(CMacroArgs& args, CMacroValue&) {
    // Notes just whether the third argument is an object, not which one.
    const bool box = kelto::IsObjectValue(BoxArg(args, 2), 2);
    BoxNote("font " + BoxText(args, 0) + " " + BoxLong(args, 1) + (box ? " box" : " none") + Busy());
}

void ApplyToolboxFontSizeFake(CMacroArgs& args, CMacroValue&) {
    BoxNote("size " + BoxText(args, 0) + " " + BoxLong(args, 1) + Busy());
}

void RestoreToolboxComboDisplayFake(CMacroArgs& args, CMacroValue&) { BoxNote("restore " + BoxLong(args, 0)); }

}  // namespace klib::test
