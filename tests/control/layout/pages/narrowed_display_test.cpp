// The select list's narrowed display: while the layout's filter is narrowed, the body paragraphs
// outside the picked-out ranges get lines without height, which take no room on the pages and
// end no page; without the flag every paragraph is laid out as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/layout/line_table.h"
#include "control/layout/pages/narrowed_display_filter.h"
#include "control/links/abstract_range_access.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

constexpr uint32_t kHiddenFlags = line_flag::kNoHeight | line_flag::kDraftHidden;

using NarrowedDisplayTest = LineFlowFixture;

// The paragraphs' start and end positions of a text of paragraphs ended by '\n'.
struct ParagraphSpan {
    int32_t start;
    int32_t end;
};
std::vector<ParagraphSpan> Paragraphs(const std::u16string& text) {
    std::vector<ParagraphSpan> spans;
    int32_t start = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
        if (text[static_cast<size_t>(i)] != u'\n') continue;
        spans.push_back({start, i});
        start = i + 1;
    }
    return spans;
}

// Picks out the given paragraphs (and the end of the text) as the select list does.
void PickOut(FlowDocument& document, const std::vector<ParagraphSpan>& spans, std::initializer_list<int32_t> kept) {
    CAbstractRangeAccess ranges;
    ASSERT_EQ(ranges.Bind(&document.control), 1);
    for (const int32_t n : kept) {
        const ParagraphSpan& span = spans[static_cast<size_t>(n)];
        ASSERT_EQ(ranges.AddRange(span.start, span.end, CAbstractRangeTable::kPickedOut), 1);
    }
    ASSERT_EQ(ranges.MarkEndPickedOut(), 1);
}

void Relayout(FlowDocument& document) {
    ASSERT_EQ(document.manager->ResetLayout(0), 1);
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->IsMainTextComplete(), 1);
}

// The flags of the first line of each paragraph.
std::vector<uint32_t> HiddenFlagsByParagraph(FlowDocument& document, const std::vector<ParagraphSpan>& spans) {
    std::vector<uint32_t> flags;
    CALineTable& table = *document.MainTable();
    for (const ParagraphSpan& span : spans) {
        for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
            if (table.GetLine(i)->StartPos() != span.start) continue;
            flags.push_back(table.GetLine(i)->Flags & kHiddenFlags);
            break;
        }
    }
    return flags;
}

TEST_F(NarrowedDisplayTest, TheFilterAnswersOnlyWhileTheDisplayIsNarrowed) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(u"甲\n乙\n"));
    CNarrowedDisplayFilter filter(document.control);
    OutlineViewSettings settings;
    EXPECT_FALSE(filter.GetSettings(settings));
    filter.SetNarrowed(true);
    ASSERT_TRUE(filter.GetSettings(settings));
    EXPECT_TRUE(settings.RangeFilter);
    EXPECT_EQ(settings.RankLevel, -1);
    EXPECT_EQ(settings.PickOutState, -1);
    EXPECT_TRUE(settings.ShowCommentLines);
    // Nothing picked out: everything counts as picked out.
    EXPECT_TRUE(filter.IsInRange(2, CAbstractRangeTable::kPickedOut));
    PickOut(document, Paragraphs(u"甲\n乙\n"), {0});
    EXPECT_TRUE(filter.IsInRange(1, CAbstractRangeTable::kPickedOut));
    EXPECT_FALSE(filter.IsInRange(2, CAbstractRangeTable::kPickedOut));
}

TEST_F(NarrowedDisplayTest, LeftOutParagraphsTakeNoRoomAndTheirPagesGo) {
    const std::u16string text = JapaneseParagraphs(90, 30);
    const std::vector<ParagraphSpan> spans = Paragraphs(text);
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(text));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t wholePages = document.manager->GetPageCount();
    ASSERT_GT(wholePages, 0);

    PickOut(document, spans, {0, 45, 89});
    // Ranges alone hide nothing.
    Relayout(document);
    EXPECT_EQ(document.manager->GetPageCount(), wholePages);

    document.manager->GetNarrowedDisplayFilter().SetNarrowed(true);
    Relayout(document);
    EXPECT_EQ(document.manager->GetPageCount(), 0);
    const std::vector<uint32_t> flags = HiddenFlagsByParagraph(document, spans);
    ASSERT_EQ(flags.size(), spans.size());
    for (size_t n = 0; n < flags.size(); ++n) {
        const bool kept = n == 0 || n == 45 || n == 89;
        EXPECT_EQ(flags[n], kept ? 0u : kHiddenFlags) << "paragraph " << n;
    }
    // The kept paragraphs stand one under the other: the hidden lines between them add nothing.
    CALineTable& table = *document.MainTable();
    int32_t previousShown = -1;
    for (int32_t i = 0; i + 1 < table.LineCount(); ++i) {
        const CALayoutLine& line = *table.GetLine(i);
        if ((line.Flags & line_flag::kNoHeight) != 0) continue;
        if (previousShown >= 0) {
            const CALayoutLine& before = *table.GetLine(previousShown);
            EXPECT_EQ(line.Y, before.GetNextLineTop()) << "line " << i;
        }
        previousShown = i;
    }

    // Widened again: every line has its height and the pages come back.
    document.manager->GetNarrowedDisplayFilter().SetNarrowed(false);
    Relayout(document);
    EXPECT_EQ(document.manager->GetPageCount(), wholePages);
    for (const uint32_t paragraphFlags : HiddenFlagsByParagraph(document, spans)) EXPECT_EQ(paragraphFlags, 0u);
}

TEST_F(NarrowedDisplayTest, APageBreakInALeftOutParagraphEndsNoPage) {
    // Paragraphs: 甲, a page break, 乙, a page break, 丙.
    const std::u16string text = u"甲\n\f\n乙\n\f\n丙\n";
    const std::vector<ParagraphSpan> spans = Paragraphs(text);
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(text));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->GetPageCount(), 2);
    // The first break kept, the second left out: two pages.
    PickOut(document, spans, {0, 1, 2, 4});
    document.manager->GetNarrowedDisplayFilter().SetNarrowed(true);
    Relayout(document);
    EXPECT_EQ(document.manager->GetPageCount(), 1);
}

}  // namespace
}  // namespace vlk::testing
