// Window events through ONWINDOWSDELEGATE against a host stand-in: nothing without a window, the
// print image keeping a window open, the close question's argument, the reordered status values;
// toolbox button events through TBX_DODELEGATE.
#include <gtest/gtest.h>

#include <initializer_list>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/startup/toolbox_button_handlers.h"
#include "library/startup/toolbox_events.h"
#include "library/startup/window_events.h"
#include "tests/host/objects/event_fixture.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// One object plays the whole host: it is what the global names resolve to, the procedure library
// and, for buttons, the pressed control. Whatever a handler calls is therefore recorded in one
// list, `calls`, as text in the order it happened, and the tests compare that list.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture_ = new CEventFixture;
        host_ = kelto::AdoptDispatch(fixture_);
        // All four names lead to the same object, so it makes no difference to the record which of
        // them a handler looks up.
        for (const char16_t* name : {u"Windows", u"Pane", u"PANES", u"WINDOW"}) kelto::RegisterGlobalObject(name, host_);
        kelto::RegisterProcedureLibrary(host_);
    }
    void TearDown() override {
        // The registrations are not held by the fixture object, so they have to be undone here or
        // the next test in the process would start with them.
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }
    CEventFixture& Host() { return *fixture_; }

    // ONWINDOWSDELEGATE(window, name, count, the values as an array).
    void Fire(const char16_t* name, std::initializer_list<int32_t> values) {
        CMacroValue list;
        list.MakeArray();
        int32_t index = 0;
        // Keys count from 1, because index is raised before it is used: {0, 7} fills slots 1 and 2
        // and leaves index at 2, which then serves as the count argument. An empty list gives
        // count 0 and an array without values.
        for (int32_t value : values) list.GetArray()->Slot(kelto::MacroArray::Key{++index}).SetLong(value);
        kelto::CMacroArgs args(4);
        const CMacroArgSpec window = CMacroArgSpec().SetObject(host_.Get());
        const CMacroArgSpec event = CMacroArgSpec().SetWide(name);
        const CMacroArgSpec count = CMacroArgSpec().SetLong(index);
        const CMacroArgSpec array = CMacroArgSpec().SetArray(list.GetArray());
        // The array holds only pointers, so each spec must be a named local that is still alive
        // when SetFromSpecs reads it.
        const CMacroArgSpec* specs[] = {&window, &event, &count, &array};
        args.SetFromSpecs(specs);
        CMacroValue result;
        klib::OnWindowsDelegate(args, result);
    }

    // TBX_DODELEGATE(the button, name, 0, Nothing).
    void Press(const char16_t* name) {
        kelto::CMacroArgs args(4);
        const CMacroArgSpec control = CMacroArgSpec().SetObject(host_.Get());
        const CMacroArgSpec event = CMacroArgSpec().SetWide(name);
        const CMacroArgSpec zero = CMacroArgSpec().SetLong(0);
        const CMacroArgSpec nothing = CMacroArgSpec().SetObject(nullptr);
        const CMacroArgSpec* specs[] = {&control, &event, &zero, &nothing};
        args.SetFromSpecs(specs);
        CMacroValue result;
        klib::TbxDoDelegate(args, result);
    }

    CEventFixture* fixture_ = nullptr;  // owned through host_
    plat::ComPtr<kelto::CDispatchPart> host_;
};

// The same Load is fired with no window and then with one, so the window count alone explains why
// the first left no call.
TEST_F(WindowEventsTest, NoWindowMeansNoEventNotEvenLoad) {
    Host().windowCount = 0;
    Fire(u"Load", {});
    Fire(u"QueryUnload", {0});
    EXPECT_TRUE(Host().calls.empty());
    Host().windowCount = 1;
    Fire(u"Load", {});
    EXPECT_EQ(Host().calls, std::vector<std::string>{"ONLOADDOC(object)"});
}

TEST_F(WindowEventsTest, QueryUnloadInThePrintImageKeepsTheWindowAndLeavesThePrintImage) {
    // Screen type 3 is the print image. The single expected call also shows that the document is
    // not asked: no ONQUERYUNLOADDOC appears.
    Host().screenType = 3;
    Fire(u"QueryUnload", {0});
    EXPECT_FALSE(Host().canUnLoad);
    EXPECT_EQ(Host().calls, std::vector<std::string>{"COMMANDSETRUN(印刷ｲﾒｰｼﾞ, 1)"});
}

TEST_F(WindowEventsTest, QueryUnloadAsksTheDocumentWithTheHostsValueOrOne) {
    // Without a value the document gets 1; a 0 that was really passed stays 0 and is not mistaken
    // for a missing one.
    Fire(u"QueryUnload", {});
    Fire(u"QueryUnload", {0});
    EXPECT_TRUE(Host().canUnLoad);
    EXPECT_EQ(Host().calls, (std::vector<std::string>{"ONQUERYUNLOADDOC(object, 1)", "ONQUERYUNLOADDOC(object, 0)"}));
}

TEST_F(WindowEventsTest, PrintImageSilencesSomeEventsOnly) {
    Host().screenType = 3;
    Host().windowCount = 2;
    // The two events carry different values, so the 5 in the record proves which of them got
    // through.
    Fire(u"xvlFunctionIn", {4});
    Fire(u"xvlFunctionOut", {5});
    EXPECT_EQ(Host().calls, std::vector<std::string>{"EVENT_FUNCTIONOUT(5)"});
}

TEST_F(WindowEventsTest, InputStyleValuesElevenToFifteenArriveReordered) {
    // Values 11, 14 and 16 are 1 and the rest 0. Passed straight through, True would stand at 11,
    // 14 and 16; after the reordering it stands at 11, 15 and 16.
    Fire(u"xvlInputStyleChanged", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1});
    // args(11) arrives as argument 15, args(14) as argument 11.
    EXPECT_EQ(Host().calls, std::vector<std::string>{"DISPLAYINFORMATION_CMBBX(False, False, False, False, False, "
                                                     "False, False, False, False, False, True, False, False, False, "
                                                     "True, True)"});
}

TEST_F(WindowEventsTest, HandlersNotBuiltAreReportedAndUnknownEventsIgnored) {
    Fire(u"NoSuchEvent", {});
    EXPECT_TRUE(Host().calls.empty());
    try {
        Fire(u"xvlInquirePassword", {1});
        ADD_FAILURE() << "a handler not built is reported";
    } catch (const kelto::CMacroException& error) {
        EXPECT_EQ(error.GetError().code, kelto::MacroErrorCode::kNotImplemented);
        // The error is also kept outside the exception, so catching it is not enough: it must be
        // cleared before the next test.
        kelto::ResetMacroError();
    }
}

TEST_F(WindowEventsTest, ButtonClickPlaysTheSoundAndRunsWhatTheTagNumberSays) {
    struct Case {
        int32_t tagNumber;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, {"PLAYSOUND(3, False, False)", "COMMANDSETRUN(Bold, 2)"}},
        {2, {"PLAYSOUND(3, False, False)", "KELTO_RunSMac2(Bold)"}},
        {3, {"PLAYSOUND(3, False, False)"}},
    };
    for (const Case& c : cases) {
        // The record only grows, so without this the second case would be compared with the calls
        // of the first as well.
        Host().calls.clear();
        Host().tagNumber = c.tagNumber;
        Press(u"Click");
        EXPECT_EQ(Host().calls, c.calls) << c.tagNumber;
    }
}

TEST_F(WindowEventsTest, OtherButtonEventsGoToHandlersNotBuiltOrAreIgnored) {
    // The library sets the handlers when it is made (another test may have made it): none here.
    const klib::ToolboxButtonHandlers set = klib::CurrentToolboxButtonHandlers();
    klib::SetToolboxButtonHandlers({});
    Press(u"Other");
    EXPECT_TRUE(Host().calls.empty());
    EXPECT_THROW(Press(u"IconClick"), kelto::CMacroException);
    // EXPECT_THROW swallows the exception, so the code is read from the current macro error, which
    // stays set until the reset below.
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNotImplemented);
    kelto::ResetMacroError();
    // The handler set is shared by the process; without putting it back, later tests would find no
    // handlers.
    klib::SetToolboxButtonHandlers(set);
}

}  // namespace
}  // namespace khost::test
