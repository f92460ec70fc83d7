// The script runner against the host's objects: references are balanced after a run, and a
// script that would run without end is stopped.
#include "host/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/dispatch/global_objects.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "library/frame/late_bound_call.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

class ScriptRunnerTest : public ::testing::Test {
protected:
    static script::Script Parse(const std::u16string& text) {
        script::ParseResult parsed = script::ParseScript(text);
        EXPECT_TRUE(parsed.errors.empty());
        // The script is a member of a local, which a plain return would copy; the move hands its
        // statements over.
        return std::move(parsed.script);
    }

    static uint32_t References(kelto::CDispatchPart& object) { return object.GetOuterObject()->ReferenceCount(); }

    // Declared first because the two lookups below need the host's objects in place, and so also
    // destroyed last.
    const HostObjects objects_;
    const plat::ComPtr<kelto::CDispatchPart> windows_ = kelto::LookupGlobalObject(u"Windows");
    const plat::ComPtr<kelto::CDispatchPart> statusBar_ = kelto::LookupGlobalObject(u"StatusBar");
};

TEST_F(ScriptRunnerTest, ARunLeavesEveryObjectWithTheReferencesItHadBefore) {
    const uint32_t windowsBefore = References(*windows_);
    const uint32_t statusBarBefore = References(*statusBar_);
    std::ostringstream out;
    // The script takes references in different ways: a variable, a loop variable, a chain of
    // properties and an index that is itself a property. Any of them kept after the run would show
    // as a higher count below.
    EXPECT_TRUE(RunScript(Parse(u"Windows.Add \"a\"\n"
                                u"$w = Windows(1)\n"
                                u"$w.Caption = \"b\"\n"
                                u"for each $x in Windows\n"
                                u"  $x.Index\n"
                                u"next\n"
                                u"APPLICATION.StatusBar.Visible = False\n"
                                u"Windows.Item($w.Index).Caption\n"),
                          out))
        << out.str();
    EXPECT_EQ(References(*windows_), windowsBefore);
    EXPECT_EQ(References(*statusBar_), statusBarBefore);

    CMacroValue first;
    ASSERT_TRUE(klib::GetPropertyByName(*windows_, u"Item", first, CMacroArgSpec().SetLong(1)));
    // A third reference would be one left behind by $w or $x, since both held this window during
    // the run.
    EXPECT_EQ(References(*static_cast<kelto::CDispatchPart*>(first.GetObject())), 2u);  // the collection's, `first`'s
}

TEST_F(ScriptRunnerTest, AScriptThatWouldRunWithoutEndIsStopped) {
    // Each loop goes over the windows there are when it starts, and the innermost adds one.
    std::u16string text = u"Windows.Add \"a\"\nWindows.Add \"b\"\n";
    // With two windows at the start, 24 nested loops reach the innermost line at least 2 to the
    // 24th, or 16,777,216, times, so only the limit can end the run within reasonable time.
    constexpr int kDepth = 24;
    // Each loop needs a variable of its own; 24 letters from 'a' give $va to $vx.
    for (int i = 0; i < kDepth; ++i) text += u"for each $v" + std::u16string(1, u'a' + i) + u" in Windows\n";
    text += u"Windows.Add \"more\"\n";
    for (int i = 0; i < kDepth; ++i) text += u"next\n";

    std::ostringstream out;
    // The third argument is the number of statements allowed, and false reports that the run was
    // cut short.
    EXPECT_FALSE(RunScript(Parse(text), out, 500));
    EXPECT_NE(out.str().find("  ! the script ran 500 statements: stopped\n"), std::string::npos);
    CMacroValue count;
    ASSERT_TRUE(klib::GetPropertyByName(*windows_, u"Count", count));
    // One statement adds at most one window, so 500 statements cannot leave more than 500, the two
    // added up front included.
    EXPECT_LE(count.ToLong(), 500);
}

}  // namespace
}  // namespace khost
