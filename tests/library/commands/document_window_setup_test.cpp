// The set-up of a loaded document window over a stand-in window: the order of its steps, the
// caption of a plain and of an embedded document, the stop when the status object cannot be
// attached, the automatic-macro switch from the command line, and the edit-setup getter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/application_events.h"
#include "library/commands/document_window_setup.h"
#include "library/startup/edit_setup_properties.h"
#include "library/startup/start_flags.h"
#include "tests/library/commands/loaded_window_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class DocumentWindowSetupTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so windowPart_ is ready to be registered.
    // Reset comes last and gives the test an empty log and default flags whatever ran before.
    DocumentWindowSetupTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CLoadedWindowProceduresFixture));
        for (const char16_t* name : {u"Window", u"KeltoStatus", u"Cursor"}) {
            kelto::RegisterGlobalObject(name, windowPart_);
        }
        kelto::SetApplicationObject(windowPart_);
        Reset();
    }
    ~DocumentWindowSetupTest() override {
        Reset();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::SetApplicationObject(nullptr);
        kelto::ResetMacroError();
    }
    // Replacing the start flags with a default StartFlags keeps the switches set by one test from
    // reaching the next.
    static void Reset() {
        ClearApplicationEventState();
        TheStartFlags() = StartFlags{};
        ProcedureLog().clear();
    }
    static bool Logged(const std::u16string& line) {
        const Log& log = ProcedureLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    CLoadedWindowFixture* window_ = new CLoadedWindowFixture;
    // Owns the object and must stay declared after window_, since members are initialised in
    // declaration order; window_ remains a plain pointer for reaching the fixture's fields.
    plat::ComPtr<kelto::CDispatchPart> windowPart_ = kelto::AdoptDispatch(window_);
};

TEST_F(DocumentWindowSetupTest, APlainDocumentIsCaptionedSetUpAndRefreshedInsideTheWait) {
    OnLoadDocument(*windowPart_);
    const std::u16string on = u"1";
    const Log expected = {
        u"EVENT_WAITGUIDANCE 1",
        u"ESTABLISHSESSION 7",
        u"CAPTION 報告",
        u"RESETGRAYOUTMODE 193",
        u"DISPLAYFULLSCREEN " + on,
        u"REPLACESELECTED " + on,
        u"INPUTREFERENCE 2",
        u"KEYASSIGN 3",
        u"SETDISPLAYCHARINFORMATION " + on,
        u"MAXUNDOCOUNT 50",
        u"STOPLINEEDGE 4",
        u"FREEMODE 1",
        u"AUTOREDRAW 2 1",
        u"CANAUTOMACRO " + on,
        u"DISPAUTOLOADMSG " + on,
        u"DISPLAYMODE_INPUTMODE",
        u"DISPLAYINFORMATION_STBAR " + on + u" " + on + u" " + on,
    };
    // Seventeen lines are expected at the start and three at the end, so with fewer than 20
    // entries the two slices would overlap or run outside the log. The assertion stops the test
    // before that iterator arithmetic. Lines between the slices are not compared.
    ASSERT_GE(ProcedureLog().size(), expected.size() + 3);
    EXPECT_EQ(Log(ProcedureLog().begin(), ProcedureLog().begin() + static_cast<long>(expected.size())), expected);
    const Log tail(ProcedureLog().end() - 3, ProcedureLog().end());
    // With position 0, rfind is a prefix test, so the arguments of this entry are left unchecked.
    EXPECT_EQ(tail[0].rfind(u"DISPLAYINFORMATION_CMBBX", 0), 0U);
    EXPECT_EQ(tail[1], u"ADDTBXINITTIMER");
    EXPECT_EQ(tail[2], u"EVENT_WAITGUIDANCE 0");
    EXPECT_TRUE(WindowLoaded());
    EXPECT_FALSE(Logged(u"SETHOSTNAMES"));
}

TEST_F(DocumentWindowSetupTest, AnEmbeddedDocumentTakesTheContainerNameAndTheSameCaptionOnASecondLoad) {
    window_->runEmbedded = true;
    window_->sgmlMode = 1;
    window_->status = 2;
    StoredContainerNames() = {u"表計算", u"売上"};
    for (int load = 0; load < 2; ++load) {
        // Only the log is emptied between the passes. The caption 売上の報告 from the first load is
        // still in the window when the second begins, so adding the container name again would
        // give 売上の売上の報告 and fail.
        ProcedureLog().clear();
        OnLoadDocument(*windowPart_);
        EXPECT_EQ(window_->caption, u"売上の報告");
        EXPECT_TRUE(Logged(u"SETHOSTNAMES 表計算 売上"));
        EXPECT_TRUE(Logged(u"WINDOWSTATE 1"));
        const Log& log = ProcedureLog();
        // The first SGML entry has to end in 0 and the entry directly after it in something else,
        // so the order of the pair counts as well as the values.
        const auto first = std::find_if(log.begin(), log.end(), [](const auto& l) { return l.rfind(u"SGML", 0) == 0; });
        ASSERT_NE(first, log.end());
        EXPECT_EQ(first->back(), u'0');
        EXPECT_NE((first + 1)->back(), u'0');
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& l) { return l.rfind(u"SUMMARIZE", 0) == 0; }), 2);
    }
    EXPECT_EQ(StoredContainerNames().document, u"売上");
}

TEST_F(DocumentWindowSetupTest, AFailedAttachmentStopsTheSetUpBeforeTheCaption) {
    window_->sessionFails = true;
    // A caption known beforehand makes an unwanted write visible, as it must still read 前 after
    // the call.
    window_->caption = u"前";
    OnLoadDocument(*windowPart_);
    EXPECT_EQ(ProcedureLog(), (Log{u"EVENT_WAITGUIDANCE 1", u"ESTABLISHSESSION 7"}));
    EXPECT_EQ(window_->caption, u"前");
    EXPECT_FALSE(WindowLoaded());
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST_F(DocumentWindowSetupTest, TheCommandLineSwitchesOffTheWindowsAutomaticMacroAndLoadMessage) {
    // With default flags the first test sees 1 in both entries, so the 0 expected here comes from
    // these two switches.
    TheStartFlags().autoMacroOffCurrent = true;
    TheStartFlags().autoLoadMessageOffCurrent = true;
    OnLoadDocument(*windowPart_);
    EXPECT_TRUE(Logged(u"CANAUTOMACRO 0"));
    EXPECT_TRUE(Logged(u"DISPAUTOLOADMSG 0"));
}

TEST_F(DocumentWindowSetupTest, TheEditSetupGetterAnswersTheWholeKeyForAnEmptyName) {
    // An empty string and a missing argument must act alike and give an array keyed by setting
    // name, while a name gives the bare value. Both routes have to lead to the same 2.
    const struct {
        kelto::CMacroArgSpec name;
        bool whole;
    } cases[] = {
        {kelto::CMacroArgSpec().SetWide(u""), true},
        {kelto::CMacroArgSpec().SetMissing(), true},
        {kelto::CMacroArgSpec().SetWide(u"InputReference"), false},
    };
    for (const auto& c : cases) {
        const kelto::CMacroArgSpec* specs[] = {&c.name};
        kelto::CMacroArgs args(1);
        args.SetFromSpecs(specs);
        kelto::CMacroValue result;
        GetEditSetupProcedure(args, result);
        if (c.whole) {
            // Any other type ends the test here, before the array is dereferenced.
            ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
            EXPECT_EQ(result.GetArray()->Find(kelto::MacroArray::Key{std::u16string(u"InputReference")})->ToLong(), 2);
        } else {
            EXPECT_EQ(result.ToLong(), 2);
        }
    }
}

}  // namespace
}  // namespace klib::test
