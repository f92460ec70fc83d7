// The run time's text procedures (REPEAT, CHAR, REPLACE) and clock procedures (THISDATE,
// THISTIME, THISDATETIME) of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_macros.h"
#include "platform/base/clock.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// Runs a procedure as a macro call would, with exactly as many arguments as specs. An empty list
// makes a call without arguments, as the clock procedures need.
void RunInto(Procedure procedure, const std::vector<CMacroArgSpec>& specs, CMacroValue& result) {
    std::vector<const CMacroArgSpec*> list;
    // Bound by reference on purpose: the address of a loop copy would dangle once the iteration
    // ends.
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    kelto::CMacroArgs args(static_cast<uint16_t>(list.size()));
    args.SetFromSpecs(list);
    procedure(args, result);
}

std::u16string TextOfRun(Procedure procedure, const std::vector<CMacroArgSpec>& specs) {
    CMacroValue result;
    RunInto(procedure, specs, result);
    kelto::CMacroString text;
    result.ToString(text);
    return std::u16string(text.View());
}

double NumberOfRun(Procedure procedure) {
    CMacroValue result;
    RunInto(procedure, {}, result);
    return result.ToDouble();
}

// True only for the invalid-call code; a normal return or another macro error gives False. The
// shared error state is cleared as well, so one expected failure does not carry over into the next
// check.
bool RaisesInvalidCall(Procedure procedure, const std::vector<CMacroArgSpec>& specs) {
    try {
        static_cast<void>(TextOfRun(procedure, specs));
    } catch (const kelto::CMacroException& error) {
        kelto::ResetMacroError();
        return error.GetError().code == kelto::MacroErrorCode::kInvalidCall;
    }
    return false;
}

TEST(TextProceduresTest, RepeatCharAndReplace) {
    EXPECT_EQ(TextOfRun(Repeat, {CMacroArgSpec().SetWide(u"ab"), CMacroArgSpec().SetLong(3)}), u"ababab");
    EXPECT_EQ(TextOfRun(Repeat, {CMacroArgSpec().SetWide(u"ab"), CMacroArgSpec().SetLong(0)}), u"");
    EXPECT_TRUE(RaisesInvalidCall(Repeat, {CMacroArgSpec().SetWide(u"ab"), CMacroArgSpec().SetLong(-1)}));
    // A result past the bound is refused before anything is made.
    EXPECT_THROW(TextOfRun(Repeat, {CMacroArgSpec().SetWide(u"abcd"), CMacroArgSpec().SetLong(0x7FFFFFFF)}),
                 kelto::CMacroException);
    // EXPECT_THROW catches the exception but leaves the error state set. The length asked for was
    // 4 * 2147483647 = 8589934588 characters, more than 32 bits can hold.
    kelto::ResetMacroError();

    // The second argument does not repeat the character: the result is a single quotation mark.
    // The next check shows that it may be left out.
    EXPECT_EQ(TextOfRun(Char, {CMacroArgSpec().SetLong(34), CMacroArgSpec().SetLong(2)}), u"\"");
    EXPECT_EQ(TextOfRun(Char, {CMacroArgSpec().SetLong(0x3042)}), u"あ");
    // Refused are zero, a lone surrogate, the first code past a single UTF-16 unit, and a negative
    // number.
    for (const int32_t code : {0, 0xD800, 0x10000, -5}) EXPECT_TRUE(RaisesInvalidCall(Char, {CMacroArgSpec().SetLong(code)})) << code;

    struct Case {
        const char16_t* text;
        int32_t start, length;
        const char16_t* inserted;
        const char16_t* expected;
    };
    // Start counts from 1. Start 2 and length 3 take "bcd" out of "abcdef"; length 10 from
    // position 3 is cut at the end of the text; start 9 lies past the end, so the insertion is
    // appended; length 0 removes nothing and only inserts.
    const Case cases[] = {
        {u"abcdef", 2, 3, nullptr, u"aef"}, {u"abcdef", 2, 3, u"XY", u"aXYef"}, {u"abc", 3, 10, u"Z", u"abZ"},
        {u"abc", 9, 1, u"Z", u"abcZ"},      {u"abc", 1, 0, u"Z", u"Zabc"},
    };
    for (const Case& c : cases) {
        std::vector<CMacroArgSpec> specs = {CMacroArgSpec().SetWide(c.text), CMacroArgSpec().SetLong(c.start),
                                            CMacroArgSpec().SetLong(c.length)};
        // A null insertion means that the fourth argument is not passed at all, which is not the
        // same call as passing an empty text.
        if (c.inserted) specs.push_back(CMacroArgSpec().SetWide(c.inserted));
        EXPECT_EQ(TextOfRun(Replace, specs), c.expected) << c.start << "," << c.length;
    }
    // Start is checked at its lower end only: 0 raises the error, while 9 in a text of three
    // characters was accepted above.
    EXPECT_TRUE(RaisesInvalidCall(Replace, {CMacroArgSpec().SetWide(u"abc"), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(1)}));
    EXPECT_TRUE(RaisesInvalidCall(Replace, {CMacroArgSpec().SetWide(u"abc"), CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(-1)}));
}

TEST(DateSerialProceduresTest, TheLocalClockAsDateSerialNumbers) {
    // 2026-12-21 06:00 UTC, nine hours ahead locally: 15:00 on the serial day 46377.
    plat::VirtualClock clock(1'797'832'800'000, 0, 9 * 60);
    const plat::ScopedClock installed(clock);
    // 1797832800 seconds are 20808.25 days after 1970-01-01, which is serial day 25569, giving
    // 46377.25. The nine hours add 0.375, so the local value is 46377.625: the date is its whole
    // part and the time its fraction.
    EXPECT_DOUBLE_EQ(NumberOfRun(ThisDate), 46377.0);
    EXPECT_NEAR(NumberOfRun(ThisTime), 15.0 / 24, 1e-9);
    EXPECT_NEAR(NumberOfRun(ThisDateTime), 46377.0 + 15.0 / 24, 1e-9);
}

}  // namespace
}  // namespace khost::test
