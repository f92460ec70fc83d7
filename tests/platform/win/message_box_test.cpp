/*
 * Checks how a message box is answered without a user: a scripted answer is used up first, later
 * boxes answer with their default button, and the boxes asked are kept for reading back.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

namespace plat::win {
namespace {

TEST(MessageBoxTest, ScriptedAnswersComeFirstThenTheDefaultButton) {
    (void)TakeAskedMessageBoxes();
    ScriptMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBox(0, u"Save?", u"Kelto", MB_YESNOCANCEL), IDNO);

    struct Case {
        uint32_t style;
        int32_t answer;
    };
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_YESNOCANCEL, IDYES},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                          {MB_YESNO | MB_DEFBUTTON2, IDNO},
                          {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
                          {MB_RETRYCANCEL, IDRETRY},
                          {0xE, IDOK}};                        // unknown set: a plain OK box
    for (const Case& c : cases) EXPECT_EQ(MessageBox(0, u"", u"", c.style), c.answer) << c.style;

    const auto asked = TakeAskedMessageBoxes();
    // The scripted box plus the seven cases make eight, a count that relies on the record having
    // been emptied at the start.
    ASSERT_EQ(asked.size(), 1u + std::size(cases));
    EXPECT_EQ(asked[0].text, u"Save?");
    EXPECT_EQ(asked[0].style, MB_YESNOCANCEL);
}

}  // namespace
}  // namespace plat::win
