// The font and size commands' frame: each kind's dialog page and saved values, the free size's
// own check, the waiting key mode with F10's caption cleared, the Delete key's removal and the
// range unit each kind remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/font_size_commands.h"
#include "library/frame/procedure_call.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/caption_keys_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Runs FontSize from the history line to the end, over fakes for the ranges, keys, dialogs and
// saved values. Its arguments are the command name, 0 to open the dialog page or 1 to go direct,
// and the kind from 1 to 5. Marked ranges are asked for before the page, and with none marked the
// command waits for the user to mark some. Three logs show the result: RecorderLog for the steps,
// StatusSlotLog for the saved data read, and the ranges' log for what was changed.
class FontSizeCommandsTest : public ::testing::Test {
protected:
    FontSizeCommandsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        // One fake object answers to all four names, so calls to any of them fall into one log and
        // their order can be compared.
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"StatusBar"}) {
            kelto::RegisterGlobalObject(name, rangesPart_);
        }
        kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CCaptionKeysFixture));
        Reset(1, {1});
    }
    ~FontSizeCommandsTest() override {
        // The fakes' answers are kept outside the fixture, so they are emptied here; otherwise the
        // next test would start with them.
        SetRangeAnswers({});
        SetEmptyRange(false);
        SetDialogAnswers({});
        SetSavedFurther({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        // The error state outlives the test too, and one test makes FontSize throw.
        kelto::ResetMacroError();
    }

    // A count of 0 means that nothing is marked, and rangeAnswers are the replies to the range
    // query. The five font values are saved again each time, so a test that needs others must set
    // them after this call.
    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        StatusSlotLog().clear();
        SetRangeAnswers(rangeAnswers);
        SetSavedValues({u"ＭＳ 明朝", u"標準", u"Century", u"太字", u"0"});
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(FontSizeCommandsTest, EachFontKindOpensItsOwnPageAndAppliesTheCommonFontValues) {
    struct Case {
        int32_t kind;
        const char16_t* dialog;
        const char16_t* repeat;
        std::u16string change;
    };
    // The page differs by kind, 属性03, 04 or 06, but the values are read from 属性06 for all three.
    // The fonts expected are therefore the common ones, of which kind 2 uses the Latin pair.
    const Case cases[] = {
        {1, u"dialog 属性03 -", u"repeat c=JapanFnt", u"1 set 8=ＭＳ 明朝,標準 9=ＭＳ 明朝,標準 10=ＭＳ 明朝,標準 11=ＭＳ 明朝,標準 28=0"},
        {2, u"dialog 属性04 -", u"repeat c=RomanFnt", u"1 set 10=Century,太字 11=Century,太字 28=0"},
        {3, u"dialog 属性06 -", u"repeat c=AllFnt", u"1 set 8=ＭＳ 明朝,標準 9=ＭＳ 明朝,標準 10=Century,太字 11=Century,太字 28=0"},
    };
    for (const Case& c : cases) {
        Reset(1, {1});
        FontSize(u"c", 0, c.kind);
        EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"empty?", c.dialog, c.repeat, u"wait 1",
                                      u"hide wait", u"end ranges 1", u"hide history"}))
            << c.kind;
        EXPECT_EQ(StatusSlotLog(), (Log{u"data 属性06"})) << c.kind;
        // NeutralMode must be on before the style changes and off again afterwards.
        EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", c.change, u"NeutralMode 0"})) << c.kind;
    }
}

TEST_F(FontSizeCommandsTest, TheFreeSizeDoesNothingWhenItsPageSaysNotToApply) {
    // The 0 in the third place stops the command once the page closes: no repeat, no wait and no
    // change follow, yet NeutralMode is still switched off.
    SetSavedFurther({std::nullopt, std::nullopt, u"0"});
    FontSize(u"c", 0, 4);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"dialog 属性07 -", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"NeutralMode 0"}));

    Reset(1, {1});
    SetSavedValues({u"5", std::nullopt, u"1", u"0"});
    SetSavedFurther({std::nullopt, std::nullopt, u"1"});
    FontSize(u"c", 0, 4);
    // The saved data is read twice when the command goes on, for the free size's own check and for
    // the values to apply. The font kinds, which have no such check, read theirs once.
    EXPECT_EQ(StatusSlotLog(), (Log{u"data 属性07", u"data 属性07"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"1 set 0=5 1=1 28=0", u"NeutralMode 0"}));
}

TEST_F(FontSizeCommandsTest, WithNothingMarkedTheCommandWaitsWithF10ClearedAndTheDeleteKeyRemoves) {
    // Direct: no page; the range query starts from the kind's remembered unit. The ranges the
    // user marks are not in the fake collection: the cancel shows in the record.
    Reset(0, {101});
    SetSavedValues({u"200", u"50", u"0", u"0"});
    SetRecording(true);
    FontSize(u"c", 1, 5);
    SetRecording(false);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"keys 540 ", u"ranges 1 {1,2,5} 0 0 2 1 263 - - - - 0",
                                  u"wait 1", u"record 675 3=1 4=1", u"hide wait", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"captions  ~F10 ^F10 ~^F10 10 10"}));

    // The user's unit is remembered for this kind alone.
    CallProcedure(u"SetRangeUnit", nullptr, kelto::CMacroArgSpec().SetLong(5));
    Reset(0, {1});
    SetSavedValues({u"200", u"50", u"0", u"0"});
    FontSize(u"c", 1, 5);
    Reset(0, {0});
    FontSize(u"c", 1, 5);
    // Entry 2 is the range query, after the history and key mode lines. The answer 0 cancels the
    // run, but the query has been logged by then.
    EXPECT_EQ(RecorderLog()[2], u"ranges 5 {1,2,5} 0 0 2 1 263 - - - - 0");
    Reset(0, {0});
    CallProcedure(u"SetRangeUnit", nullptr, kelto::CMacroArgSpec().SetLong(2));
    // Emptied once more after the procedure call, so that entry 2 is the range query again
    // whatever that call logged.
    RecorderLog().clear();
    FontSize(u"c", 1, 1);
    // Kind 1 still starts from 1, neither from the 5 stored for kind 5 nor from the 2 the host has
    // now.
    EXPECT_EQ(RecorderLog()[2], u"ranges 1 {1,2,5} 0 0 2 1 263 - - - - 0");

    // A cancelled page with nothing marked leaves the range mode alone.
    Reset(0, {1});
    // The answer 1 cancels the page. The expected log then has neither a key mode line nor a range
    // query, and the repeat is left as "-".
    SetDialogAnswers({1});
    FontSize(u"c", 0, 2);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"dialog 属性04 -", u"repeat c=-", u"hide history"}));
}

TEST_F(FontSizeCommandsTest, AnUnknownKindIsAnInvalidCall) {
    EXPECT_THROW(FontSize(u"c", 0, 6), kelto::CMacroException);
    // A range is marked here, and a valid kind would begin with NeutralMode 1. An empty log shows
    // that the kind is refused before anything is touched.
    EXPECT_TRUE(ranges_->log.empty());
}

}  // namespace
}  // namespace klib::test
