#pragma once
// The host's parts that the full-screen display changes, for the start-up tests: the
// application, the current window, the windows and tool-bar collections, each tool bar and the
// status bar are each a CScreenPart with a label. Every put is written to the start-up host's
// log as "label.NAME=value"; a member named in `failing` raises the host's error instead.

#include <set>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib::test {

class CScreenPart : public kelto::CAutomationObject<CScreenPart> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CScreenPart(std::u16string partLabel) : label(std::move(partLabel)), name(label) {}

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisplayFullScreen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetToolBars(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusBar(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A collection: its items' count and the item at a 1-based place.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string label;
    std::u16string name;
    bool visible = true;
    bool displayFullScreen = false;
    bool autoRedraw = true;
    std::vector<CScreenPart*> items;  // owned through `held`
    std::vector<plat::ComPtr<kelto::CDispatchPart>> held;
    CScreenPart* toolBars = nullptr;
    CScreenPart* statusBar = nullptr;
    std::set<std::u16string> failing;

private:
    void Log(const char16_t* member, kelto::CMacroArgs& args);
};

// A new part kept alive by `owner` (`owner.items` lists it when `listed`).
CScreenPart& AddScreenPart(CScreenPart& owner, std::u16string label, bool listed);

}  // namespace klib::test
