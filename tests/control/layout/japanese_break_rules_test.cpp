/*
 * Runs short Japanese strings through CALineTable with CJapaneseBreakRules bound to it and checks
 * where the lines break. BuildWithJapaneseRules stores the text, binds store, context, measure and
 * rules to the table, then builds line after line, each starting at the position the previous
 * BuildLine returned. A failed step returns a bracketed message in place of the lines, so the
 * comparison fails and shows which step it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/layout/fixed_line_services.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_store.h"
#include "tests/control/layout/line_break_test_widths.h"

namespace vlk {
namespace {

using line_break_test::kFull;

// Builds the lines of text with the line table's fill loop, the fixed metrics and the Japanese
// rules; the lines joined by '/'.
std::u16string BuildWithJapaneseRules(std::u16string_view text, int32_t lineLength, int32_t packingMode) {
    CTextStore store(nullptr, 2, false);
    const auto length = static_cast<int32_t>(text.size());
    if (store.InsertChars(0, length, text.data()) != length) {
        return u"<no text>";
    }
    CFixedLineContext context(lineLength, kFull);
    CFixedLineMeasure measure(kFull);
    CJapaneseBreakRules rules;
    LineBreakSettings settings;
    settings.ForbiddenMode = 1;
    settings.PackingMode = packingMode;
    settings.CharSize = kFull;
    rules.SetSettings(settings);
    // The first list holds characters that may not begin a line, the second those that may not end
    // one.
    rules.SetForbiddenLists(u"、。」", u"「");
    CALineTable table(nullptr, nullptr);
    if (table.Reset(0) == 0) {
        return u"<no table>";
    }
    table.BindText(&store, nullptr);
    table.BindBuilding(&context, &measure, &rules);
    std::u16string out;
    int32_t start = 0;
    for (int32_t index = 0; start >= 0 && start < static_cast<int32_t>(text.size()); ++index) {
        if (index > static_cast<int32_t>(text.size())) {
            return u"<no progress>";
        }
        CALayoutLine* line = table.GetOrAppendNextLine(index - 1);
        if (line == nullptr) {
            return u"<no line>";
        }
        // The start has to be in the first segment before BuildLine runs; the loop passes the
        // table only the line's index.
        line->Segments.front().StartPos = start;
        const int32_t next = table.BuildLine(index);
        if (next <= start) {
            return u"<line failed>";
        }
        if (!out.empty()) {
            out += u'/';
        }
        // The end mark takes a position too, so the last next can lie past the text: for seven
        // characters it is 8, and min cuts it back to 7.
        out.append(text.substr(start, std::min<std::size_t>(next, text.size()) - start));
        start = next;
    }
    return out;
}

TEST(JapaneseBreakRulesTest, TheLineTableBreaksByTheHeadAndTailLists) {
    struct Case {
        const char* Why;
        std::u16string_view Text;
        std::u16string_view Expected;
    };
    const Case cases[] = {
        {"plain text", u"あいうえおかき", u"あいうえお/かき"},
        {"a full stop is pushed out with the character before it", u"あいうえお。かき", u"あいうえ/お。かき"},
        {"an opening bracket moves to the next line", u"あいうえ「かき」", u"あいうえ/「かき」"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildWithJapaneseRules(c.Text, 5 * kFull, 0), c.Expected) << c.Why;
    }
}

}  // namespace
}  // namespace vlk
