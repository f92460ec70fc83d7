#include "control/editing/usable_line_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vlk {
namespace {

// Line statuses as a string: 'u' usable, 'h' not shown, 'x' refused.
LineStatusFn StatusOf(const std::string& lines) {
    return [lines](int32_t m) -> int32_t {
        if (m < 0 || m >= static_cast<int32_t>(lines.size())) return -1;
        return lines[m] == 'u' ? 1 : lines[m] == 'h' ? 0 : -1;
    };
}

bool NoMoreLines(int32_t) { return false; }

TEST(UsableLineSearch, BothDirections) {
    struct Case {
        std::string lines;
        int32_t n;
        bool forwardFirst;
        int32_t answer;
    };
    const Case cases[] = {
        {"uxhu", 2, false, 0},   // back first finds line 0
        {"xxhu", 2, false, 3},   // nothing back: forward over the hidden line
        {"xxhxu", 2, false, 7},  // forward meets a refused line: answers from
        {"uxhu", 2, true, 3},    // forward first
        {"uxhxu", 2, true, 0},   // forward stops at the refused line, back finds 0
        {"xxhx", 2, true, 0},    // none at all
        {"hhh", 1, false, 7},    // forward runs out: answers from
    };
    for (const Case& c : cases) {
        const auto lastLine = static_cast<int32_t>(c.lines.size()) - 1;
        EXPECT_EQ(FindUsableLine(7, c.n, c.forwardFirst, lastLine, NoMoreLines, StatusOf(c.lines)), c.answer)
            << c.lines << " " << c.n << " " << c.forwardFirst;
    }
}

TEST(UsableLineSearch, NoWalkPassesTheLastLine) {
    // The layout answers a line past the text's end as usable.
    const LineStatusFn allUsable = [](int32_t) -> int32_t { return 1; };
    for (const bool forwardFirst : {false, true}) {
        EXPECT_EQ(FindUsableLine(0, 9, forwardFirst, 2, NoMoreLines, allUsable), 2) << forwardFirst;
    }
}

TEST(UsableLineSearch, TheWalkUpGoesPastTheKnownLinesOnlyAsFarAsItReaches) {
    // Lines 0-1 laid out; lines 2-5 exist once laid out.
    int32_t reached = -1;
    const LineExistsFn layOut = [&reached](int32_t m) {
        reached = std::max(reached, m);
        return m <= 5;
    };
    EXPECT_EQ(FindUsableLine(0, 1, true, 1, layOut, StatusOf("hhhuhu")), 3);
    EXPECT_EQ(reached, 3);
}

}  // namespace
}  // namespace vlk
