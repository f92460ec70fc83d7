// Line building with the real measurement and breaking rules behind the line-building services:
// a character that may not begin a line never starts one.

#include <gtest/gtest.h>

#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/layout/measure_fixture.h"

namespace vlk::testing {
namespace {

class RealServicesTest : public LineBuildingTest {
protected:
    void UseRealServices(const std::u16string& text, int32_t forbiddenMode) {
        SetText(text);
        measureContext.text = text;
        measureContext.settings.BaseCharSize = 1000;
        measureContext.settings.StdHeight = 1000;
        *table.CharFormat = BaseFormat();
        LineBreakSettings settings;
        settings.ForbiddenMode = forbiddenMode;
        settings.CharSize = 1000;
        breaking.SetSettings(settings);
        breaking.SetForbiddenLists(u"。", u"");
        table.BindBuilding(&tenCharacters, &measuring, &breaking);
    }

    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    FakeMeasureContext measureContext{fonts};
    CMeasuringDevice devices;
    CFontLineMeasure measuring{measureContext, devices};
    CJapaneseBreakRules breaking;
    // One segment of ten full-width characters of the measure fixture's size 1000.
    CFixedLineContext tenCharacters{10000, 1000};
};

TEST_F(RealServicesTest, HeadListCharacterNeverStartsALine) {
    const std::u16string text = Kana(10) + u"。あ";
    UseRealServices(text, 0);
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 10, 13}));

    // Without packing allowance the character before it goes to the next line with it.
    UseRealServices(text, 1);
    EXPECT_EQ(LayOut(), (std::vector<int32_t>{0, 9, 13}));
}

}  // namespace
}  // namespace vlk::testing
