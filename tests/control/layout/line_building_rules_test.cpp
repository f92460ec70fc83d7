// Line building with the real measurement and breaking rules behind the line-building services:
// a character that may not begin a line never starts one.

#include <gtest/gtest.h>

#include "tests/control/layout/real_line_services.h"

namespace vlk::testing {
namespace {

class RealServicesTest : public RealLineServicesTest {
protected:
    void UseRealServices(const std::u16string& text, int32_t forbiddenMode) {
        LineBreakSettings settings;
        settings.ForbiddenMode = forbiddenMode;
        BindRealServices(text, settings, u"。", u"");
    }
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
