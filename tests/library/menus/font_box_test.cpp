#include <gtest/gtest.h>

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/dispatch/named_procedures.h"
#include "library/menus/toolbox_font_combo.h"
#include "tests/library/menus/font_box_fixture.h"

namespace klib::test {
namespace {

// The career's count comes from the host: a box claiming more faces than a career can hold is
// read up to the career's sixteen, and the fill still ends.
TEST(FontBoxTest, TheCareerIsReadNoFurtherThanItsCapacity) {
    for (const int32_t reported : {3, 16, 17, INT32_MAX}) {
        auto* box = new CFakeFontBox;
        const auto held = kelto::AdoptDispatch(box);
        box->reportedCount = reported;
        FontInfoBox() = box;
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFontBoxProcedures));
        FillFontNameCombo(*held);
        EXPECT_EQ(box->facesAsked, reported < 16 ? reported : 16) << reported;
        EXPECT_EQ(box->focusIndex, 1);
        kelto::ClearProcedureLibraries();
        FontInfoBox() = nullptr;
    }
}

}  // namespace
}  // namespace klib::test
