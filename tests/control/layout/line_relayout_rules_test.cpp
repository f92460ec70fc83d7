// Re-layout of a document's body with the area context, the measurement and the Japanese
// breaking rules: after every one of many edits (punctuation that may not begin or end a line,
// paragraph breaks, Latin words, removals) the incrementally re-laid-out lines equal a layout
// of the same text made afresh.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_relayout.h"
#include "control/layout/line_table.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace vlk {
namespace {

// A line table over the body area with the real measurement and rules.
class BodyLines {
public:
    // Members are built in the order of their declaration: table_ exists before the measure
    // context that refers to it, and that context and devices_ exist before measure_. The font
    // table pointer is dereferenced here, so it must not be null.
    BodyLines(CDocumentModel& model, CBodyAreaContext& body)
        : measureContext_(table_, body, *model.GetFontTable(), MeasureSettings{}),
          measure_(measureContext_, devices_),
          lineContext_(body) {
        // ASSERT macros return from the enclosing function and cannot be used in a constructor, so
        // a failure here is recorded and the set-up goes on.
        EXPECT_EQ(table_.Reset(0), 1);
        table_.BindText(body.GetTextStore(), body.GetFieldAccess());
        EXPECT_TRUE(measureContext_.LocalFormatAt(0, *table_.CharFormat));
        table_.CharFormat->UseForAll = 1;
        table_.BindBuilding(&lineContext_, &measure_, &rules_);
    }

    CALineTable& Table() { return table_; }
    CALineRelayout& Relayout() { return relayout_; }

    // {start, paragraph start, Y} of every line.
    std::vector<std::vector<int32_t>> View() {
        // LineCount includes the end mark, so two views also differ when the number of lines or
        // the end of the text does.
        std::vector<std::vector<int32_t>> lines;
        for (int32_t i = 0; i < table_.LineCount(); ++i) {
            const CALayoutLine& line = *table_.GetLine(i);
            lines.push_back({line.StartPos(), static_cast<int32_t>(line.Flags & line_flag::kParagraphStart), line.Y});
        }
        return lines;
    }

    // The laid-out line that holds pos.
    int32_t LineOf(int32_t pos) {
        // The walk stops one entry before the end mark: with four lines and the mark, the result
        // is at most 3.
        int32_t line = 0;
        while (line + 2 < table_.LineCount() && table_.GetLine(line + 1)->StartPos() <= pos) ++line;
        return line;
    }

private:
    CALineTable table_{nullptr, nullptr};
    CMeasuringDevice devices_;
    CAreaMeasureContext measureContext_;
    CFontLineMeasure measure_;
    CAreaLineContext lineContext_;
    CJapaneseBreakRules rules_;
    CALineRelayout relayout_{table_};
};

TEST(LineRelayoutRules, EditsWithTheJapaneseRulesMatchAFreshLayout) {
    // Locals are destroyed in reverse order, so the font and measuring services outlive the model
    // and the tables built on them.
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService(fonts);
    plat::ScopedFontService fontScope(fonts);
    plat::ScopedMeasuringService measuringScope(measuringService);
    CDocumentModel model;
    ASSERT_EQ(model.Open(nullptr), 1);
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    ASSERT_EQ(body.Open(), 1);
    CTextStore& store = *body.GetTextStore();

    const std::u16string pieces[] = {u"。", u"、", u"「", u"」", u"（", u"）", u"\n", u"ー", u"っ",
                                     u"亜", u"あ", u"Latin ", u"words", u" ",  u"１２"};
    // The fixed seed repeats the same edits in every run, so the number in the trace finds a
    // failing edit again.
    std::mt19937 random(7);
    auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    std::u16string text;
    while (text.size() < 2000) text += piece() + u"漢字かな交じり";
    ASSERT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));

    BodyLines lines(model, body);
    ASSERT_EQ(lines.Relayout().LayoutAll(), 1);
    ASSERT_GT(lines.Table().LineCount(), 40);
    for (int32_t edit = 0; edit < 120; ++edit) {
        SCOPED_TRACE(edit);
        const int32_t length = lines.Table().TextEnd();
        const auto pos = static_cast<int32_t>(random() % static_cast<uint32_t>(length));
        // The line is looked up before the store changes, while the table and the text still
        // agree; TextChanged takes the line that held pos before the edit.
        const int32_t line = lines.LineOf(pos);
        int32_t count = 0;
        if (random() % 2 == 0) {
            const std::u16string inserted = piece();
            count = static_cast<int32_t>(inserted.size());
            ASSERT_EQ(store.InsertChars(pos, count, inserted.data()), count);
        } else {
            // From 1 to 40 characters are removed, cut off at the end of the text. Since pos is
            // below length, at least one goes. TextChanged takes removals as negative counts: with
            // 5 characters left, a draw of 12 gives -5.
            count = -std::min<int32_t>(1 + static_cast<int32_t>(random() % 40), length - pos);
            ASSERT_EQ(store.DeleteChars(pos, -count), -count);
        }
        ASSERT_EQ(lines.Relayout().TextChanged(line, pos, count), 1);
        // The second table reads the same store but holds its own lines, so building it leaves the
        // ones under test as they are.
        BodyLines fresh(model, body);
        ASSERT_EQ(fresh.Relayout().LayoutAll(), 1);
        ASSERT_EQ(lines.View(), fresh.View());
    }
}

}  // namespace
}  // namespace vlk
