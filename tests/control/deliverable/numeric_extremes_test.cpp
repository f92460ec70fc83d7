// Every member of IVLKelto, IDocument, IEdit and ICursor that takes a number, called by name on
// the assembled control with the ends of the 32-bit range, -1 and 0 (and the ends of the 16-bit
// ranges where the value is kept in 16 bits): each numeric parameter alone, then all of them
// at once. The test build stops at the first undefined behaviour, so no call may overflow. A
// call that answers a refusal (a raised error, a nonzero long, False) leaves the text, the
// caret, the undo steps, the function mode and Saved as they were; so do the puts of a 1-based
// page, row or column given a number below 0, which answer nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

struct NumericMember {
    std::u16string_view interfaceName;
    const char16_t* name;
    std::string_view access;      // method, get or put
    std::string_view parameters;  // a letter each: l long, s short, b bool, a any, o other; '?' optional
    friend void PrintTo(const NumericMember& member, std::ostream* out) {
        *out << plat::Utf16ToUtf8(member.interfaceName) << "." << plat::Utf16ToUtf8(member.name) << " ("
             << member.access << ", " << member.parameters << ")";
    }
};

// From the member lists, at build time (tools/numeric_members.py).
const std::vector<NumericMember> kNumericMembers = {
#include "numeric_members.inc"
};

struct Parameter {
    char kind;
    bool optional;
    bool numeric() const { return kind != 'o'; }
};

std::vector<Parameter> ParametersOf(std::string_view text) {
    std::vector<Parameter> out;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool optional = at + 1 < text.size() && text[at + 1] == '?';
        out.push_back({text[at], optional});
        if (optional) ++at;
    }
    return out;
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Members whose long parameter the engine keeps in 16 bits: the mark numbers.
const std::set<std::u16string_view> kSixteenBitMembers = {u"MARK", u"CANCELMARK", u"JUMPMARK", u"GETMARKCOMMENT",
                                                          u"GETMARKTEXT"};

// The puts of a 1-based position, which answer nothing: a number below 0 must move nothing.
const std::set<std::u16string_view> kPositionPuts = {u"PAGE", u"ROW", u"COLUMN", u"STANDARDCOLUMN"};

// The values a member is called with, smallest first, so that the largest, which members
// accept most often, come last.
std::vector<int32_t> ValuesFor(const NumericMember& member, const std::vector<Parameter>& parameters) {
    std::vector<int32_t> values = {kMin, -1, 0, kMax};
    const bool sixteenBits = kSixteenBitMembers.contains(member.name) ||
                             std::any_of(parameters.begin(), parameters.end(), [](const Parameter& p) {
                                 return p.kind == 's';
                             });
    if (sixteenBits) values.insert(values.end(), {-32769, -32768, 32767, 32768, 65535, 65536});
    std::sort(values.begin(), values.end());
    return values;
}

// One call's arguments: `value` in the parameters `at` names, a missing argument in the other
// optional ones, and 1 (or an empty text) in the other required ones. A put passes all its
// parameters; a method or get stops after the last one given.
void FillArguments(const std::vector<Parameter>& parameters, bool put, const std::vector<size_t>& at, int32_t value,
                   kelto::CMacroArgs& args) {
    for (size_t i = 0; i < args.GetCount(); ++i) {
        kelto::CMacroValue& slot = *args.GetItemAt(static_cast<uint32_t>(i));
        const Parameter& parameter = parameters[i];
        if (std::find(at.begin(), at.end(), i) != at.end()) {
            slot.SetLong(value);
        } else if (parameter.optional && !(put && i + 1 == parameters.size())) {
            continue;
        } else if (parameter.numeric()) {
            slot.SetLong(1);
        } else {
            kelto::CMacroString empty;
            empty.AssignWide(u"");
            slot.SetString(empty);
            slot.TakeOwnership();
        }
    }
}

// The answer of a member that refused: a raised error, a nonzero long or False.
bool AnswersRefusal(const std::optional<kelto::MacroErrorCode>& raised, const kelto::CMacroValue& result) {
    if (raised.has_value()) return true;
    if (result.GetType() == kelto::macro_type::kLong) return result.ToLong() != 0;
    if (result.GetType() == kelto::macro_type::kBool) return !result.ToBool();
    return false;
}

std::string AnswerText(const std::optional<kelto::MacroErrorCode>& raised, const kelto::CMacroValue& result) {
    if (raised.has_value()) return "raised error " + std::to_string(static_cast<int32_t>(*raised));
    if (result.GetType() == kelto::macro_type::kBool) return result.ToBool() ? "True" : "False";
    return "answered " + std::to_string(result.ToLong());
}

class NumericExtremesTest : public HostedControlTest, public ::testing::WithParamInterface<NumericMember> {
protected:
    void SetUp() override {
        Open(u"一行目の文です。\n二行目の文です。\f次の頁の文です。\n最後の行");
        // The caret inside the second row of the second page, with text on every side and rows
        // counted from a first row that is not the text's.
        kelto::CMacroArgs args(3);
        args.GetItemAt(0)->SetLong(2);
        args.GetItemAt(1)->SetLong(2);
        args.GetItemAt(2)->SetLong(3);
        kelto::CMacroValue result;
        ASSERT_FALSE(Call(*cursor_, u"Jump", kelto::invoke_flag::kMethod, args, result).has_value());
        ASSERT_EQ(result.ToLong(), 0);
    }
};

TEST_P(NumericExtremesTest, NoOverflowAndARefusalChangesNothing) {
    const NumericMember& member = GetParam();
    kelto::CDispatchPart* object = ObjectOf(member.interfaceName);
    ASSERT_NE(object, nullptr) << "no object of that interface in this test";
    const std::vector<Parameter> parameters = ParametersOf(member.parameters);
    const bool put = member.access == "put";

    // Each numeric parameter alone, then all of them together.
    std::vector<std::vector<size_t>> shapes;
    std::vector<size_t> all;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (!parameters[i].numeric()) continue;
        shapes.push_back({i});
        all.push_back(i);
    }
    if (all.size() > 1) shapes.push_back(all);

    for (const int32_t value : ValuesFor(member, parameters)) {
        for (const std::vector<size_t>& at : shapes) {
            const size_t count = put ? parameters.size() : at.back() + 1;
            kelto::CMacroArgs args(static_cast<uint16_t>(count));
            FillArguments(parameters, put, at, value, args);
            std::string label = "value " + std::to_string(value) + " in parameter";
            for (const size_t i : at) label += " " + std::to_string(i + 1);

            const ControlState before = State();
            kelto::CMacroValue result;
            const std::optional<kelto::MacroErrorCode> raised = Call(*object, member.name, FlagsOf(member.access), args, result);
            const bool positionBelowZero =
                put && kPositionPuts.contains(member.name) && value < 0 && at.back() + 1 == parameters.size();
            if (AnswersRefusal(raised, result) || positionBelowZero) {
                EXPECT_EQ(State(), before) << label << ": refused (" << AnswerText(raised, result)
                                           << "), yet the control changed";
            }
        }
    }
}

std::string MemberLabel(const ::testing::TestParamInfo<NumericMember>& info) {
    return plat::Utf16ToUtf8(info.param.interfaceName) + "_" + plat::Utf16ToUtf8(info.param.name) + "_" +
           std::string(info.param.access);
}

INSTANTIATE_TEST_SUITE_P(EveryNumericMember, NumericExtremesTest, ::testing::ValuesIn(kNumericMembers), MemberLabel);

}  // namespace
}  // namespace vlk
