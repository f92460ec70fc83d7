// Every member the control's member lists mark as not built, called by name on the assembled
// control as a host calls it: it raises the not-implemented error, or answers its refusal code,
// and leaves the document, the caret, the undo journal and the control's mode as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

struct NotBuiltMember {
    std::u16string_view interfaceName;
    const char16_t* name;
    std::string_view access;  // method, get or put
    bool refuses;             // answers `refusal` instead of raising the error
    int32_t refusal;
    int32_t arguments;  // the arguments it requires (a put's new value among them)
};

// From the member lists, at build time (tools/not_built_members.py).
const std::vector<NotBuiltMember> kNotBuilt = {
#include "not_built_members.inc"
};

class NotBuiltMembersTest : public HostedControlTest {
protected:
    void SetUp() override {
        Open(u"本文の一行目");
        ListWholeText();
    }
};

TEST_F(NotBuiltMembersTest, RaiseNotImplementedOrAnswerTheirRefusalAndChangeNothing) {
    ASSERT_FALSE(kNotBuilt.empty());
    const ControlState before = State();
    for (const NotBuiltMember& member : kNotBuilt) {
        const std::string label = plat::Utf16ToUtf8(member.interfaceName) + "." + plat::Utf16ToUtf8(member.name);
        kelto::CDispatchPart* object = ObjectOf(member.interfaceName);
        ASSERT_NE(object, nullptr) << label << ": no object of that interface in this test";
        const int32_t dispid = object->GetDispidOfName(member.name);
        ASSERT_NE(dispid, kelto::kDispidUnknown) << label;

        // Each required argument, a put's new value among them, is passed as 1.
        const auto count = static_cast<uint16_t>(member.arguments);
        kelto::CMacroArgs args(count);
        for (uint16_t index = 0; index < count; ++index) args.GetItemAt(index)->SetLong(1);
        kelto::CMacroValue result;
        const std::optional<kelto::MacroErrorCode> raised =
            Call(*object, member.name, FlagsOf(member.access), args, result);
        if (member.refuses) {
            EXPECT_FALSE(raised.has_value()) << label;
            EXPECT_EQ(result.GetType(), kelto::macro_type::kLong) << label;
            EXPECT_EQ(result.ToLong(), member.refusal) << label;
        } else {
            EXPECT_EQ(raised, kelto::MacroErrorCode::kNotImplemented) << label;
            EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty) << label;
        }
        EXPECT_EQ(State(), before) << label << " changed the control";
    }
}

}  // namespace
}  // namespace vlk
