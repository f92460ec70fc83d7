// Each segment records the rule that decided where its text ends: lines built with the real
// measurement and the Japanese breaking rules, one table row per text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/control/layout/real_line_services.h"

namespace vlk::testing {
namespace {

struct LineEnd {
    int32_t Start;
    LineEndRule Rule;
    bool operator==(const LineEnd&) const = default;
};

void PrintTo(const LineEnd& end, std::ostream* out) {
    *out << "{" << end.Start << ", " << static_cast<int>(end.Rule) << "}";
}

class LineEndRuleTest : public RealLineServicesTest {
protected:
    // Lays out text in lines of ten full-width characters with the given compressible spacing
    // after each; each line's start and end rule.
    std::vector<LineEnd> LineEnds(const std::u16string& text, const LineBreakSettings& rules, int32_t spacing) {
        measureContext.spacing = spacing;
        tenCharacters.Settings().SuppressProtrusion = 1;  // only the rules take items past the limit
        BindRealServices(text, rules, u"、。」", u"「", kPGothic);  // proportional Latin letters
        const std::vector<int32_t> starts = LayOut();
        std::vector<LineEnd> ends;
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            ends.push_back({starts[i], table.GetLine(static_cast<int32_t>(i))->Segments.back().EndRule});
        }
        return ends;
    }
};

TEST_F(LineEndRuleTest, EachLineReportsTheRuleThatEndedIt) {
    const LineBreakSettings plain{};
    LineBreakSettings forbidden{};
    forbidden.ForbiddenMode = 1;
    LineBreakSettings packing = forbidden;
    packing.PackingMode = 9;  // the spacing after the characters may be squeezed
    LineBreakSettings words{};
    words.WordWrapMode = 2;
    words.PackingMode = 1;
    LineBreakSettings hanging = forbidden;
    hanging.HangingMode = 1;
    using enum LineEndRule;
    struct Case {
        const char* Name;
        std::u16string Text;
        LineBreakSettings Rules;
        int32_t Spacing;
        std::vector<LineEnd> Expected;
    };
    const std::vector<Case> cases = {
        {"plain cut", Kana(15), plain, 0, {{0, LimitCut}, {10, TextEnd}}},
        {"break code", Kana(3) + u"\n" + Kana(3), plain, 0, {{0, BreakCode}, {4, TextEnd}}},
        {"head-list character goes with the one before", Kana(10) + u"。あ", forbidden, 0,
         {{0, HeadPushOut}, {9, TextEnd}}},
        // Nine characters of 1100 fill the line; the spacing squeezed takes the full stop in.
        {"head-list character pulled into the line", Kana(9) + u"。あ", packing, 100,
         {{0, HeadPushIn}, {10, TextEnd}}},
        {"without room the full stop goes with the one before", Kana(9) + u"。あ", forbidden, 100,
         {{0, HeadPushOut}, {8, TextEnd}}},
        {"tail-list character pushed to the next line", Kana(9) + u"「あ」", forbidden, 0,
         {{0, TailPushOut}, {9, TextEnd}}},
        {"Latin word moved whole", Kana(8) + u"ab cdefgh ij", words, 0, {{0, WordWrap}, {11, TextEnd}}},
        {"hanging comma", Kana(10) + u"、あ", hanging, 0, {{0, Hanging}, {11, TextEnd}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineEnds(c.Text, c.Rules, c.Spacing), c.Expected) << c.Name;
    }
}

}  // namespace
}  // namespace vlk::testing
