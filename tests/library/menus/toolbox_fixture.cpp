/*
 * Plays the toolbars, pane, command status and document that the toolbox code reaches by name.
 * Calls that change a control are stored in its public fields, and reads are answered from fields
 * a test sets beforehand. Collections hold their children as dispatch parts, and the Add methods
 * and Setup hand back the typed object behind a part, so a test can watch or change it while the
 * library uses it. Command names and ids convert both ways through "cmd<id>", which is how a
 * control made here is matched to its command.
 */
#include "tests/library/menus/toolbox_fixture.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {
namespace {

std::u16string ToolArgumentText(const CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    args.GetItem(index)->ToString(text);
    // Copied out because the view points into the local text, which is gone after the return.
    return std::u16string(text.View());
}

void SetObjectResult(CMacroValue& result, const plat::ComPtr<kelto::CDispatchPart>& part) {
    result.SetObject(part.Get(), kelto::macro_ref::kAddRef);
}

// The collection's item at a 1-based position; Nothing outside it.
void ItemAtPosition(const std::vector<plat::ComPtr<kelto::CDispatchPart>>& items, CMacroArgs& args, CMacroValue& result) {
    const int64_t position = args.GetItem(0)->ToLong();
    // With two items, positions 1 and 2 give items[0] and items[1], while 0, 3 and negative
    // numbers give a null object.
    if (position < 1 || position > static_cast<int64_t>(items.size())) {
        result.SetObject(nullptr, 0);
        return;
    }
    SetObjectResult(result, items[position - 1]);
}

std::u16string DecimalDigits(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void CFakeToolControl::GetName(CMacroArgs&, CMacroValue& result) { SetTextValue(result, name); }
void CFakeToolControl::GetValue(CMacroArgs&, CMacroValue& result) { result.SetLong(value); }
void CFakeToolControl::PutValue(CMacroArgs& args, CMacroValue&) { value = args.GetItem(0)->ToLong(); }
void CFakeToolControl::PutText(CMacroArgs& args, CMacroValue&) { text = ToolArgumentText(args, 0); }
// Accepted so that the call succeeds; nothing is recorded.
void CFakeToolControl::SetCaretPosition(CMacroArgs&, CMacroValue&) {}
void CFakeToolControl::RemoveAll(CMacroArgs&, CMacroValue&) { entries.clear(); }
void CFakeToolControl::AddTail(CMacroArgs& args, CMacroValue&) { entries.push_back(ToolArgumentText(args, 0)); }
void CFakeToolControl::AddHead(CMacroArgs& args, CMacroValue&) {
    entries.insert(entries.begin(), ToolArgumentText(args, 0));
}
void CFakeToolControl::PutIconName(CMacroArgs& args, CMacroValue&) { icon = ToolArgumentText(args, 0); }
void CFakeToolControl::PutHintText(CMacroArgs& args, CMacroValue&) { hint = ToolArgumentText(args, 0); }
// Counted rather than flagged, so a test can tell one refresh from several.
void CFakeToolControl::Refresh(CMacroArgs&, CMacroValue&) { ++refreshes; }
void CFakeToolControl::SetFocusIndex(CMacroArgs& args, CMacroValue&) { focusIndex = args.GetItem(0)->ToLong(); }
void CFakeToolControl::PutLineStyle(CMacroArgs& args, CMacroValue&) { lineStyle = args.GetItem(0)->ToLong(); }

void CFakeToolControls::Item(CMacroArgs& args, CMacroValue& result) { ItemAtPosition(items, args, result); }
void CFakeToolControls::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(items.size())); }
CFakeToolControl& CFakeToolControls::Add(int32_t commandId) {
    auto* control = new CFakeToolControl;
    control->name = u"cmd" + DecimalDigits(commandId);
    // The collection takes over the new control. The returned reference survives later additions,
    // since a growing vector moves the pointers and not the controls.
    items.push_back(kelto::AdoptDispatch(control));
    return *control;
}

void CFakeToolBar::GetControls(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, controls); }

void CFakeToolBars::Item(CMacroArgs& args, CMacroValue& result) { ItemAtPosition(items, args, result); }
void CFakeToolBars::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(static_cast<int32_t>(items.size())); }
CFakeToolControls& CFakeToolBars::AddBar() {
    auto* bar = new CFakeToolBar;
    items.push_back(kelto::AdoptDispatch(bar));
    // The cast holds because CFakeToolBar creates its controls member as a CFakeToolControls.
    return *static_cast<CFakeToolControls*>(bar->controls->GetOuterObject());
}

void CFakeToolStatus::GetCommandID(CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = ToolArgumentText(args, 0);
    int32_t id = 0;
    if (name.rfind(u"cmd", 0) == 0) {
        // Builds the number digit by digit, so "cmd149" goes 1, 14, 149. It stops at the first
        // character that is not a digit, and "cmd" alone gives 0.
        for (size_t i = 3; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i) id = id * 10 + (name[i] - u'0');
    }
    result.SetLong(id);
}
void CFakeToolStatus::ConvertName(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"icon:" + ToolArgumentText(args, 0)); }
void CFakeToolStatus::GetHelpContextID(CMacroArgs& args, CMacroValue& result) {
    // Topic 5 with kind 2 answers 5002, so one number shows both arguments as long as the kind
    // stays below 1000.
    result.SetLong(kelto::runtime::ConvertToLong(*args.GetItem(0)) * 1000 + kelto::runtime::ConvertToLong(*args.GetItem(1)));
}
void CFakeToolStatus::GetName(CMacroArgs& args, CMacroValue& result) {
    const std::u16string id = kelto::runtime::ConvertToText(*args.GetItem(0));
    // Reverses GetCommandID: 149 becomes "cmd149". The second argument, the kind, is not looked
    // at.
    SetTextValue(result, id == u"0" ? u"" : u"cmd" + id);
}
void CFakeToolStatus::GetHelpText(CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, u"help " + kelto::runtime::ConvertToText(*args.GetItem(0)));
}
void CFakeToolStatus::GetMenuCaption(CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, u"caption " + kelto::runtime::ConvertToText(*args.GetItem(0)));
}
void CFakeToolStatus::GetToolHint(CMacroArgs& args, CMacroValue& result) { SetTextValue(result, u"hint:" + ToolArgumentText(args, 0)); }

void CFakePaneSetup::GetZoom(CMacroArgs&, CMacroValue& result) { result.SetLong(zoom); }
void CFakePaneSetup::GetZoomSpecial(CMacroArgs&, CMacroValue& result) { result.SetLong(zoomSpecial); }
// True is -1, the Automation form of a true boolean, so callers must test for nonzero and not for
// 1.
void CFakePaneSetup::GetDisplayGrid(CMacroArgs&, CMacroValue& result) { result.SetBool(displayGrid ? -1 : 0); }

void CFakePane::GetDraftSetup(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, draft); }
void CFakePane::GetImageSetup(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, image); }
void CFakePane::GetPrintSetup(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, print); }
void CFakePane::GetZoom(CMacroArgs&, CMacroValue& result) { result.SetLong(zoom); }
void CFakePane::GetScreenType(CMacroArgs&, CMacroValue& result) { result.SetLong(screenType); }
CFakePaneSetup& CFakePane::Setup(const char16_t* which) {
    const std::u16string_view name(which);
    // Any name other than "draft" and "image" selects the print setup, a misspelt one included.
    const auto& part = name == u"draft" ? draft : name == u"image" ? image : print;
    return *static_cast<CFakePaneSetup*>(part->GetOuterObject());
}

void CFakeStyle::GetType(CMacroArgs&, CMacroValue& result) { result.SetLong(type); }

void CFakeStyleFormats::Item(CMacroArgs& args, CMacroValue& result) {
    // Looked up with find, since operator[] would add an empty entry for an unknown name.
    const auto found = styles.find(ToolArgumentText(args, 0));
    if (found == styles.end()) {
        result.SetObject(nullptr, 0);
        return;
    }
    SetObjectResult(result, found->second);
}
void CFakeStyleFormats::GetNameList(CMacroArgs&, CMacroValue& result) {
    // Made before the loop, so a document without styles answers an empty array. Keys count from 0
    // in the order the styles were added, which the map, sorted by name, could not give.
    result.MakeArray();
    int32_t index = 0;
    for (const std::u16string& name : names) {
        result.GetArray()->Slot(kelto::MacroArray::Key{index++}).SetString(
            kelto::CMacroString::ConstructFromWide(name.c_str()));
    }
}
void CFakeStyleFormats::Add(std::u16string name, int32_t type) {
    auto* style = new CFakeStyle;
    style->type = type;
    // The map copies the name before the next line moves it away; in the other order the style
    // would be filed under a moved-from string. Adding a name twice replaces the style but lists
    // the name twice.
    styles[name] = kelto::AdoptDispatch(style);
    names.push_back(std::move(name));
}

void CFakeStyledDocument::GetStyleFormats(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, styleFormats); }
void CFakeStyledDocument::GetEditSetup(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, editSetup); }

void CFakeInputSetup::GetInputStyle(CMacroArgs&, CMacroValue& result) { SetObjectResult(result, inputStyle); }

void CFakeInputStyle::GetCharSize(CMacroArgs& args, CMacroValue& result) {
    // The count is checked first because the size itself may be asked for without an argument.
    const bool asked = args.GetCount() > 0 && kelto::Dereferenced(*args.GetItem(0)).ToLong() == 2;
    if (asked) {
        result.SetLong(standard ? 1 : 0);
    } else {
        // A double, so that half points such as 10.5 survive.
        result.SetDouble(points);
    }
}

// Read afresh on each call, so a test can set count to 0 midway to play the closing of the last
// window.
void CFakeWindowCount::GetCount(CMacroArgs&, CMacroValue& result) { result.SetLong(count); }

}  // namespace klib::test
