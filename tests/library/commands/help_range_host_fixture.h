#pragma once
// One object class for the host objects a help command's range dialog reaches: each instance
// answers its own Count and logs every call into a shared log ("Run CMD12", "Visible 0",
// "Caption …", "Release", "Add HCmdRng", "Close", "CancelMode"). Commands are enabled by
// `enabled`, or once the function mode is cancelled when `cancelEnables` is set.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

struct HelpRangeHostState {
    bool enabled = true;
    bool cancelEnables = false;
    bool cursorSelects = false;
    std::vector<std::u16string> log;
};

class CHelpRangeHostFixture : public kelto::CAutomationObject<CHelpRangeHostFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CHelpRangeHostFixture(HelpRangeHostState& state) : state_(state) {}

    void GetGrayoutStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(state_.enabled ? 1 : 0); }
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        SetTextValue(result, u"CMD" + Number(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
    }
    void CancelMode(kelto::CMacroArgs&, kelto::CMacroValue&) {
        state_.log.push_back(u"CancelMode");
        if (state_.cancelEnables) state_.enabled = true;
    }
    void GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }
    void GetAsSelectRange(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(state_.cursorSelects ? -1 : 0); }
    void Release(kelto::CMacroArgs&, kelto::CMacroValue&) {
        state_.log.push_back(u"Release");
        count = 0;
        state_.cursorSelects = false;
    }
    void GetFrames(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetObject(frames->GetDispatch().Get(), kelto::macro_ref::kAddRef); }
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        state_.log.push_back(u"Add " + TextOf(*args.GetItem(0)) + u" " + Number(kelto::Dereferenced(*args.GetItem(6)).ToLong()));
        result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
    }
    void GetLabel(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
        state_.log.push_back(u"Controls " + TextOf(*args.GetItem(0)));
        result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
    }
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { state_.log.push_back(u"Caption " + TextOf(*args.GetPutValue())); }
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        state_.log.push_back(kelto::Dereferenced(*args.GetPutValue()).ToBool() ? u"Visible 1" : u"Visible 0");
    }
    void Close(kelto::CMacroArgs&, kelto::CMacroValue&) { state_.log.push_back(u"Close"); }
    void GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef); }
    void Run(kelto::CMacroArgs& args, kelto::CMacroValue&) { state_.log.push_back(u"Run " + TextOf(*args.GetItem(0))); }

    int32_t count = 0;
    CHelpRangeHostFixture* frames = nullptr;

private:
    static std::u16string Number(int32_t value) {
        std::u16string text;
        for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
        return text;
    }

    HelpRangeHostState& state_;
};

}  // namespace klib::test

namespace klib::test {

// The library's procedures the dialog calls, over the state the test installs: the
// execute-point setting (read; a write is logged "ExecutePoint n") and the coded message
// ("Error 0x…" logged).
class CHelpRangeProcedures : public kelto::CAutomationObject<CHelpRangeProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

inline HelpRangeHostState* gHelpRangeState = nullptr;
inline int32_t gExecutePointType = 1;

inline void HelpRangeGetExecutePoint(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(gExecutePointType); }
inline void HelpRangeSetExecutePoint(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    gExecutePointType = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    gHelpRangeState->log.push_back(u"ExecutePoint " + std::u16string(1, static_cast<char16_t>(u'0' + gExecutePointType)));
}
inline void HelpRangeErrorMessage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(kelto::Dereferenced(*args.GetItem(0)).ToLong()));
    std::u16string text = u"Error 0x";
    for (const char* c = hex; *c != 0; ++c) text += static_cast<char16_t>(*c);
    gHelpRangeState->log.push_back(text);
}

}  // namespace klib::test
