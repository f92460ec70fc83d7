// The input style's character size: nothing in the home edition; the page-setup font's size in
// tenths of a point and the message in the school editions.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/input_style_size.h"
#include "library/frame/host_edition.h"
#include "tests/library/format/page_font_fixture.h"
#include "tests/library/format/status_slots_fixture.h"

namespace klib::test {
namespace {

class InputStyleSizeTest : public ::testing::Test {
protected:
    InputStyleSizeTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        kelto::RegisterGlobalObject(u"Document", documentPart_);
        StatusSlotLog().clear();
    }
    // The edition is global state, so it goes back to home for whichever test runs next.
    ~InputStyleSizeTest() override {
        StoreHostEdition(host_edition::kHome);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // The raw pointer is for reading `size` and `puts`; documentPart_, initialized from it, holds
    // the object and must be declared after it.
    CPageFontFixture* document_ = new CPageFontFixture;
    plat::ComPtr<kelto::CDispatchPart> documentPart_ = kelto::AdoptDispatch(document_);
};

TEST_F(InputStyleSizeTest, HomeEditionChangesNothing) {
    StoreHostEdition(host_edition::kHome);
    InputStyleSetCharSize(10.5);
    // Counting the puts also catches a write that would leave the size at its starting 0.
    EXPECT_EQ(document_->puts, 0);
    EXPECT_TRUE(StatusSlotLog().empty());
}

TEST_F(InputStyleSizeTest, SchoolEditionsSetTenthsAndShowTheSizeReadBack) {
    for (const int32_t edition : {host_edition::kSchoolLower, host_edition::kSchoolUpper}) {
        StoreHostEdition(edition);
        // Each pass expects exactly one message, so the line from the previous edition has to go
        // first.
        StatusSlotLog().clear();
        InputStyleSetCharSize(10.5);
        // 10.5 points are stored as 105 tenths, and the message then shows 1050, ten times the
        // stored number.
        EXPECT_DOUBLE_EQ(document_->size, 105);
        EXPECT_EQ(StatusSlotLog(), std::vector<std::u16string>{u"message __Size = 1050"});
    }
}

}  // namespace
}  // namespace klib::test
