// The decoration appliers over a fake ranges collection: what each puts on every range's style,
// by the cancel flag alone, and the one record of the command.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/decoration_appliers.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using Values = std::vector<std::optional<int32_t>>;

// A dialog-data array: element 1 the name, element 2 the values (absent ones left out).
void FillDialogData(kelto::CMacroValue& data, std::u16string_view name, const Values& values) {
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), name);
    // A reference into the outer array, so the values filled in below land in `data` directly.
    kelto::CMacroValue& array = data.GetArray()->Slot(kelto::MacroArray::Key{2});
    array.MakeArray();
    for (size_t k = 0; k < values.size(); ++k) {
        // Elements count from 1, so values[k] goes to element k + 1. A missing value leaves its
        // element absent instead of 0: {nullopt, nullopt, 0} fills element 3 alone.
        if (values[k]) array.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k + 1)}).SetLong(*values[k]);
    }
}

void ApplyTo(void (*applier)(const kelto::CMacroValue&), std::u16string_view name, const Values& values) {
    kelto::CMacroValue data;
    FillDialogData(data, name, values);
    applier(data);
}

// The appliers are called directly, without the command around them, so the logs hold just the
// range changes and the wait and record calls. Recording is on from the start, unlike in a command
// test that has to ask for it.
class DecorationAppliersTest : public ::testing::Test {
protected:
    DecorationAppliersTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterGlobalObject(u"Ranges", rangesPart_);
        RecorderLog().clear();
        SetRecording(true);
    }
    ~DecorationAppliersTest() override {
        SetRecording(false);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Leaves the recording flag alone, so a test that switches it off does so after this call.
    void Reset(int32_t count) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
    }

    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(DecorationAppliersTest, BoldAndItalicFollowTheCancelFlagOnEveryRangeWithoutToggling) {
    Reset(2);
    kelto::CMacroValue bold;
    // For bold and italic the cancel flag is element 3: 0 switches the attribute on, and 1, as in
    // the italic case below, switches it off.
    FillDialogData(bold, u"強調", {std::nullopt, std::nullopt, 0});
    ApplyBoldAttribute(bold);
    ApplyBoldAttribute(bold);
    // The second call puts 1 again, because the value comes from the flag and not from the state
    // of the range. There is one record per call, although two ranges were changed.
    EXPECT_EQ(ranges_->log, (Log{u"1 put Bold 1", u"2 put Bold 1", u"1 put Bold 1", u"2 put Bold 1"}));
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 792 2=1", u"hide wait", u"wait 1", u"record 792 2=1", u"hide wait"}));

    Reset(1);
    ApplyTo(ApplyItalicAttribute, u"斜体", {std::nullopt, std::nullopt, 1});
    EXPECT_EQ(ranges_->log, (Log{u"1 put Italic 0"}));
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 823 2=0", u"hide wait"}));

    // No range: nothing changes, the command is still recorded once; not recording, no record.
    Reset(0);
    ApplyBoldAttribute(bold);
    EXPECT_TRUE(ranges_->log.empty());
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 792 2=1", u"hide wait"}));
    Reset(1);
    SetRecording(false);
    ApplyBoldAttribute(bold);
    // With recording off the wait display is still shown and hidden; only the record line is
    // missing.
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"hide wait"}));
}

TEST_F(DecorationAppliersTest, LineKindsSetWithTheirColourAndCancelByTheStandardMode) {
    struct Case {
        std::u16string name;
        Values values;
        Log changes;
        std::u16string record;
    };
    // Values are line kind, colour, mode and cancel flag. The mode goes to entry 28 and is
    // recorded one higher, 0 as 3=1 and 1 as 3=2, leaving 3=0 for a cancel. The colour has red in
    // its low byte: 0x0A0B0C is set as 658188 and recorded as R12G11B10. For 塗潰し, 30 is recorded
    // as 1=100 with 4=30, but 103 as 1=3. 回転角 puts its colour in entry 17 instead of 18, and
    // cancelling it also resets CharColor.
    const Case cases[] = {
        {u"Underline", {3, 255, 0, 0}, {u"1 set 12=3 18=255 28=0"}, u"record 828 1=3 2=R255G0B0 3=1"},
        {u"UpperLine", {2, std::nullopt, 1, 0}, {u"1 set 13=2 28=1"}, u"record 614 1=2 3=2"},
        {u"取消Line", {1, 0x0A0B0C, 0, 0}, {u"1 set 14=1 18=658188 28=0"}, u"record 1721 1=1 2=R12G11B10 3=1"},
        {u"文字囲", {4, std::nullopt, 0, 0}, {u"1 set 15=4 28=0"}, u"record 794 1=4 3=1"},
        {u"塗潰し", {30, std::nullopt, 0, 0}, {u"1 set 16=30 28=0"}, u"record 815 1=100 3=1 4=30"},
        {u"塗潰し", {103, 8, 0, 0}, {u"1 set 16=103 18=8 28=0"}, u"record 815 1=3 2=R8G0B0 3=1"},
        {u"回転角", {90, 16, 0, 0}, {u"1 set 17=16 19=90 28=0"}, u"record 821 1=100 2=R16G0B0 3=1 4=90"},
        {u"Underline", {3, 255, 0, 1}, {u"1 put UnderLine 2 1"}, u"record 828 3=0"},
        {u"回転角", {90, 16, 0, 1}, {u"1 put RotateAngle 2 1", u"1 put CharColor 2 1"}, u"record 821 3=0"},
    };
    for (const Case& c : cases) {
        Reset(1);
        ApplyTo(ApplyLineAttribute, c.name, c.values);
        // The record is plain ASCII, so it can be narrowed character by character to name the
        // failing case.
        EXPECT_EQ(ranges_->log, c.changes) << std::string(c.record.begin(), c.record.end());
        EXPECT_EQ(RecorderLog(), (Log{u"wait 1", c.record, u"hide wait"}));
    }
}

TEST_F(DecorationAppliersTest, ColourKindsSetTheirRowAndCancelItsAttributes) {
    struct Case {
        std::u16string name;
        Values values;
        Log changes;
        std::u16string record;
    };
    // The numbers in the cancel lines are five below those of the set lines: 17, 22 and 23 become
    // 12, 17 and 18, 24 and 25 become 19 and 20, and 20 becomes 15. A cancel here still records
    // the colour or mark if one is given, next to the 0 for cancelled, whereas the line kinds
    // above record the 0 alone. A missing colour leaves out both its entry and its record part.
    const Case cases[] = {
        {u"中抜き", {255, std::nullopt, 0, 0}, {u"1 set 17=255 22=20 23=16 28=0"}, u"record 813 1=R255G0B0 2=1"},
        {u"反転", {std::nullopt, std::nullopt, 1, 0}, {u"1 set 21=1 28=1"}, u"record 819 2=2"},
        {u"影文字", {16, std::nullopt, 0, 0}, {u"1 set 24=1 25=16 28=0"}, u"record 612 1=R16G0B0 2=1"},
        {u"文字色", {65280, std::nullopt, 0, 0}, {u"1 set 17=65280 28=0"}, u"record 798 1=R0G255B0 2=1"},
        {u"傍点", {3, std::nullopt, 0, 0}, {u"1 set 20=3 28=0"}, u"record 606 1=0 3=1"},
        {u"傍点", {std::nullopt, std::nullopt, 1, 0}, {u"1 set 28=1"}, u"record 606 3=2"},
        {u"中抜き", {255, std::nullopt, 0, 1}, {u"1 cancel 12=1 17=1 18=1"}, u"record 813 1=R255G0B0 2=0"},
        {u"影文字", {std::nullopt, std::nullopt, 0, 1}, {u"1 cancel 19=1 20=1"}, u"record 612 2=0"},
        {u"傍点", {1, std::nullopt, 0, 1}, {u"1 cancel 15=1"}, u"record 606 1=1 3=0"},
    };
    for (const Case& c : cases) {
        Reset(1);
        ApplyTo(ApplyColorAttribute, c.name, c.values);
        EXPECT_EQ(ranges_->log, c.changes) << std::string(c.record.begin(), c.record.end());
        EXPECT_EQ(RecorderLog(), (Log{u"wait 1", c.record, u"hide wait"}));
    }
}

TEST_F(DecorationAppliersTest, AnUnknownDataNameChangesNothing) {
    Reset(1);
    // Each name is valid for the other applier, so the two do not share one list of names. The
    // exception comes before the first wait call, which is why both logs stay empty.
    EXPECT_THROW(ApplyTo(ApplyLineAttribute, u"文字色", {3, 0, 0, 0}), kelto::CMacroException);
    EXPECT_THROW(ApplyTo(ApplyColorAttribute, u"Underline", {3, 0, 0, 0}), kelto::CMacroException);
    EXPECT_TRUE(ranges_->log.empty());
    EXPECT_TRUE(RecorderLog().empty());
}

}  // namespace
}  // namespace klib::test
