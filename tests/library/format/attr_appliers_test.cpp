// The character attribute dialog's appliers: the dialog's converted values passed to every
// range's style, the record made from the saved values, and the cancel flags by argument.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_appliers.h"
#include "library/format/attr_dialog_start.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using kelto::CMacroValue;
using kelto::MacroArray;

// A keyed value set: "Key" = number, "Key/Sub" or "Key/Sub/Sub2" = number or text.
void Fill(CMacroValue& array, const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    // An array that is already there is kept, so a test can fill in the default dialog values
    // first and then overwrite only the entries it names.
    if (array.GetType() != kelto::macro_type::kArray) array.MakeArray();
    for (const auto& [path, text] : entries) {
        CMacroValue* at = &array;
        size_t start = 0;
        while (true) {
            const size_t slash = path.find(u'/', start);
            // With no slash left the length is npos, which takes the rest of the path as the last
            // key; otherwise the key stops just before the slash.
            const std::u16string key = path.substr(start, slash == std::u16string::npos ? slash : slash - start);
            // A key made only of digits becomes an integer key, so Tab/List/ABS/1 reaches element
            // 1 and not an element named by the text "1".
            const bool index = !key.empty() && key.find_first_not_of(u"0123456789") == std::u16string::npos;
            CMacroValue& slot = at->GetArray()->Slot(
                index ? MacroArray::Key{std::stoi(std::string(key.begin(), key.end()))} : MacroArray::Key{key});
            if (slash == std::u16string::npos) {
                // Text made only of digits, minus signs and dots is stored as a number, as 3.5 or
                // 255, and other text such as a font name stays text. The empty check keeps an
                // empty text from reaching stod, which would throw.
                if (!text.empty() && text.find_first_not_of(u"-0123456789.") == std::u16string::npos) {
                    slot.SetDouble(std::stod(std::string(text.begin(), text.end())));
                } else {
                    SetTextValue(slot, text);
                }
                break;
            }
            // A step on the way is turned into an array only if it is not one yet.
            // CharSpace/Value/UNT and CharSpace/Value/REL therefore end up side by side in the
            // same inner array.
            if (slot.GetType() != kelto::macro_type::kArray) slot.MakeArray();
            at = &slot;
            start = slash + 1;
        }
    }
}

// Stands up the recorder, the status slots and two styled ranges, so that one applier call can be
// checked in three logs: what went to the ranges, what was recorded and what was put in the status
// slots.
class AttrAppliersTest : public ::testing::Test {
protected:
    AttrAppliersTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        kelto::RegisterGlobalObject(u"Ranges", rangesPart_);
        // These logs outlive the fixture object, so lines from the test before would otherwise
        // show up in this one.
        RecorderLog().clear();
        StatusSlotLog().clear();
        // The record lines are checked by most tests here, and they depend on recording being on
        // before the applier runs.
        SetRecording(true);
        ranges_->count = 2;
    }
    ~AttrAppliersTest() override {
        // Recording, the saved array and the registrations are shared state outside the fixture,
        // so each is put back for the next test.
        SetRecording(false);
        SetSavedArray(nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // Runs the setter with element 1 `apply`, the value set `dialog` and the saved values `saved`.
    void Set(bool apply, const std::vector<std::pair<std::u16string, std::u16string>>& dialog,
             const std::vector<std::pair<std::u16string, std::u16string>>& saved) {
        CMacroValue keyed;
        Fill(keyed, saved);
        // The two value sets take different ways in: the saved values go through SetSavedArray,
        // while the dialog's go in element 2 of the argument. The ranges get the second set and
        // the record is made from the first.
        SetSavedArray(&keyed);
        CMacroValue values;
        values.MakeArray();
        values.GetArray()->Slot(MacroArray::Key{1}).SetBool(apply ? 1 : 0);
        Fill(values.GetArray()->Slot(MacroArray::Key{2}), dialog);
        ApplyCharAttrDlgValues(values);
    }

    std::u16string Record() const {
        // Only the first record line is returned, so callers that loop over cases clear the log
        // before each one. An empty text means that nothing was recorded.
        for (const std::u16string& line : RecorderLog()) {
            if (line.rfind(u"record ", 0) == 0) return line;
        }
        return u"";
    }

    // This has to be declared before rangesPart_, because members are initialised in the order of
    // declaration and the reference below adopts this pointer.
    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

TEST_F(AttrAppliersTest, TheConvertedValuesGoToEveryRangeByPosition) {
    Set(true,
        {{u"CharSize", u"5"}, {u"CharSpace/REL", u"50"}, {u"JapaneseFont", u"明朝,標準"}, {u"ANSIFont", u"Serif,Bold"},
         {u"UnderLine", u"3"}, {u"ShadowColor", u"16"}, {u"Mode", u"1"}},
        {});
    // Each font is passed twice, the Japanese one at 8 and 9 and the ANSI one at 10 and 11.
    // Positions the dialog did not set are left out of the call.
    const std::u16string call = u" set 0=5 5=50 8=明朝,標準 9=明朝,標準 10=Serif,Bold 11=Serif,Bold 12=3 25=16 28=1";
    EXPECT_EQ(ranges_->log, (Log{u"1" + call, u"2" + call}));
    EXPECT_EQ(RecorderLog().front(), u"wait 1");
    EXPECT_EQ(RecorderLog().back(), u"hide wait");
    EXPECT_EQ(StatusSlotLog(), (Log{u"data 属性01"}));

    // Not to be applied: the wait message only.
    ranges_->log.clear();
    RecorderLog().clear();
    Set(false, {{u"CharSize", u"5"}}, {});
    EXPECT_TRUE(ranges_->log.empty());
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"hide wait"}));
}

TEST_F(AttrAppliersTest, TheRecordIsMadeFromTheSavedValues) {
    struct Case {
        std::vector<std::pair<std::u16string, std::u16string>> saved;
        std::u16string record;
    };
    // With nothing saved the record still carries 9=1, which becomes 2 when Mode is 1. PATTERN is
    // translated by value: 5 gives 104, 12 gives 40 and 19 gives 0 at 21. Colour 255 is written as
    // R255G0B0, so red is the low byte. The size 3.5277... is 10 x 25.4 / 72, a length in
    // millimetres recorded as 10.0 points. Character spacing with unit 4 takes its REL value, 50,
    // and the base shift with unit 0 takes its ABS value, 2.
    const Case cases[] = {
        {{}, u"record 676 9=1"},
        {{{u"PATTERN", u"5"}, {u"UnderLine", u"3"}, {u"Mode", u"1"}}, u"record 676 9=2 17=2 21=104"},
        {{{u"PATTERN", u"19"}, {u"UnderLine", u"17"}, {u"StrikeThrough", u"1"}}, u"record 676 9=1 17=0 21=0"},
        {{{u"PATTERN", u"12"}, {u"AsideDot", u"4"}, {u"Reverse", u"2"}, {u"Open", u"1"}},
         u"record 676 9=1 12=0 14=1 21=40"},
        {{{u"JapaneseFont/Face", u"明朝"}, {u"JapaneseFont/Style", u"不変"}, {u"ANSIFont/Face", u"和文ﾌｫﾝﾄ"},
          {u"ANSIFont/Style", u"Bold"}},
         u"record 676 1=明朝 3=10 9=1"},
        {{{u"CharColor/Flag", u"0"}, {u"CharColor/Value", u"255"}, {u"DecoColor/Flag", u"1"},
          {u"DecoColor/Value", u"8"}, {u"Adjustment", u"0"}, {u"Ratio/Flag", u"1"}, {u"Ratio/V", u"80"},
          {u"Ratio/H", u"120"}},
         u"record 676 6=80 7=120 8=0 9=1 10=R255G0B0"},
        {{{u"CharSize/Flag", u"1"}, {u"CharSize/Value/ABS", u"3.5277777777777777"}, {u"CharSpace/Flag", u"1"},
          {u"CharSpace/Value/UNT", u"4"}, {u"CharSpace/Value/REL", u"50"}, {u"BaseShift/Flag", u"1"},
          {u"BaseShift/Value/UNT", u"0"}, {u"BaseShift/Value/ABS", u"2"}},
         u"record 676 5=10.0 9=1 23=50 24=100 25=2 26=1"},
    };
    for (const Case& c : cases) {
        RecorderLog().clear();
        // The dialog's values are empty in every case, so whatever appears in the record can only
        // come from the saved ones or from a default.
        Set(true, {}, c.saved);
        EXPECT_EQ(Record(), c.record);
    }
}

TEST_F(AttrAppliersTest, CancelFlagsPickTheirArgumentsAndRecordSlots) {
    CMacroValue values;
    values.MakeArray();
    CMacroValue& flags = values.GetArray()->Slot(MacroArray::Key{2});
    flags.MakeArray();
    for (const int32_t flag : {15, 21, 4}) flags.GetArray()->Slot(MacroArray::Key{flag}).SetBool(1);
    CancelCharAttrByFlags(values);
    // Three flags turn into five arguments, so a flag can set more than one, and the same call
    // goes to both ranges.
    EXPECT_EQ(ranges_->log, (Log{u"1 cancel 2=1 3=1 17=1 18=1 24=1", u"2 cancel 2=1 3=1 17=1 18=1 24=1"}));
    // The cancel record writes all twenty slots, with 0 for those not asked for, unlike the set
    // record, which leaves unset slots out. The slot numbers differ from the flag numbers.
    EXPECT_EQ(Record(), u"record 675 1=0 2=0 3=1 4=0 5=0 6=0 7=0 8=0 9=1 10=0 11=0 12=0 13=0 14=0 15=0 16=0 17=0 18=0 19=1 20=0");
}

TEST_F(AttrAppliersTest, ParagraphValuesGoToEveryParagraphWithTheCharacterSize) {
    ranges_->count = 1;
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{1}).SetBool(1);
    CMacroValue& dialog = values.GetArray()->Slot(MacroArray::Key{2});
    // The defaults come first and Fill then overwrites the named entries; in the other order the
    // defaults would replace the test's values.
    InitDlgParaAttr(dialog);
    Fill(dialog, {{u"Alignment", u"5"}, {u"LineSpacing/Flag", u"1"}, {u"LineSpacing/Value/TYPE", u"7"},
                  {u"LineSpacing/Value/UNT", u"4"}, {u"LineSpacing/Value/REL", u"150"}, {u"CharSize/Flag", u"1"},
                  {u"CharSize/Value/ABS", u"5"}});
    SetSavedArray(nullptr);
    ApplyParaAttrDlgValues(values);
    // Alignment 5 is passed as 3, and spacing of type 7 with unit 4 takes its REL value, 150. The
    // character size is no argument of the paragraph call and is put separately afterwards.
    EXPECT_EQ(ranges_->log, (Log{u"1 para-set 0=3 12=150", u"1 put CharSize 5"}));
    EXPECT_EQ(StatusSlotLog(), (Log{u"data 属性02"}));
}

TEST_F(AttrAppliersTest, TheParagraphRecordIsMadeFromTheSavedValues) {
    struct Case {
        std::vector<std::pair<std::u16string, std::u16string>> saved;
        std::u16string record;
    };
    // Alignment is translated, 5 to 10 and 3 to 2, and the line length 400 is recorded as 40. Unit
    // 4 picks the REL values and unit 0 the ABS values. The tab list ends at its first zero, so
    // the 30 after it is dropped, and 20.25 is rounded to 20.3.
    const Case cases[] = {
        {{{u"Alignment", u"5"}, {u"LineEndType", u"1"}, {u"ChainedLine", u"2"}}, u"record 642 1=10"},
        {{{u"Alignment", u"3"}, {u"LineEndType", u"4"}, {u"Content", u"8"}, {u"CommentLine", u"1"}},
         u"record 642 1=2 2=2 15=0 17=1"},
        {{{u"LineSpacing/Flag", u"1"}, {u"LineSpacing/Value/TYPE", u"8"}, {u"LineLength/Flag", u"1"},
          {u"LineLength/Value", u"400"}},
         u"record 642 8=7 18=40"},
        {{{u"LineSpacing/Flag", u"1"}, {u"LineSpacing/Value/TYPE", u"7"}, {u"LineSpacing/Value/UNT", u"0"},
          {u"LineSpacing/Value/ABS", u"5"}},
         u"record 642 8=100 9=5.0 10=1"},
        {{{u"Indent/Flag", u"1"}, {u"Indent/UNT", u"4"}, {u"Indent/1/REL", u"4"}, {u"Indent/2/REL", u"0"},
          {u"Indent/3/REL", u"0"}, {u"Indent/4/REL", u"2"}, {u"ParaSpacing/Flag", u"1"}, {u"ParaSpacing/UNT", u"0"},
          {u"ParaSpacing/1/ABS", u"1.5"}, {u"ParaSpacing/2/ABS", u"0"}},
         u"record 642 3=4 4=0 5=0 6=2 7=101 11=1.5 12=0.0 13=1"},
        {{{u"Tab/Flag", u"1"}, {u"Tab/Value/UNT", u"0"}, {u"Tab/List/ABS/1", u"10"}, {u"Tab/List/ABS/2", u"20.25"},
          {u"Tab/List/ABS/3", u"0"}, {u"Tab/List/ABS/4", u"30"}},
         u"record 642 20={10,20.3} 21=1"},
    };
    // With no ranges there is nothing to style, yet the record still has to be made, so these
    // cases look at the record alone.
    ranges_->count = 0;
    for (const Case& c : cases) {
        RecorderLog().clear();
        CMacroValue keyed;
        Fill(keyed, c.saved);
        SetSavedArray(&keyed);
        CMacroValue values;
        values.MakeArray();
        values.GetArray()->Slot(MacroArray::Key{1}).SetBool(1);
        // The dialog gets plain defaults in every case, which keeps it from supplying any of the
        // expected slots.
        InitDlgParaAttr(values.GetArray()->Slot(MacroArray::Key{2}));
        ApplyParaAttrDlgValues(values);
        EXPECT_EQ(Record(), c.record);
    }
}

TEST_F(AttrAppliersTest, ParagraphCancelFlagsPickTheirArgumentsAndTheCharacterSize) {
    ranges_->count = 1;
    CMacroValue values;
    values.MakeArray();
    CMacroValue& flags = values.GetArray()->Slot(MacroArray::Key{2});
    flags.MakeArray();
    for (const int32_t flag : {5, 12}) flags.GetArray()->Slot(MacroArray::Key{flag}).SetBool(1);
    CancelParaAttrByFlags(values);
    // The two flags become three paragraph arguments, and the character size is cancelled by a put
    // of its own.
    EXPECT_EQ(ranges_->log, (Log{u"1 para-cancel 4=1 5=1 11=1", u"1 put CharSize 2 0"}));
    // Here the slots set to 1 have the same numbers as the flags, 5 and 12, which is not so for
    // the character record.
    EXPECT_EQ(Record(), u"record 640 1=0 2=0 3=0 4=0 5=1 6=0 7=0 8=0 9=0 10=0 11=0 12=1");
}

}  // namespace
}  // namespace klib::test
