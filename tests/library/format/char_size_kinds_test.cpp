// The size kinds: each kind's ratios, base position and record, the explicit size removed for the
// quarter sizes, kind 8's removal (forced with ranges marked, after the empty-range question on
// one range), the refusal over several ranges and the waits with nothing marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/char_size_kinds.h"
#include "tests/library/format/caption_keys_fixture.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// Two logs catch what SetCharSizeKind does: RecorderLog takes the procedure calls and ranges_->log
// the calls on the fake ranges object. They are compared separately, so a test fixes the order
// within one log but not between the two.
class CharSizeKindsTest : public ::testing::Test {
protected:
    CharSizeKindsTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        // One object answers to four names, so calls made through the window or the status bar
        // land in the same log as the range changes.
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"StatusBar"}) {
            kelto::RegisterGlobalObject(name, rangesPart_);
        }
        kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CCaptionKeysFixture));
        Reset(1, {1});
    }
    ~CharSizeKindsTest() override {
        // These settings live outside the fixture object. Left as they are, a recording flag or a
        // registered library would carry over into the next test.
        SetRecording(false);
        SetRangeAnswers({});
        SetEmptyRange(false);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Sets the range count and the scripted answers and empties both logs. The recording flag, the
    // empty-range answer and `refusal` stay as they were, so the loops below can call this without
    // switching recording on again.
    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        SetRangeAnswers(rangeAnswers);
    }

    // Must be declared before rangesPart_, since members are initialised in declaration order and
    // rangesPart_ adopts this pointer. The raw pointer gives typed access while rangesPart_ holds
    // the object.
    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(CharSizeKindsTest, EachKindRemovesThenSetsItsRatiosOnOneLumpedRange) {
    struct Case {
        int32_t kind;
        std::u16string cancel;
        std::u16string set;
        std::u16string record;
    };
    // The two cancel lines differ only in entry 0. It is 1 for kinds 6 and 7, whose set line also
    // carries an entry 31, and 0 for the other kinds in the table.
    const std::u16string ratioCancel = u"1 cancel 0=0 2=1 3=1 25=1";
    const std::u16string sizeCancel = u"1 cancel 0=1 2=1 3=1 25=1";
    // Kind 1 is recorded under 676 with both ratios, the others under 840 with one number. Kind 9
    // sets no values and records 1=0, the same record as kind 8, which has a test of its own
    // because it also asks about an empty range.
    const Case cases[] = {
        {1, ratioCancel, u"1 set 2=100 3=50", u"record 676 6=100 7=50"},
        {2, ratioCancel, u"1 set 2=200 3=100", u"record 840 1=4"},
        {3, ratioCancel, u"1 set 2=100 3=200", u"record 840 1=3"},
        {4, ratioCancel, u"1 set 2=200 3=200", u"record 840 1=5"},
        {5, ratioCancel, u"1 set 2=67 3=67", u"record 840 1=7"},
        {6, sizeCancel, u"1 set 2=50 3=50 31=2", u"record 840 1=9"},
        {7, sizeCancel, u"1 set 2=50 3=50 31=0", u"record 840 1=8"},
        {9, ratioCancel, u"1 set", u"record 840 1=0"},
    };
    SetRecording(true);
    for (const Case& c : cases) {
        Reset(1, {1});
        SetCharSizeKind(u"c", c.kind);
        EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"wait 1", c.record, u"hide wait",
                                      u"end ranges 1", u"hide history"}))
            << c.kind;
        // The cancel names entries 2 and 3, which the set line then fills, so it has to come
        // first. Both changes sit between Lump 2 and Lump 0, with redrawing off around them, even
        // for a single range.
        EXPECT_EQ(ranges_->log, (Log{u"AutoRedraw 0", u"Lump 2", c.cancel, c.set, u"Lump 0", u"AutoRedraw 1"})) << c.kind;
    }
}

TEST_F(CharSizeKindsTest, KindEightRemovesWithRangesMarkedUnlessTheOneRangeIsEmpty) {
    SetRecording(true);
    SetCharSizeKind(u"c", kSizeKindRemoval);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"wait 1", u"record 840 1=0",
                                  u"hide wait", u"end ranges 1", u"hide history"}));
    // The cancel has 0=1, as for kinds 6 and 7, and no set line follows it.
    EXPECT_EQ(ranges_->log,
              (Log{u"AutoRedraw 0", u"Lump 2", u"1 cancel 0=1 2=1 3=1 25=1", u"Lump 0", u"AutoRedraw 1"}));

    Reset(1, {1});
    SetEmptyRange(true);
    SetCharSizeKind(u"c", kSizeKindRemoval);
    // An empty range ends the command right after the question: no wait, no record and no "end
    // ranges", just the history display being hidden.
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"empty?", u"hide history"}));
    EXPECT_TRUE(ranges_->log.empty());
}

TEST_F(CharSizeKindsTest, SeveralRangesTheAttributeMayNotGoOverAreRefused) {
    Reset(2, {1});
    // The refusal number comes back as "error 4". The object's log then holds the question alone,
    // so neither redrawing nor lumping had begun.
    ranges_->refusal = 4;
    SetCharSizeKind(u"c", 3);
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1} - - - - 263", u"error 4", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"IsExecutable 258"}));
}

TEST_F(CharSizeKindsTest, WithNothingMarkedTheWaitEndedByDeleteOrKindEightRemoves) {
    struct Case {
        int32_t kind;
        int32_t answer;
        std::u16string keys;
        std::u16string query;
    };
    // Kind 3 gets to the removal through answer 101, the Delete key, while kind 8 gets there
    // through the ordinary answer 1. The two also differ in the keys shown and in the range query,
    // where kind 8 adds 5 to the accepted list.
    const Case cases[] = {
        {3, 101, u"keys 512 ", u"ranges 1 {1,2} 0 0 0 1 255 - - - - 0"},
        {kSizeKindRemoval, 1, u"keys 540 ", u"ranges 1 {1,2,5} 0 0 2 1 263 - - - - 0"},
    };
    for (const Case& c : cases) {
        Reset(0, {c.answer});
        SetCharSizeKind(u"c", c.kind);
        // Recording is off in this test, so no record line stands between "wait 1" and "hide
        // wait".
        EXPECT_EQ(RecorderLog(), (Log{u"history c", c.keys, u"unit 1", c.query, u"wait 1", u"hide wait", u"end ranges 1",
                                      u"hide history"}))
            << c.kind;
        // The collection still counts zero ranges, so Lump 2 and Lump 0 enclose no cancel line.
        // The case shows that the removal ran without a set, not which attributes it would cancel.
        EXPECT_EQ(ranges_->log, (Log{u"captions  ~F10 ^F10 ~^F10 10 10", u"AutoRedraw 0", u"Lump 2", u"Lump 0",
                                     u"AutoRedraw 1"}))
            << c.kind;
    }
    // A wait ended without a range applies nothing.
    Reset(0, {0});
    SetCharSizeKind(u"c", 2);
    EXPECT_EQ(RecorderLog().back(), u"hide history");
    // The captions had been put up before the wait, so they are logged, but the AutoRedraw and
    // Lump pair is absent.
    EXPECT_EQ(ranges_->log, (Log{u"captions  ~F10 ^F10 ~^F10 10 10"}));
}

}  // namespace
}  // namespace klib::test
