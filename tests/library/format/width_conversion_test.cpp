// The width conversion: its dialog always shown, the dialog's six values handed to every range's
// ConvertCode in the parameter order and recorded once per range, the refusal over several
// ranges, the first range that answers a code ending the walk, and the wait for ranges with
// nothing marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/width_conversion.h"
#include "tests/library/format/caption_keys_fixture.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

class WidthConversionTest : public ::testing::Test {
protected:
    WidthConversionTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        for (const char16_t* name : {u"Ranges", u"Window", u"Cursor", u"StatusBar"}) {
            kelto::RegisterGlobalObject(name, rangesPart_);
        }
        kelto::RegisterGlobalObject(u"Keys", kelto::AdoptDispatch(new CCaptionKeysFixture));
        Reset(1, {1});
    }
    ~WidthConversionTest() override {
        SetRecording(false);
        SetRangeAnswers({});
        SetDialogAnswers({});
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    void Reset(int32_t count, const std::vector<int32_t>& rangeAnswers) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        StatusSlotLog().clear();
        SetRangeAnswers(rangeAnswers);
        // Roman 1, Kana 2, Numeric absent, Symbol 2, Space 0, Kanji 1.
        SetSavedValues({u"1", u"2", std::nullopt, u"2", u"0", u"1"});
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(WidthConversionTest, ThreeRangesConvertInParameterOrderAndRecordOncePerRange) {
    Reset(3, {1});
    SetRecording(true);
    ConvertWidth(u"c");
    const std::u16string record = u"record 846 1=1 2=0 3=0 4=2 5=2 6=1";
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1}", u"dialog 全半変換 -", u"wait 1", record, record, record,
                                  u"hide wait", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"IsExecutable 258", u"NeutralMode 1", u"AutoRedraw 0", u"Lump 2",
                                 u"1 convert 1 0 - 2 2 1", u"2 convert 1 0 - 2 2 1", u"3 convert 1 0 - 2 2 1", u"Lump 0",
                                 u"AutoRedraw 1", u"NeutralMode 0"}));
    // Read once to convert and once more for every statement.
    EXPECT_EQ(StatusSlotLog().size(), 4u);
}

TEST_F(WidthConversionTest, ARefusalOrAFailingRangeStopsTheConversion) {
    // Several ranges the attribute may not go over: no dialog, the code shown, the range mode ended.
    Reset(2, {1});
    ranges_->refusal = 5;
    ConvertWidth(u"c");
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1}", u"error 5", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"IsExecutable 258"}));

    // The second of three answers a code: it is shown and the third is left.
    Reset(3, {1});
    ranges_->refusal = 0;
    ranges_->convertFailing = 2;
    ranges_->convertRefusal = 7;
    ConvertWidth(u"c");
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"ranges 1 {1}", u"dialog 全半変換 -", u"wait 1", u"error 7",
                                  u"hide wait", u"end ranges 1", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"IsExecutable 258", u"NeutralMode 1", u"AutoRedraw 0", u"Lump 2",
                                 u"1 convert 1 0 - 2 2 1", u"2 convert 1 0 - 2 2 1", u"Lump 0", u"AutoRedraw 1",
                                 u"NeutralMode 0"}));
}

TEST_F(WidthConversionTest, WithNothingMarkedTheDialogComesFirstThenTheWaitForRanges) {
    Reset(0, {1});
    ConvertWidth(u"c");
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"dialog 全半変換 -", u"keys 512 ", u"unit 1",
                                  u"ranges 1 {1,2} - - - - 255 - - - - 0", u"wait 1", u"hide wait", u"end ranges 1",
                                  u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"captions  ~F10 ^F10 ~^F10 10 10", u"NeutralMode 0"}));

    // A cancelled dialog converts nothing and leaves the range mode alone.
    Reset(0, {1});
    SetDialogAnswers({1});
    ConvertWidth(u"c");
    EXPECT_EQ(RecorderLog(), (Log{u"history c", u"dialog 全半変換 -", u"hide history"}));
    EXPECT_EQ(ranges_->log, (Log{u"NeutralMode 1", u"NeutralMode 0"}));
}

}  // namespace
}  // namespace klib::test
