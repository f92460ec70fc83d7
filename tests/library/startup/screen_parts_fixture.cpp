/*
 * Plays the screen objects whose state the full-screen code reads and changes. Getters answer
 * straight from the public fields a test sets, while each put goes through Log, which writes to
 * the shared start-up host's log or raises, before any field changes. Enabled and window state are
 * only logged, as no getter reads them back. Parts form a tree: an owner holds its children's
 * references, and the plain pointers beside them are views of those. A put needs StartupHost() to
 * be set first.
 */
#include "tests/library/startup/screen_parts_fixture.h"

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/startup/startup_host_fixture.h"

namespace klib::test {
namespace {

bool PutBool(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToBool(); }

// A null part raises member-not-found, so a test that leaves `toolBars` or `statusBar` unset gets
// a host without that member. The result takes a reference of its own beside the one in `held`.
void SetPart(kelto::CMacroValue& result, CScreenPart* part) {
    if (!part) kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    result.SetObject(&part->DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CScreenPart::Log(const char16_t* member, kelto::CMacroArgs& args) {
    // The check comes before the log line, and the puts store their value after Log, so a failing
    // put leaves neither a log line nor a changed field. `failing` must hold the upper-case names
    // passed here, such as "VISIBLE".
    if (failing.contains(member)) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    StartupHost()->log.push_back(label + u"." + CallText(member, args, true));
}

void CScreenPart::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, name); }
void CScreenPart::GetVisible(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(visible ? -1 : 0); }
void CScreenPart::PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"VISIBLE", args);
    visible = PutBool(args);
}
void CScreenPart::PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"ENABLED", args); }
void CScreenPart::GetDisplayFullScreen(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(displayFullScreen ? -1 : 0);
}
void CScreenPart::PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"DISPLAYFULLSCREEN", args);
    displayFullScreen = PutBool(args);
}
void CScreenPart::PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"WINDOWSTATE", args); }
void CScreenPart::GetAutoRedraw(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(autoRedraw ? -1 : 0); }
void CScreenPart::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Log(u"AUTOREDRAW", args);
    autoRedraw = PutBool(args);
}
void CScreenPart::GetToolBars(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetPart(result, toolBars); }
void CScreenPart::GetStatusBar(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetPart(result, statusBar); }
void CScreenPart::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(items.size()));
}
void CScreenPart::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t place = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // With three items, places 1 to 3 are accepted and place 3 reads index 2; 0 and 4 raise an
    // invalid call before the vector is touched.
    if (place < 1 || place > static_cast<int32_t>(items.size())) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    SetPart(result, items[static_cast<size_t>(place - 1)]);
}

CScreenPart& AddScreenPart(CScreenPart& owner, std::u16string label, bool listed) {
    auto* part = new CScreenPart(std::move(label));
    // `held` takes over the new part's reference; `items` and the returned reference only point at
    // it, so they last as long as the owner keeps it. An unlisted part stays alive but is neither
    // counted nor reachable through Item.
    owner.held.push_back(kelto::AdoptDispatch(part));
    if (listed) owner.items.push_back(part);
    return *part;
}

}  // namespace klib::test
