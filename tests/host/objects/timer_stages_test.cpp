// The library's timers over the host's timer collection and clock: the toolbox's start-up
// timer runs a stage a tick and goes when done, and waits while a window is open whose document
// has not been open a second (or that has no document); the numbering formats go into the
// document whole or not at all. Also the words a second start's command line gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/commands/format_initialisation.h"
#include "library/commands/second_start.h"
#include "library/commands/toolbox_init_timer.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_init_display.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"
#include "tests/host/objects/format_target_fixture.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Gives each test its own registry, configuration folder and host objects, so that settings and
// timers do not leak between tests or into the user's own configuration.
class TimerStagesTest : public ::testing::Test {
protected:
    TimerStagesTest() {
        previous_ = plat::InstallRegistry(&registry_);
        // The test's name is part of the path, so different tests never share a folder; whatever
        // an earlier run left there is removed first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("timer_stages_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        // The optional keeps "not set" apart from "set to an empty text", which the destructor
        // restores differently.
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = config;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        // Built last, so the host objects start with the test's registry and configuration folder
        // already in place.
        objects_.emplace();
    }
    ~TimerStagesTest() override {
        objects_.reset();
        if (savedConfig_) {
            setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::filesystem::remove_all(folder_);
        klib::ResetStartFlags();
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    static Part Timers() {
        CMacroValue timers;
        EXPECT_TRUE(klib::GetPropertyByName(*klib::GetApplication(), u"Timers", timers));
        return klib::ObjectOf(timers);
    }
    // Lists the names in the collection's own order, counting from 1; the comparisons with
    // kBothTimers therefore check the order as well.
    static std::vector<std::u16string> TimerNames() {
        std::vector<std::u16string> names;
        const Part timers = Timers();
        CMacroValue count;
        EXPECT_TRUE(klib::GetPropertyByName(*timers, u"Count", count));
        for (int32_t k = 1; k <= count.ToLong(); ++k) {
            CMacroValue timer, name;
            klib::CallDefaultMember(*timers, timer, CMacroArgSpec().SetLong(k));
            EXPECT_TRUE(klib::GetPropertyByName(*klib::ObjectOf(timer), u"Name", name));
            names.push_back(klib::TextOf(name));
        }
        return names;
    }
    // Moves the timers on by hand, so no test waits for real time. An error raised in a timer's
    // procedure comes out of this call, which the failing-stage test relies on.
    static void Advance(int32_t milliseconds) {
        EXPECT_TRUE(klib::CallMethodByName(*Timers(), u"Advance", nullptr, CMacroArgSpec().SetLong(milliseconds)));
    }
    static void AddWindow() {
        EXPECT_TRUE(klib::CallMethodByName(*klib::GetGlobalObject(u"Windows"), u"Add", nullptr,
                                           CMacroArgSpec().SetWide(u"A")));
    }
    // The stand-in as "Document" and, for the format flags, as "Window".
    CFormatTargetFixture& RegisterDocument(bool asWindow) {
        // target_ takes over the new object, so the returned reference is good only as long as
        // target_ holds it. A second call in the same test would replace it.
        auto* target = new CFormatTargetFixture;
        target_ = kelto::AdoptDispatch(target);
        kelto::RegisterGlobalObject(u"Document", target_);
        if (asWindow) kelto::RegisterGlobalObject(u"Window", target_);
        return *target;
    }
    static void SetNumbering(const char16_t* procedure, const char16_t* name, const char16_t* value) {
        klib::CallProcedure(procedure, nullptr, CMacroArgSpec().SetWide(name), CMacroArgSpec().SetWide(value));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    std::filesystem::path folder_;
    std::optional<std::string> savedConfig_;
    // Optional so that construction can wait until the constructor's body has set up the
    // surroundings, and destruction can come before they are undone.
    std::optional<HostObjects> objects_;
    Part target_;
};

const std::vector<std::u16string> kBothTimers = {u"TBXInitTimer", u"MemoryCheckTimer"};
const std::vector<std::u16string> kMemoryCheckOnly = {u"MemoryCheckTimer"};

TEST_F(TimerStagesTest, WithoutAWindowTheStagesRunOneATickAndTheTimerGoes) {
    klib::CallProcedure(u"ADDTBXINITTIMER", nullptr);
    EXPECT_EQ(TimerNames(), kBothTimers);
    // The stage numbers are not in ascending order, so a stage's number says nothing about how far
    // the start-up has come. Each value is the stage waiting after that tick.
    const int16_t expected[] = {5, 3, 8, 7};
    for (const int16_t stage : expected) {
        Advance(500);
        EXPECT_EQ(klib::TbxInitStage(), stage);
        EXPECT_EQ(TimerNames(), kBothTimers);
    }
    // The fifth tick runs the last stage and removes the timer in the same step; the memory check
    // timer stays.
    Advance(500);
    EXPECT_EQ(klib::TbxInitStage(), klib::tbx_init_stage::kDone);
    EXPECT_EQ(TimerNames(), kMemoryCheckOnly);
    EXPECT_TRUE(klib::ToolboxDisplayInitialised());
    EXPECT_TRUE(klib::KeyTableFileLoadedByTimer());
}

TEST_F(TimerStagesTest, AnOpenWindowHoldsTheStagesUntilItsDocumentHasBeenOpenASecond) {
    AddWindow();
    klib::CallProcedure(u"ADDTBXINITTIMER", nullptr);
    Advance(5000);  // a window without a document: wait
    EXPECT_EQ(klib::TbxInitStage(), klib::tbx_init_stage::kToolboxDisplay);
    CFormatTargetFixture& document = RegisterDocument(false);
    // A document is now there, but its passedTime has not been set yet, so the stage still must
    // not move however much time goes by.
    Advance(5000);
    EXPECT_EQ(klib::TbxInitStage(), klib::tbx_init_stage::kToolboxDisplay);
    // Set through the reference, so the document already registered changes and the next tick sees
    // it.
    document.passedTime = 1;
    Advance(500);
    EXPECT_EQ(klib::TbxInitStage(), 5);
    // Four more ticks of 500 ms run stages 5, 3, 8 and 7, which with the tick before makes the
    // same five as without a window.
    Advance(2000);
    EXPECT_EQ(TimerNames(), kMemoryCheckOnly);
}

TEST_F(TimerStagesTest, AStageThatFailsStaysAndTheTimerKeepsRunning) {
    AddWindow();
    // A window whose members the toolbox set-up needs are missing: the stage fails.
    RegisterDocument(true).passedTime = 1;
    klib::CallProcedure(u"ADDTBXINITTIMER", nullptr);
    // The error has to reach the caller, and the stage must not have advanced: the checks below
    // show that the same stage is still waiting and its timer still enabled.
    EXPECT_THROW(Advance(500), kelto::CMacroException);
    kelto::ResetMacroError();
    EXPECT_EQ(klib::TbxInitStage(), klib::tbx_init_stage::kToolboxDisplay);
    CMacroValue timer, enabled;
    klib::CallDefaultMember(*Timers(), timer, CMacroArgSpec().SetWide(u"TBXInitTimer"));
    EXPECT_TRUE(klib::GetPropertyByName(*klib::ObjectOf(timer), u"Enable", enabled));
    EXPECT_TRUE(enabled.ToBool());
}

TEST_F(TimerStagesTest, APrintOnlyStartMakesNoTimer) {
    klib::TheStartFlags().printOnly = true;
    klib::CallProcedure(u"ADDTBXINITTIMER", nullptr);
    // Not even the memory check timer is made. The same call after the flag is cleared makes both,
    // so the flag is read at each call and not just once.
    EXPECT_TRUE(TimerNames().empty());
    klib::TheStartFlags().printOnly = false;
    klib::CallProcedure(u"ADDTBXINITTIMER", nullptr);
    EXPECT_EQ(TimerNames(), kBothTimers);
}

TEST_F(TimerStagesTest, NumberingLevelsAreReadFromTheFirstWithoutGaps) {
    CFormatTargetFixture& document = RegisterDocument(true);
    SetNumbering(u"SETREGNUMBERINGREFER", u"StyleSheetName", u"参照");
    // "Format2" without "Format1": no level at all.
    SetNumbering(u"SETREGNUMBERING", u"Format2", u"%1.");
    klib::InitNumberingFormats(true);
    // The argument picks where the value goes: True puts it at index 7, False at index 0 further
    // down.
    EXPECT_EQ(document.valueIndex, 7);
    ASSERT_EQ(document.value.GetType(), kelto::macro_type::kArray);
    // With no level found an empty array is still written, and the style to refer to and the
    // initialised mark are set all the same.
    EXPECT_EQ(document.value.GetArray()->Count(), 0u);
    EXPECT_EQ(document.referStyle, u"参照");
    EXPECT_EQ(document.formatInitialized, 1);

    // Format1 closes the gap, so the Format2 stored earlier now counts too and two levels come
    // out.
    SetNumbering(u"SETREGNUMBERING", u"Format1", u"第%1章");
    SetNumbering(u"SETREGNUMBERING", u"ParentNumber1", u"0");
    SetNumbering(u"SETREGNUMBERING", u"StyleSheetName1", u"見出し1");
    SetNumbering(u"SETREGNUMBERING", u"ParentNumber2", u"1");
    klib::InitNumberingFormats(false);
    EXPECT_EQ(document.valueIndex, 0);
    ASSERT_EQ(document.value.GetArray()->Count(), 2u);
    const CMacroValue* first = klib::ArrayElement(document.value, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(klib::TextOf(*klib::ArrayElement(*first, 1)), u"第%1章");
    // ParentNumber1 was stored as the text "0" but has to arrive in the document as a number.
    EXPECT_EQ(klib::ArrayElement(*first, 2)->GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(klib::TextOf(*klib::ArrayElement(*first, 3)), u"見出し1");
    const CMacroValue* second = klib::ArrayElement(document.value, 2);
    EXPECT_EQ(klib::ArrayElement(*second, 2)->ToLong(), 1);
    // StyleSheetName2 was never set; the level still has its third element, holding an empty text.
    EXPECT_EQ(klib::TextOf(*klib::ArrayElement(*second, 3)), u"");
}

TEST(SecondStartWordsTest, BlanksSplitAndQuotesHoldTogether) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> words;
    };
    // Quotes are dropped and only keep blanks from splitting: A"B C"D is one word, AB CD. An empty
    // pair of quotes gives one empty word, whereas blanks alone give none. A quote left open runs
    // to the end of the line, and neither a semicolon nor a bar splits.
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"A.TXT ", {u"A.TXT"}},
        {u"\"MY FILE.TXT\"  /X", {u"MY FILE.TXT", u"/X"}},
        {u"\"\"", {u""}},
        {u"A\"B C\"D", {u"AB CD"}},
        {u"\"OPEN", {u"OPEN"}},
        {u"A;B|C", {u"A;B|C"}},
    };
    // Narrowing character by character for the failure message works because every line in the
    // table is plain ASCII.
    for (const Case& c : cases) EXPECT_EQ(klib::CommandLineWords(c.line), c.words) << std::string(c.line.begin(), c.line.end());
}

}  // namespace
}  // namespace khost::test
