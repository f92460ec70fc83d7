// The font and size appliers over a fake ranges collection: the fonts, size and ratio each puts
// on every range's style, the cancel that removes them, and the one record of the command.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/format/font_size_appliers.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;
using Item = std::variant<std::monostate, int32_t, double, bool, std::u16string>;
using Applier = void (*)(const kelto::CMacroValue&);

// A dialog-data array whose element 2 holds the values (monostate ones left out).
void FillDialogData(kelto::CMacroValue& data, const std::vector<Item>& values) {
    // Element 1 is the dialog's name and element 2 the array of its values, the layout the
    // appliers expect to be handed.
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(kelto::MacroArray::Key{1}), u"属性06");
    kelto::CMacroValue& array = data.GetArray()->Slot(kelto::MacroArray::Key{2});
    array.MakeArray();
    for (size_t k = 0; k < values.size(); ++k) {
        // Macro arrays count from 1, so the first value goes to key 1.
        kelto::CMacroValue& slot = array.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(k + 1)});
        // The slot gets the type of the listed value: int32_t{5} becomes a long and 3.5 a double.
        // The branches are chosen at compile time because no single setter accepts every type, and
        // a monostate matches none of them, so its slot gets no value.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) slot.SetLong(value);
                if constexpr (std::is_same_v<T, double>) slot.SetDouble(value);
                if constexpr (std::is_same_v<T, bool>) slot.SetBool(value ? 1 : 0);
                if constexpr (std::is_same_v<T, std::u16string>) SetTextValue(slot, value);
            },
            values[k]);
    }
}

// Gives the appliers the surroundings they look up by name: the recorder's procedures and the
// Ranges collection. Run hands over the dialog data; the change to each range then appears in the
// collection's log, and the waiting display and the command's record in RecorderLog.
class FontSizeAppliersTest : public ::testing::Test {
protected:
    FontSizeAppliersTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        // An applier receives only the dialog data, so the global name is its way to the ranges.
        kelto::RegisterGlobalObject(u"Ranges", rangesPart_);
        SetRecording(true);
    }
    // Libraries, globals and the recording switch belong to the whole process, and what is left
    // here would reach the next test. The body runs before the members go, so the globals let go
    // of the collection while rangesPart_ still holds it.
    ~FontSizeAppliersTest() override {
        SetRecording(false);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
    }

    // Both logs are emptied before the call, so they hold the work of this one run. The recording
    // switch is left as it is, which lets a test turn it off beforehand.
    void Run(Applier applier, const std::vector<Item>& values, int32_t count = 1) {
        ranges_->count = count;
        ranges_->log.clear();
        RecorderLog().clear();
        kelto::CMacroValue data;
        FillDialogData(data, values);
        applier(data);
    }

    // Must stay declared before rangesPart_: members are initialised in this order, and the second
    // adopts the object made here. This pointer only looks at the object, which rangesPart_
    // releases.
    CStyledRangesFixture* ranges_ = new CStyledRangesFixture;
    plat::ComPtr<kelto::CDispatchPart> rangesPart_ = kelto::AdoptDispatch(ranges_);
};

const std::u16string kMincho = u"ＭＳ 明朝";
const std::u16string kCentury = u"Century";

TEST_F(FontSizeAppliersTest, FontsGoToTheirSlotsAsFaceAndStyle) {
    struct Case {
        const char* what;
        Applier applier;
        std::vector<Item> values;
        std::u16string change;
        std::u16string record;
    };
    // The values are the Japanese face and style, the Latin face and style, and the cancel flag.
    // Style items 8 and 9 take the Japanese font, 10 and 11 the Latin one. A Latin font that
    // follows the Japanese is recorded as 3=10 without its style, so the record keeps the link and
    // not the face it led to. The cancel flag counts both as true and as the number 1, and the
    // record then changes from 1668 to 675.
    const Case cases[] = {
        {"Japanese sets all four slots", ApplyJapaneseFont, {kMincho, u"標準", kCentury, u"太字", false},
         u"1 set 8=ＭＳ 明朝,標準 9=ＭＳ 明朝,標準 10=ＭＳ 明朝,標準 11=ＭＳ 明朝,標準 28=0", u"record 1668 1=ＭＳ 明朝 2=標準"},
        {"Latin sets the Roman and numeric slots", ApplyRomanFont, {kMincho, u"標準", kCentury, u"太字", false},
         u"1 set 10=Century,太字 11=Century,太字 28=0", u"record 1668 3=Century 4=太字"},
        {"a Latin font following the Japanese one", ApplyRomanFont,
         {kMincho, u"標準", std::u16string(kLatinFollowsJapanese), u"太字", false},
         u"1 set 10=ＭＳ 明朝,標準 11=ＭＳ 明朝,標準 28=0", u"record 1668 3=10"},
        {"both fonts", ApplyAllFonts, {kMincho, u"標準", kCentury, u"太字", false},
         u"1 set 8=ＭＳ 明朝,標準 9=ＭＳ 明朝,標準 10=Century,太字 11=Century,太字 28=0",
         u"record 1668 1=ＭＳ 明朝 2=標準 3=Century 4=太字"},
        {"both, the Latin following", ApplyAllFonts,
         {kMincho, u"標準", std::u16string(kLatinFollowsJapanese), u"", false},
         u"1 set 8=ＭＳ 明朝,標準 9=ＭＳ 明朝,標準 10=ＭＳ 明朝,標準 11=ＭＳ 明朝,標準 28=0",
         u"record 1668 1=ＭＳ 明朝 2=標準 3=10"},
        {"a cancel removes fonts, bold and italic", ApplyAllFonts, {kMincho, u"標準", kCentury, u"太字", true},
         u"1 cancel 6=1 23=1 24=1", u"record 675 1=1"},
        {"the Japanese cancel alike", ApplyJapaneseFont, {kMincho, u"標準", {}, {}, 1},
         u"1 cancel 6=1 23=1 24=1", u"record 675 1=1"},
    };
    for (const Case& c : cases) {
        Run(c.applier, c.values);
        EXPECT_EQ(ranges_->log, Log{c.change}) << c.what;
        // The record is written inside the waiting display, before it is hidden.
        EXPECT_EQ(RecorderLog(), (Log{u"wait 1", c.record, u"hide wait"})) << c.what;
    }
}

TEST_F(FontSizeAppliersTest, SizeAndRatioSetWithTheAdjustmentAndRecordInPoints) {
    struct Case {
        const char* what;
        Applier applier;
        std::vector<Item> values;
        std::u16string change;
        std::u16string record;
    };
    // For a size, element 1 is the size in millimetres, 3 the adjustment and 4 the cancel flag.
    // The ranges get the millimetres while the record gets points: 5 * 72 / 25.4 is 14.17, written
    // as 14.2. The adjustment goes to item 1 of the style and to argument 8 of the record. For a
    // ratio, elements 1 and 2 go to items 2 and 3.
    const Case cases[] = {
        // 3.5 mm is 9.92 points, recorded with the point's one decimal.
        {"a size", ApplyFreeSize, {3.5, {}, true, false}, u"1 set 0=3.5 1=1 28=0", u"record 676 5=9.9 8=1"},
        {"a whole size", ApplyFreeSize, {int32_t{5}, {}, false, false}, u"1 set 0=5 1=0 28=0", u"record 676 5=14.2 8=0"},
        {"a size cancelled", ApplyFreeSize, {3.5, {}, true, true}, u"1 cancel 0=1 1=1", u"record 675 2=1"},
        {"a ratio", ApplyCharRatio, {int32_t{200}, int32_t{50}, false, false}, u"1 set 1=0 2=200 3=50 28=0",
         u"record 676 6=200 7=50 8=0"},
        {"a ratio cancelled", ApplyCharRatio, {int32_t{200}, int32_t{50}, true, int32_t{1}}, u"1 cancel 2=1 3=1",
         u"record 675 3=1 4=1"},
    };
    for (const Case& c : cases) {
        Run(c.applier, c.values);
        EXPECT_EQ(ranges_->log, Log{c.change}) << c.what;
        EXPECT_EQ(RecorderLog(), (Log{u"wait 1", c.record, u"hide wait"})) << c.what;
    }
}

TEST_F(FontSizeAppliersTest, EveryRangeTakesTheChangeAndTheCommandIsRecordedOnce) {
    Run(ApplyCharRatio, {int32_t{100}, int32_t{80}, false, false}, 3);
    // Three ranges give three equal changes, numbered by range, against a single record below.
    EXPECT_EQ(ranges_->log, (Log{u"1 set 1=0 2=100 3=80 28=0", u"2 set 1=0 2=100 3=80 28=0", u"3 set 1=0 2=100 3=80 28=0"}));
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 676 6=100 7=80 8=0", u"hide wait"}));

    // No range: nothing changes and the command is still recorded; not recording, no record.
    Run(ApplyFreeSize, {3.5, {}, false, false}, 0);
    EXPECT_TRUE(ranges_->log.empty());
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"record 676 5=9.9 8=0", u"hide wait"}));
    SetRecording(false);
    Run(ApplyJapaneseFont, {kMincho, u"標準", {}, {}, false});
    // Turning recording off drops the record alone; the range is still changed.
    EXPECT_EQ(ranges_->log.size(), 1u);
    EXPECT_EQ(RecorderLog(), (Log{u"wait 1", u"hide wait"}));
}

}  // namespace
}  // namespace klib::test
