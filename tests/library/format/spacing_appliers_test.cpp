// The spacing and line-length appliers over a fake ranges collection: the one argument list each
// puts on every range, the absolute or relative argument by the unit, and the record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/format/spacing_appliers.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// A dialog-data array whose element 2 holds the items (absent ones left out).
void FillSpacingData(kelto::CMacroValue& data, const std::vector<std::optional<double>>& items) {
    // Builds the nested shape the appliers read: the outer array holds an inner array at key 2,
    // and the items sit inside that one.
    data.MakeArray();
    kelto::CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{2});
    values.MakeArray();
    for (size_t k = 0; k < items.size(); ++k) {
        // Keys count from 1, so items[0] lands at key 1. An absent item gets no slot at all, which
        // is a different input from a stored 0.
        if (items[k]) values.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k + 1)}).SetDouble(*items[k]);
    }
}

// Procedures, the "Ranges" object and the recording flag are registered outside the fixture
// object, so the destructor undoes all three; otherwise they would carry over into the next test.
// rangesPart_ is built from ranges_ and must stay declared after it.
class SpacingAppliersTest : public ::testing::Test {
protected:
    SpacingAppliersTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterGlobalObject(u"Ranges", rangesPart_);
        SetRecording(true);
    }
    ~SpacingAppliersTest() override {
        SetRecording(false);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }

    // Both logs are emptied first, so expectations cover this run alone. Kind 0 is this test's own
    // marker for the line length and is not passed on; other kinds go to ApplySpacingValues
    // unchanged.
    void Run(int32_t kind, const std::vector<std::optional<double>>& items, int32_t count) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        kelto::CMacroValue data;
        FillSpacingData(data, items);
        if (kind == 0) {
            ApplyLineLengthValues(data);
        } else {
            ApplySpacingValues(data, kind);
        }
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(SpacingAppliersTest, EachKindPutsItsArgumentsOnEveryRangeAndRecordsOnce) {
    struct Case {
        int32_t kind;  // 0: line length
        std::vector<std::optional<double>> items;
        std::u16string change;  // of each range, after its index
        std::u16string record;
    };
    // The unit item picks the argument: for kind 2, unit 2 puts 1.5 in argument 4, while unit 4
    // puts 0.25 in argument 5 and turns the record's last value from 1 to 100. Ranges get the
    // exact amount, but some records round it: 12.34 is recorded as 12.3, and 7 as 7.0 for kind 5.
    const Case cases[] = {
        {1, {1, 2, 0.5, 0, 4}, u"para-set 6=1 7=2 8=0.5 9=0", u"record 722 1=1 2=1 3=2 4=0.5 5=0 6=101"},
        {1, {12.34, 0, 0, 0, 0}, u"para-set 2=12.34 3=0 4=0 5=0", u"record 722 1=1 2=12.3 3=0 4=0 5=0 6=1"},
        {2, {1.5, 2}, u"set 4=1.5 28=0", u"record 1662 1=1 2=1.5 3=1"},
        {2, {0.25, 4}, u"set 5=0.25 28=0", u"record 1662 1=1 2=0.25 3=100"},
        {4, {-0.5, 4}, u"set 7=-0.5 28=0", u"record 1663 1=1 2=-0.5 3=100"},
        {4, {3, 0}, u"set 6=3 28=0", u"record 1663 1=1 2=3 3=1"},
        {5, {1.26, std::nullopt, std::nullopt, 4}, u"para-set 12=1.26", u"record 550 1=9 2=1.3 3=1"},
        {5, {7, std::nullopt, std::nullopt, 0}, u"para-set 11=7", u"record 550 1=8 2=7.0 3=1"},
        {6, {5.56}, u"whole 5.56", u"record 550 1=8 2=5.6 3=2"},
        {0, {120, 3.5, std::nullopt, 0}, u"para-set 21=120", u"record 1698 1=1 2=120"},
    };
    for (const Case& c : cases) {
        Run(c.kind, c.items, 2);
        // The failure text dereferences items[0], so a new case must have its first item present.
        EXPECT_EQ(ranges_->log, (Log{u"1 " + c.change, u"2 " + c.change})) << c.kind << " " << *c.items[0];
        EXPECT_EQ(RecorderLog(), (Log{u"wait 1", c.record, u"hide wait"})) << c.kind << " " << *c.items[0];
    }
}

TEST_F(SpacingAppliersTest, TheLineLengthPutsTheSizeFirstWhenItsSwitchIsOn) {
    Run(0, {120, 3.5, std::nullopt, 1}, 1);
    EXPECT_EQ(ranges_->log, (Log{u"1 put CharSize 3.5", u"1 para-set 21=120"}));
    // Stops the test here if the log is short, since the next line indexes it.
    ASSERT_EQ(RecorderLog().size(), 3u);
    // The range gets 3.5 but the record holds a converted 9.9; comparing 27 characters leaves any
    // further digits out.
    EXPECT_EQ(RecorderLog()[1].substr(0, 27), u"record 1698 1=1 2=120 3=9.9");
}

TEST_F(SpacingAppliersTest, NoRangesChangeNothingButTheStatementIsRecorded) {
    Run(1, {1, 2, 0.5, 0, 4}, 0);
    EXPECT_TRUE(ranges_->log.empty());
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 722 1=1 2=1 3=2 4=0.5 5=0 6=101", u"hide wait"}));
    // With recording off the wait pair remains and only the record line goes.
    SetRecording(false);
    Run(6, {2}, 1);
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"hide wait"}));
}

TEST_F(SpacingAppliersTest, MissingOrStrangeItemsApplyEmptyAmountsWithoutFailing) {
    // Kinds 3 and 99 have no row in the case table above. Each kind meets an empty inner array
    // first, then a plain number instead of an array.
    for (const int32_t kind : {0, 1, 2, 4, 5, 6, 3, 99}) {
        Run(kind, {}, 1);
        kelto::CMacroValue notAnArray;
        notAnArray.SetLong(7);
        if (kind == 0) {
            ApplyLineLengthValues(notAnArray);
        } else {
            ApplySpacingValues(notAnArray, kind);
        }
    }
    // Nothing is compared: the test fails only if a call throws or crashes.
    SUCCEED();
}

}  // namespace
}  // namespace klib::test
