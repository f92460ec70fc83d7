// IEdit's pastes, called by name on the assembled control as a host calls them, with a
// clipboard that holds nothing they can paste.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/win/clipboard.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

constexpr uint32_t kOemText = 7;

class EditPasteTest : public HostedControlTest {
protected:
    void SetUp() override { Open(u"本文の一行目"); }
    void TearDown() override { PutOnClipboard({}); }

    // The clipboard emptied, then holding each of `formats` (with a line of text).
    static void PutOnClipboard(const std::vector<uint32_t>& formats) {
        ASSERT_TRUE(plat::win::OpenClipboard(0));
        bool put = plat::win::EmptyClipboard();
        for (const uint32_t format : formats) put = put && plat::win::SetClipboardData(format, {'a', 'b', 0});
        static_cast<void>(plat::win::CloseClipboard());  // opened just above
        ASSERT_TRUE(put);
    }
};

// Pasting nothing succeeds (0) and leaves the document, the caret, the undo steps and Saved as
// they were; Paste and xvlReplacePaste alike, over no selection and over the whole text.
TEST_F(EditPasteTest, NothingToPasteAnswersZeroAndChangesNothing) {
    for (const std::vector<uint32_t>& formats : {std::vector<uint32_t>{}, std::vector<uint32_t>{kOemText}}) {
        PutOnClipboard(formats);
        for (const char16_t* member : {u"Paste", u"xvlReplacePaste"}) {
            for (const bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << formats.size() << " formats, " << (selected ? "selected " : "")
                                                << static_cast<char>(member[0]));
                kelto::CMacroArgs none(0);
                kelto::CMacroValue result;
                if (selected) {
                    ASSERT_FALSE(Call(*edit_, u"SelectAll", kelto::invoke_flag::kMethod, none, result));
                }
                const ControlState before = State();
                ASSERT_FALSE(Call(*edit_, member, kelto::invoke_flag::kMethod, none, result).has_value());
                EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
                EXPECT_EQ(result.ToLong(), 0);
                EXPECT_EQ(State(), before);
            }
        }
    }
}

}  // namespace
}  // namespace vlk
