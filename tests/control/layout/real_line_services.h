#pragma once
// Line building over the fixed font set with the real measurement and the Japanese breaking
// rules, in lines of one segment of ten full-width characters of size 1000.

#include <string>
#include <utility>

#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "tests/control/layout/line_building_fixture.h"
#include "tests/control/layout/measure_fixture.h"

namespace vlk::testing {

class RealLineServicesTest : public LineBuildingTest {
protected:
    // Puts text in the table and binds the real services with the given rules and lists; Latin
    // letters in latinFont.
    void BindRealServices(const std::u16string& text, LineBreakSettings rules, std::u16string headList,
                          std::u16string tailList, int16_t latinFont = kMincho) {
        SetText(text);
        measureContext.text = text;
        measureContext.settings.BaseCharSize = kCharSize;
        measureContext.settings.StdHeight = kCharSize;
        *table.CharFormat = BaseFormat(latinFont);
        rules.CharSize = kCharSize;
        breaking.SetSettings(rules);
        breaking.SetForbiddenLists(std::move(headList), std::move(tailList));
        table.BindBuilding(&tenCharacters, &measuring, &breaking);
    }

    static constexpr int32_t kCharSize = 1000;

    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    FakeMeasureContext measureContext{fonts};
    CMeasuringDevice devices;
    CFontLineMeasure measuring{measureContext, devices};
    CJapaneseBreakRules breaking;
    CFixedLineContext tenCharacters{10 * kCharSize, kCharSize};
};

}  // namespace vlk::testing
