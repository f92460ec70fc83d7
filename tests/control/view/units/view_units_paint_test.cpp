// The view units drawing a laid-out paper onto a bitmap: where the between-line marks land in
// horizontal and vertical writing, manuscript pages without the grid, and the draw lock and
// settings after a line that throws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/print_setup.h"
#include "control/view/canvas/bmp_canvas.h"
#include "control/view/grid/grid_painter.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_draw_context.h"
#include "control/view/units/view_unit.h"
#include "platform/base/exceptions.h"
#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"
#include "tests/control/layout/pages/layout_walk_visit.h"
#include "tests/control/layout/pages/line_flow_fixture.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// The tests search the bitmap for exactly this value, and ThrowingPenCanvas throws on it, so no
// other part of the drawing may use the same colour.
constexpr gfx::Colour kMarkColour = 0x0000FF;
constexpr int32_t kScale = 500;  // per mille: an A4 paper is 397 x 561 pixels

// A bitmap canvas whose pens of one colour throw, as an allocation failure in the middle of a
// line would.
class ThrowingPenCanvas : public CBmpCanvas {
public:
    // The throw comes before the base class is called, so the failing pen is never selected. Pens
    // of other colours work as usual, and drawing gets as far as the first between-line mark.
    int32_t SelectPen(const CRirPen& pen, bool forced) override {
        if (pen.colour == kMarkColour) throw plat::CMemoryException();
        return CBmpCanvas::SelectPen(pen, forced);
    }
};

// One paper of a document drawn by the view units onto a bitmap.
class PaperPaint {
public:
    // The document is held by reference and must outlive this object. Margin lines and crop marks
    // are switched off, so a test that needs them has to switch them on again before Draw.
    PaperPaint(FlowDocument& document, std::unique_ptr<CBmpCanvas> canvas = std::make_unique<CBmpCanvas>())
        : document_(document), canvas_(std::move(canvas)) {
        settings.Current().betweenLineColor = kMarkColour;
        settings.SetMarginLine(0, kTargetCurrent);
        settings.SetTombo(0, kTargetCurrent);
    }

    // Draws a paper; false when the canvas or the layout cursor cannot be made.
    [[nodiscard]] bool Draw(int32_t paper = 0) {
        // A new cursor stands on the paper itself, so the first GetUnitRect gives the paper's
        // rectangle. The cursor is kept in a member because the context goes on pointing to it
        // after Draw returns.
        layout_ = document_.manager->CreateInterface(paper, 0);
        if (layout_ == nullptr) return false;
        CALayoutRect paperItem;
        if (layout_->GetUnitRect(paperItem) == nullptr) return false;
        paper_ = ToDrawRect(paperItem);
        gfx::PixelSurface* pixels = nullptr;
        // The order matters, since mapping and scale are set on the opened bitmap and the || stops
        // at the first step that fails. The 400 x 565 bitmap leaves a few pixels of room around
        // the 397 x 561 of an A4 paper.
        if (canvas_->OpenBitmap(pixels, {0, 0, 400, 565}, 24) == 0 ||
            canvas_->SetMapping(kMappingHundredthMm) == 0 || canvas_->SetScale(kScale, kScale) == 0) {
            return false;
        }
        bitmap = pixels;
        // The state is taken from the settings here and not in the constructor, so a test may
        // change the settings up to the call of Draw. The noGrid field of the context is not
        // touched below, so a value set beforehand stays in force.
        CViewDrawState::FromSettings(state, settings);
        context.control = &document_.control;
        context.canvas = canvas_.get();
        context.layout = layout_.get();
        context.settings = &settings;
        context.state = &state;
        context.pageFilter = &filter;
        CAUPaper unit(context, paper_);
        unit.Draw();
        return true;
    }

    // This uses the mapping and scale that Draw sets on the canvas, so it gives the positions of
    // the drawn paper only after Draw has succeeded.
    gfx::Point ToDevice(gfx::Point logical) {
        gfx::Point device;
        EXPECT_TRUE(canvas_->LogicalToDevicePoint(logical, device));
        return device;
    }
    // Whether any pixel of the bitmap has the mark colour.
    bool AnyMark() const {
        // The bitmap pointer is null until Draw has opened the canvas, so Draw must have succeeded
        // before this is called.
        const gfx::Size size = bitmap->Extent();
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                if (bitmap->ColourAt({x, y}) == kMarkColour) return true;
            }
        }
        return false;
    }

    CViewSettings settings;
    CViewDrawState state;
    CAllPagesFilter filter;
    CViewDrawContext context;
    // Borrowed from the canvas, which this object owns; tests read it only while the PaperPaint
    // lives.
    gfx::PixelSurface* bitmap = nullptr;

private:
    FlowDocument& document_;
    std::unique_ptr<CBmpCanvas> canvas_;
    std::unique_ptr<CALayoutInterface> layout_;
    gfx::Rect paper_;
};

// The text rectangles of the main text's lines on the first page, as the layout gives them.
// The main text's lines of the first page, or with everyText the lines of every text on it
// (the header and footer texts too, laid out when the page is drawn).
std::vector<gfx::Rect> FirstPageLines(FlowDocument& document, bool& vertical, bool everyText = false) {
    std::vector<gfx::Rect> lines;
    const std::unique_ptr<CALayoutInterface> walk = document.manager->CreateInterface(0, 0);
    VisitChildren(*walk, [&](CALayoutCommonInterface& unit) {
        // The walk passes units of several levels and may pass other pages, so all but the lines
        // of page 0 are dropped first.
        if (unit.Level() != walk_level::kLine || unit.PageIndex() != 0) return;
        const CAAreaLayout* area = unit.CurrentObject()->GetAreaLayout();
        // Lines at or beyond the area's last line index are left out before GetLine is asked for
        // their record.
        if (area == nullptr || (!everyText && area != document.manager->GetMainArea()) ||
            unit.LineIndex() >= area->GetLastLineIndex()) {
            return;
        }
        const CALayoutLine* record = area->GetLine(unit.LineIndex());
        CALayoutRect rect;
        // A failed ASSERT leaves only this call of the lambda, not FirstPageLines. The failure is
        // still recorded, but the walk goes on and the returned list is one line short.
        ASSERT_NE(unit.GetUnitRect(rect), nullptr);
        vertical = unit.IsVertical() != 0;
        gfx::Rect line = ToDrawRect(rect);
        // The unit's rectangle includes the space before the line, which is cut off to leave the
        // text's own height. Vertical lines follow each other from right to left, so their space
        // lies on the right: with right 9000, space 100 and height 500 the text runs from 8900
        // down to 8400. In horizontal writing a top of 1000 gives 1100 to 1600.
        if (vertical) {
            line.right -= record->SpaceBefore;
            line.left = line.right - record->Height;
        } else {
            line.top += record->SpaceBefore;
            line.bottom = line.top + record->Height;
        }
        lines.push_back(line);
    });
    return lines;
}

class ViewUnitsPaint : public LineFlowFixture {
protected:
    // Sets the writing direction and the paper the print set-up names, with the paper kind
    // that follows from its code.
    void UseTextFlow(FlowDocument& document, uint8_t flow, uint16_t paperCode) {
        auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
        CDocPageLayout layout = model->GetStyleSheet()->DocPageLayout();
        layout.TextFlow = flow;
        // The print set-up is read whole, changed in three fields and written back, so its other
        // values survive. The paper kind is worked out from the written block, so it must come
        // after the write.
        plat::PrintSettings print = plat::ReadPrintSettings(layout.PrintSetup);
        print.paperCode = paperCode;
        print.paperWidth = layout.PaperWidth;
        print.paperHeight = layout.PaperHeight;
        plat::WritePrintSettings(layout.PrintSetup, print);
        layout.PaperKind = PaperKindOf(layout.PrintSetup);
        ASSERT_EQ(model->GetStyleSheet()->SetDocPageLayout(layout, 0), 1);
        // Reading the kind back from the style sheet shows that the sheet took over the layout,
        // not just that the call returned 1.
        ASSERT_EQ(model->GetStyleSheet()->DocPageLayout().PaperKind, paperCode + 10);
    }
};

TEST_F(ViewUnitsPaint, BetweenLineMarksRunOnePixelBelowEachLineOrAlongItsLeftEdge) {
    for (const uint8_t flow : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(flow == 0 ? "horizontal" : "vertical");
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        UseTextFlow(document, flow, plat::kPaperA4);
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(6, 30)));
        bool vertical = false;
        const std::vector<gfx::Rect> lines = FirstPageLines(document, vertical);
        ASSERT_GE(lines.size(), 6u);
        ASSERT_EQ(vertical, flow == 1);

        PaperPaint paint(document);
        paint.context.noGrid = 1;  // as the sheet's paint has it while no grid is displayed
        ASSERT_TRUE(paint.Draw());
        for (const gfx::Rect& line : lines) {
            // The probe sits halfway along the line, away from both ends, so a mark that is a
            // little short or long does not matter.
            const int32_t middle = static_cast<int32_t>((vertical ? line.top + line.Height() / 2
                                                                  : line.left + line.Width() / 2));
            if (vertical) {
                // In vertical writing the mark lies on the pixel of the left edge itself, while in
                // horizontal writing it lies one pixel past the bottom. The second probe, half a
                // line width further in, must stay white.
                const gfx::Point edge = paint.ToDevice({line.left, middle});
                EXPECT_EQ(paint.bitmap->ColourAt(edge), kMarkColour) << line.left;
                const gfx::Point inside = paint.ToDevice({line.left + static_cast<int32_t>(line.Width() / 2), middle});
                EXPECT_EQ(paint.bitmap->ColourAt(inside), plat::gfx::kWhite) << line.left;
            } else {
                const gfx::Point edge = paint.ToDevice({middle, line.bottom});
                EXPECT_EQ(paint.bitmap->ColourAt({edge.x, edge.y + 1}), kMarkColour) << line.bottom;
                EXPECT_NE(paint.bitmap->ColourAt({edge.x, edge.y - 1}), kMarkColour) << line.bottom;
            }
        }
    }
}

TEST_F(ViewUnitsPaint, APaperDeepInALongTextReadsAboutWhatItShows) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    const int32_t paragraphs = 300, length = 40;
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(paragraphs, length)));
    // Everything is laid out before the counter is read, so the reads of the layout pass do not
    // count against the drawing.
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    const int32_t papers = document.manager->GetPageCount();
    ASSERT_GT(papers, 4);
    // Each paragraph counts one element more than its characters. On 10 papers that would be 300 *
    // 41 / 10 = 1230, and the added 1 keeps the integer division from rounding the share down.
    const uint64_t shownPerPaper = static_cast<uint64_t>(paragraphs * (length + 1) / papers + 1);

    PaperPaint paint(document);
    const uint64_t before = document.body->GetElementsRead();
    ASSERT_TRUE(paint.Draw(papers - 1));
    const uint64_t read = document.body->GetElementsRead() - before;
    // Each character shown is read a bounded number of times; the text before the paper is not.
    EXPECT_LE(read, 16 * shownPerPaper) << shownPerPaper;
}

TEST_F(ViewUnitsPaint, TheTextOfEachLineIsDrawnInsideItsRectangle) {
    for (const uint8_t flow : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(flow == 0 ? "horizontal" : "vertical");
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        UseTextFlow(document, flow, plat::kPaperA4);
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(3, 30)));
        bool vertical = false;
        const std::vector<gfx::Rect> lines = FirstPageLines(document, vertical);
        ASSERT_GE(lines.size(), 3u);

        TraceCanvas canvas({400, 565});
        ASSERT_TRUE(canvas.SetMapping(kMappingHundredthMm));
        ASSERT_TRUE(canvas.SetScale(kScale, kScale));
        CViewSettings settings;
        settings.SetMarginLine(0, kTargetCurrent);
        settings.SetTombo(0, kTargetCurrent);
        // The between-line marks are switched off so that the trace is about the text; only their
        // bit is cleared and the other line flags stay.
        settings.Current().lineFlags &= ~kLineBetweenLine;
        CViewDrawState state;
        CViewDrawState::FromSettings(state, settings);
        CAllPagesFilter filter;
        CViewDrawContext context;
        const std::unique_ptr<CALayoutInterface> layout = document.manager->CreateInterface(0, 0);
        CALayoutRect paperItem;
        ASSERT_NE(layout->GetUnitRect(paperItem), nullptr);
        context.control = &document.control;
        context.canvas = &canvas;
        context.layout = layout.get();
        context.settings = &settings;
        context.state = &state;
        context.pageFilter = &filter;
        context.noGrid = 1;
        CAUPaper paper(context, ToDrawRect(paperItem));
        paper.Draw();

        // Where each glyph run starts (device pixels), from the trace.
        std::vector<gfx::Point> starts;
        for (const std::string& line : canvas.Lines()) {
            int x = 0, y = 0;
            // Only text entries with glyphs count, and sscanf must read both coordinates, so an
            // entry of another form cannot add a point at 0,0.
            if (line.find(" glyphs=") != std::string::npos && std::sscanf(line.c_str(), "text %d,%d", &x, &y) == 2) {
                starts.push_back({x, y});
            }
        }
        const auto within = [&](const gfx::Rect& logical, gfx::Point p) {
            gfx::Rect device;
            EXPECT_TRUE(canvas.LogicalToDeviceRect(logical, device));
            // One pixel of slack on each side takes up the rounding from logical units to pixels.
            return p.x >= device.left - 1 && p.x <= device.right + 1 && p.y >= device.top - 1 && p.y <= device.bottom + 1;
        };
        // Every line of the three paragraphs shows its text, and no text lands outside the lines.
        for (const gfx::Rect& line : std::span(lines).first(3)) {
            EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](gfx::Point p) { return within(line, p); }))
                << line.left << "," << line.top;
        }
        // The second walk must come after the drawing, because the header and footer lines exist
        // only from then on. Their text is in the trace too and would otherwise count as lying
        // outside every line.
        bool anyVertical = false;
        const std::vector<gfx::Rect> everyLine = FirstPageLines(document, anyVertical, true);
        for (const gfx::Point p : starts) {
            EXPECT_TRUE(
                std::any_of(everyLine.begin(), everyLine.end(), [&](const gfx::Rect& line) { return within(line, p); }))
                << p.x << "," << p.y;
        }
    }
}

// A document whose first paper holds two pages, its left and right halves.
void LayOutTwoPagePaper(FlowDocument& document) {
    // ASSERT leaves only this helper when it fails, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(document.Ready());
    auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
    CDocPageLayout layout = model->GetStyleSheet()->DocPageLayout();
    layout.DoublePrint = 1;
    layout.StartPage = 0;
    ASSERT_EQ(model->GetStyleSheet()->SetDocPageLayout(layout, 0), 1);
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(60, 40)));
    ASSERT_EQ(document.manager->LayoutAll(), 1);
    ASSERT_EQ(document.manager->GetPaperPageCount(0), 2);
}

TEST_F(ViewUnitsPaint, EachPageOfATwoPagePaperGetsItsOwnBody) {
    FlowDocument document;
    ASSERT_NO_FATAL_FAILURE(LayOutTwoPagePaper(document));

    const std::unique_ptr<CALayoutInterface> walk = document.manager->CreateInterface(0, 0);
    CALayoutRect paperItem;
    ASSERT_NE(walk->GetUnitRect(paperItem), nullptr);
    CViewDrawContext context;
    context.control = &document.control;
    context.layout = walk.get();
    // The paper unit shares the cursor with the loop below. Its body rectangle follows the page on
    // which the cursor stands, so moving the cursor changes the answer without a new unit. No
    // canvas is needed, as nothing is drawn.
    CAUPaper paper(context, ToDrawRect(paperItem));

    std::vector<gfx::Rect> bodies;
    // First steps from the paper down to its first page. It has to succeed, because the do loop
    // reads a page before it asks for the next one.
    ASSERT_NE(walk->First(), 0);
    do {
        ASSERT_EQ(walk->Level(), walk_level::kPage);
        const int32_t page = walk->PageIndex();
        CALayoutRect expected;
        ASSERT_TRUE(document.manager->GetBodyRect(page, document.manager->GetPageStyle(page), expected));
        EXPECT_EQ(paper.GetBodyRect(), ToDrawRect(expected)) << "page " << page;
        bodies.push_back(paper.GetBodyRect());
    } while (walk->Next() != 0);
    // Two bodies that differ rule out a unit that keeps the first page's rectangle for the whole
    // paper.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[0], bodies[1]);
    EXPECT_TRUE(paper.GetBodyRect().IsEmpty());  // the cursor stands on the paper again
}

TEST_F(ViewUnitsPaint, TheGridOfEachPageOfATwoPagePaperCoversThatPagesBody) {
    FlowDocument document;
    ASSERT_NO_FATAL_FAILURE(LayOutTwoPagePaper(document));

    constexpr gfx::Colour kGridColour = 0x00FF00;
    PaperPaint paint(document);
    // This is a reference into the settings of the paint, so the values must be set before Draw,
    // which builds its state from them.
    CGridSettings& grid = paint.settings.Grid();
    grid.display = 1;
    grid.pattern = grid_pattern::kLines;
    grid.color = kGridColour;
    grid.hInterval = grid.vInterval = 1000;
    grid.hSnapDivide = grid.vSnapDivide = 1;
    grid.isAdjustMargin = 1;
    ASSERT_TRUE(paint.Draw());

    std::vector<gfx::Rect> bodies;
    for (const int32_t page : {0, 1}) {
        CALayoutRect body;
        ASSERT_TRUE(document.manager->GetBodyRect(page, document.manager->GetPageStyle(page), body));
        // The bodies are converted after the drawing, since the canvas has its scale only then,
        // and are compared with the bitmap in pixels.
        const gfx::Point from = paint.ToDevice({body.Left, body.Top});
        const gfx::Point to = paint.ToDevice({body.Right, body.Bottom});
        bodies.push_back({from.x, from.y, to.x, to.y});
    }
    const gfx::Size size = paint.bitmap->Extent();
    std::vector<int32_t> inside(bodies.size(), 0);
    int32_t outside = 0;
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) {
            if (paint.bitmap->ColourAt({x, y}) != kGridColour) continue;
            // A pixel counts for each body that holds it, with one pixel of slack for rounding,
            // and as outside only when neither does. The sum over both bodies may thus exceed the
            // number of grid pixels, which does no harm, as the checks only ask for more than
            // zero.
            bool counted = false;
            for (size_t i = 0; i < bodies.size(); ++i) {
                const gfx::Rect& b = bodies[i];
                if (x >= b.left - 1 && x <= b.right + 1 && y >= b.top - 1 && y <= b.bottom + 1) {
                    ++inside[i];
                    counted = true;
                }
            }
            if (!counted) ++outside;
        }
    }
    EXPECT_GT(inside[0], 0);
    EXPECT_GT(inside[1], 0) << "the second page draws its grid over its own body";
    EXPECT_EQ(outside, 0);
}

TEST_F(ViewUnitsPaint, ManuscriptPaperWithoutTheGridDrawsNoBetweenLineMarksAndRestoresTheSettings) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    UseTextFlow(document, 0, plat::kFirstManuscriptForm + 1);  // manuscript form 2
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(4, 20)));
    for (const int32_t noGrid : {0, 1}) {
        SCOPED_TRACE(noGrid);
        PaperPaint paint(document);
        // The constructor switched the margin lines off. They are on again here while the crop
        // marks stay off, so the checks after the drawing would notice a restore that sets both
        // bits alike.
        paint.settings.SetMarginLine(1, kTargetCurrent);
        paint.context.noGrid = noGrid;
        // Grid settings and line flags are copied, not referenced, because a reference would
        // follow a change made during the drawing and the comparison would prove nothing.
        const CGridSettings grid = paint.settings.Grid();
        const uint32_t lineFlags = paint.settings.Current().lineFlags;
        ASSERT_TRUE(paint.Draw());
        // The pass with noGrid at 0 must show the marks; without it the empty bitmap of the other
        // pass could have some unrelated cause.
        EXPECT_EQ(paint.AnyMark(), noGrid == 0);
        EXPECT_EQ(paint.settings.Grid(), grid);
        EXPECT_EQ(paint.settings.Current().lineFlags, lineFlags);
        EXPECT_TRUE(paint.settings.HasPageDeco(kDecoMarginLine, kTargetCurrent));
        EXPECT_FALSE(paint.settings.HasPageDeco(kDecoTombo, kTargetCurrent));
    }
}

TEST_F(ViewUnitsPaint, ALineThatThrowsLeavesTheDrawLockFreeAndTheOptionWordRestored) {
    FlowDocument document;
    ASSERT_TRUE(document.Ready());
    ASSERT_TRUE(document.SetText(JapaneseParagraphs(2, 10)));
    // A distinct value is set before the drawing, so that a word left changed by the interrupted
    // line shows up in the last check.
    document.control.SetDrawingOption(7);
    PaperPaint paint(document, std::make_unique<ThrowingPenCanvas>());
    // Draw is marked nodiscard, so its result is cast away; the call is expected to throw before
    // it returns one.
    EXPECT_THROW(static_cast<void>(paint.Draw()), plat::CMemoryException);
    // An empty stack shows that the locks taken for the line were released while the exception
    // passed through. A lock left behind would outlast the failed paint, because the stack belongs
    // to the document's control.
    EXPECT_EQ(document.control.GetDrawLockStack().GetSize(), 0u);
    EXPECT_EQ(document.control.GetDrawingOption(), 7);
}

}  // namespace
}  // namespace vlk::testing
