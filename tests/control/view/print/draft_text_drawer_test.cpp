// The text drawer of the draft view: the lines of a band drawn from the line at its top to the
// line whose draft y is its bottom (the next one not), each line's text inside its own draft band,
// hidden paragraphs left out, nothing while the block hides text, and a ruled-line object of the
// band drawn after the lines.
#include "control/view/print/draft_text_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/para_cursor.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/textstore/doc_text_stores.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/objects/ruled_line_object.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_blocks.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/units/view_draw_context.h"
#include "platform/gfx/devices.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace gfx = plat::gfx;

constexpr int32_t kWidth = 600;
constexpr int32_t kHeight = 800;
// 1/100 mm a pixel of the canvas at its plain mapping (96 pixels an inch).
constexpr double kUnitsPerPixel = 2540.0 / 96.0;

class DraftTextDrawerTest : public testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        if (HasFatalFailure()) return;
        bitmap_ = gfx::CreateBitmapDevice({0, 0, kWidth, kHeight}, 24, gfx::kWhite);
        ASSERT_NE(bitmap_, nullptr);
        const gfx::Size size{kWidth, kHeight};
        ASSERT_TRUE(canvas_.Open(&size, nullptr));
        ASSERT_TRUE(canvas_.AttachDC({bitmap_.get(), {bitmap_->Pixels(), {0, 0}, bitmap_->Pixels()->Bounds()}}));
        ASSERT_TRUE(canvas_.SetMapping(kMappingHundredthMm));
    }

    static std::u16string Paragraphs(int count, std::u16string_view text) {
        std::u16string out;
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += u'\r';
            out += text;
        }
        return out;
    }
    CALineServices& Lines() { return Layout().GetMainArea()->Lines(); }
    int32_t DraftY(int32_t n) { return Lines().GetLineDraftY(n); }
    int32_t DraftHeight(int32_t n) { return Lines().GetLineDraftAdvance(n); }

    CDraftPaintResult Paint(const CALayoutRect& band) {
        const CDraftBlockCanvas draw{&Control(), &canvas_, &settings_, {0, 0}};
        CDraftTextDrawer drawer(Layout(), draw);
        CDraftPaintResult result = drawer.Paint(band, 0, 0);
        bitmap_->Pixels()->Flush();
        return result;
    }
    // The rows of pixels (top, bottom exclusive) that hold anything but white.
    std::pair<int32_t, int32_t> InkedRows() {
        int32_t top = -1;
        int32_t bottom = -1;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if (bitmap_->Pixels()->ColourAt({x, y}) == gfx::kWhite) continue;
                if (top < 0) top = y;
                bottom = y + 1;
                break;
            }
        }
        return {top, bottom};
    }

    std::unique_ptr<gfx::Device> bitmap_;
    CRirCanvas canvas_;
    CViewSettings settings_;
};

TEST_F(DraftTextDrawerTest, TheBandsLinesAreDrawnDownToTheLineAtItsBottomEachInItsOwnBand) {
    SetBodyText(Paragraphs(40, u"文字を並べて行を作ります。"));
    ASSERT_GT(Lines().EndMarkIndex(), 12);
    const CALayoutRect band{0, DraftY(2), 15000, DraftY(6)};
    const CDraftPaintResult painted = Paint(band);
    EXPECT_EQ(painted.lines, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_GT(painted.widestRight, 0);
    // Line 6 starts on the band's bottom: its text runs below it, clipped there. Nothing is
    // drawn above line 2's band or below the band's bottom.
    const auto [top, bottom] = InkedRows();
    ASSERT_GE(top, 0);
    EXPECT_GE(top, static_cast<int32_t>(DraftY(2) / kUnitsPerPixel) - 1);
    EXPECT_LE(bottom, static_cast<int32_t>(DraftY(6) / kUnitsPerPixel) + 2);

    // One unit above line 6's draft y: line 6 is not visited.
    EXPECT_EQ(Paint({0, DraftY(2), 15000, DraftY(6) - 1}).lines, (std::vector<int32_t>{2, 3, 4, 5}));
}

TEST_F(DraftTextDrawerTest, OneLinesTextStandsInsideItsDraftBand) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    const CALayoutRect band{0, DraftY(3), 15000, DraftY(3) + DraftHeight(3) - 1};
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{3}));
    const auto [top, bottom] = InkedRows();
    ASSERT_GE(top, 0);
    EXPECT_GE(top, static_cast<int32_t>(DraftY(3) / kUnitsPerPixel));
    EXPECT_LE(bottom, static_cast<int32_t>((DraftY(3) + DraftHeight(3)) / kUnitsPerPixel) + 1);
}

TEST_F(DraftTextDrawerTest, HiddenParagraphsAndAHiddenTextDrawNothing) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    Layout().GetMainArea()->GetLine(3)->Flags |= line_flag::kDraftHidden;
    const CALayoutRect band{0, DraftY(1), 15000, DraftY(5)};
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{1, 2, 4, 5}));

    settings_.Current().lineFlags &= ~kLineText;
    const CDraftPaintResult none = Paint(band);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.widestRight, 0);
}

TEST_F(DraftTextDrawerTest, ACommentParagraphIsDrawnOnlyWhileCommentLinesAreShown) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    // The layout marks the lines of a paragraph whose comment-line switch is on.
    CParaCursor cursor(EditRoot().GetLayoutState());
    ASSERT_EQ(cursor.SeekPara(3), 3);
    const char16_t on = 1;
    ASSERT_EQ(cursor.SetParaAttrValue(para_key::kCommentLine, 1, &on, true), 1);
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);
    ASSERT_NE(Layout().GetMainArea()->GetLine(3)->Flags & line_flag::kCommentParagraph, 0u);
    EXPECT_EQ(Layout().GetMainArea()->GetLine(2)->Flags & line_flag::kCommentParagraph, 0u);

    const CALayoutRect band{0, DraftY(1), 15000, DraftY(5)};
    settings_.Current().markFlags |= kMarkCommentLine;
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    settings_.Current().markFlags &= ~kMarkCommentLine;
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{1, 2, 4, 5}));
}

TEST_F(DraftTextDrawerTest, AboveTheBandOnlyALineWhoseCharactersMayStandOutDrawsItsText) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    // Line 2 ends where the band starts: it lies in the look-back above the band.
    const CALayoutRect band{0, DraftY(3), 15000, DraftY(5)};
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{3, 4, 5}));
    Layout().GetMainArea()->GetLine(2)->Flags |= line_flag::kHasMetrics;
    EXPECT_EQ(Paint(band).lines, (std::vector<int32_t>{2, 3, 4, 5}));
}

TEST_F(DraftTextDrawerTest, ARuledLineObjectOfTheBandIsDrawnAfterItsLines) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    CKeisenManager& objects = *GetDocumentModel(Control())->GetKeisenManager();
    CKeisenObject diagonal;
    diagonal.SetTextId(CDocTextStores::kBodyStoreId);
    const int32_t start = Layout().GetMainArea()->GetLine(2)->StartPos();
    diagonal.SetStart(start, CKeisenObject::kTopSide, 1);
    diagonal.SetEnd(start + 4, CKeisenObject::kBottomSide, 9);
    int32_t index = 0;
    ASSERT_EQ(objects.EnsureList(), 1);
    ASSERT_EQ(objects.FindInsertIndex(diagonal, index), 1);
    ASSERT_EQ(objects.InsertObject(index, diagonal), 1);
    ASSERT_EQ(Layout().ResetLayout(0), 1);
    ASSERT_EQ(Layout().LayoutAll(), 1);

    settings_.Current().lineFlags |= 0x20;
    EXPECT_EQ(Paint({0, DraftY(1), 15000, DraftY(4)}).diagrams, 1);
    EXPECT_EQ(Paint({0, DraftY(5), 15000, DraftY(8)}).diagrams, 0);  // its text lies above
    settings_.Current().lineFlags &= ~0x20u;
    EXPECT_EQ(Paint({0, DraftY(1), 15000, DraftY(4)}).diagrams, 0);  // objects not shown

    // Drawn again for their marks: every object, or only the one a request names.
    const CDraftBlockCanvas draw{&Control(), &canvas_, &settings_, {0, 0}};
    CDraftTextDrawer drawer(Layout(), draw);
    const CALayoutRect band{0, DraftY(1), 15000, DraftY(4)};
    EXPECT_EQ(drawer.RedrawObjects(band, 0, 0, {}), 0) << "objects not shown";
    settings_.Current().lineFlags |= 0x20;
    EXPECT_EQ(drawer.RedrawObjects(band, 0, 0, {}), 1);
    EXPECT_EQ(drawer.RedrawObjects(band, 0, 0, {0, -1, 0, 1, 1}), 0) << "another object";
    EXPECT_EQ(drawer.RedrawObjects({0, DraftY(5), 15000, DraftY(8)}, 0, 0, {}), 0);
}

// The rows of the canvas (from `top` to `bottom`, exclusive) that hold `colour` all along the
// stretch right of the text (x 400 to 550).
std::vector<int32_t> RowsOfColour(gfx::Device& bitmap, int32_t top, int32_t bottom, gfx::Colour colour) {
    std::vector<int32_t> rows;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
        bool whole = true;
        for (int32_t x = 400; x < 550 && whole; ++x) whole = bitmap.Pixels()->ColourAt({x, y}) == colour;
        if (whole) rows.push_back(y);
    }
    return rows;
}

TEST_F(DraftTextDrawerTest, RulesRunBetweenTheBandsLinesAndAPageEndsOnARedOne) {
    SetBodyText(Paragraphs(60, u"文字を並べて行を作ります。"));
    const auto pixel = [](int32_t y) { return static_cast<int32_t>(y / kUnitsPerPixel); };
    const CALayoutRect band{0, DraftY(2), 15000, DraftY(6)};
    const gfx::Colour between = settings_.Current().betweenLineColor;
    // Under the line that ends at the band's top and under lines 2 to 5; line 6's lies below.
    settings_.Current().lineFlags |= kLineBetweenLine;
    Paint(band);
    EXPECT_EQ(RowsOfColour(*bitmap_, pixel(DraftY(2)) - 2, pixel(DraftY(7)) + 2, between).size(), 5u);
    settings_.Current().lineFlags &= ~kLineBetweenLine;
    ASSERT_TRUE(bitmap_->FillRect({0, 0, kWidth, kHeight}, gfx::kWhite));
    Paint(band);
    EXPECT_TRUE(RowsOfColour(*bitmap_, 0, kHeight, between).empty());

    // The page-divide line under the first page's last line, red, in place of the rule there.
    const int32_t last = Layout().LastLineOfPage(0);
    ASSERT_GT(last, 0);
    ASSERT_LT(last + 1, Lines().EndMarkIndex());
    settings_.Draft().draftFlags |= kDraftPageDivideLine;
    settings_.Current().lineFlags |= kLineBetweenLine;
    ASSERT_TRUE(canvas_.SetOrigin(0, pixel(DraftY(last)) - 100, true));
    ASSERT_TRUE(bitmap_->FillRect({0, 0, kWidth, kHeight}, gfx::kWhite));
    Paint({0, DraftY(last - 1), 15000, DraftY(last + 2)});
    const int32_t pageEnd = pixel(DraftY(last + 1)) - (pixel(DraftY(last)) - 100);
    const std::vector<int32_t> red = RowsOfColour(*bitmap_, 0, kHeight, 0x0000FF);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red.front(), pageEnd, 1);
    EXPECT_EQ(RowsOfColour(*bitmap_, 0, kHeight, between).size(), 3u) << "the other rules of the band";
}

TEST_F(DraftTextDrawerTest, ARegionMarkLineShowsItsBandAcrossTheRowInsteadOfItsText) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    // Two columns start at the fourth paragraph.
    ASSERT_NO_FATAL_FAILURE(InsertItemLine(3, 0, 1));
    ASSERT_NE(Layout().GetMainArea()->GetLine(3)->Flags & line_flag::kObjectLine, 0u);
    ASSERT_GE(DraftHeight(3), 100);

    // The row is the canvas's width; the name stands in its middle, the bars either side.
    const CDraftBlockCanvas draw{&Control(), &canvas_, &settings_, {0, 0}};
    CDraftTextDrawer drawer(Layout(), draw);
    drawer.SetMarkRow({0, kWidth});
    const CDraftPaintResult painted = drawer.Paint({0, DraftY(1), 15000, DraftY(6)}, 0, 0);
    bitmap_->Pixels()->Flush();
    EXPECT_EQ(painted.bands, (std::vector<int32_t>{3}));
    EXPECT_EQ(painted.lines, (std::vector<int32_t>{1, 2, 4, 5, 6}));
    const int32_t top = static_cast<int32_t>(DraftY(3) / kUnitsPerPixel);
    const int32_t bottom = static_cast<int32_t>((DraftY(3) + DraftHeight(3)) / kUnitsPerPixel);
    // Inside the line's band, clear of the rules between the lines.
    int32_t barRows = 0;
    int32_t nameInk = 0;
    for (int32_t y = top + 2; y < bottom - 2; ++y) {
        if (bitmap_->Pixels()->ColourAt({10, y}) == 0xC0C0C0 && bitmap_->Pixels()->ColourAt({kWidth - 10, y}) == 0xC0C0C0) ++barRows;
        for (int32_t x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
            const gfx::Colour colour = bitmap_->Pixels()->ColourAt({x, y});
            if (colour != gfx::kWhite && colour != 0xC0C0C0) ++nameInk;
        }
    }
    EXPECT_EQ(barRows, 2) << "a bar two pixels high at each end of the row";
    EXPECT_GT(nameInk, 20) << "the name in the middle";

    // Painted on a pane further right in the row, the band goes on where it left off: the
    // name's middle lies left of this pane's.
    ASSERT_TRUE(bitmap_->FillRect({0, 0, kWidth, kHeight}, gfx::kWhite));
    CDraftTextDrawer shifted(Layout(), draw);
    shifted.SetMarkRow({kWidth / 2, kWidth});
    EXPECT_EQ(shifted.Paint({0, DraftY(1), 15000, DraftY(6)}, 0, 0).bands, (std::vector<int32_t>{3}));
    bitmap_->Pixels()->Flush();
    int32_t leftInk = 0;
    for (int32_t y = top + 2; y < bottom - 2; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const gfx::Colour colour = bitmap_->Pixels()->ColourAt({x, y});
            if (colour != gfx::kWhite && colour != 0xC0C0C0) ++leftInk;
        }
    }
    EXPECT_GT(leftInk, 20) << "the name's right half at this pane's left edge";
}

TEST_F(DraftTextDrawerTest, AFigureFrameShowsItsAnchorMarkLevelWithItsLine) {
    SetBodyText(Paragraphs(10, u"文字を並べて行を作ります。"));
    CALayoutObject* column = Layout().FindObjectForLine(Layout().GetMainArea(), 4);
    ASSERT_NE(column, nullptr);
    std::unique_ptr<CALayoutObject> made = Layout().CreateObject(layout_kind::kFigureFrame);
    ASSERT_NE(made, nullptr);
    CALayoutObject& figure = column->AddAttached(std::move(made));
    figure.SetKey(CALayoutKey{layout_kind::kFigureFrame, 1, 0, 0, 0}, 0, 0, 0);
    figure.SetAnchorLine(4);
    const int32_t x = 6000;
    figure.SetRect({x, 100, x + 2000, 1100});
    const CALayoutRect band{0, DraftY(2), 15000, DraftY(7)};

    // The picture's black pixels stand at the frame's inline position, from its line's top.
    const auto inkNearMark = [&] {
        const int32_t left = static_cast<int32_t>(x / kUnitsPerPixel);
        const int32_t top = static_cast<int32_t>(DraftY(4) / kUnitsPerPixel);
        int32_t ink = 0;
        for (int32_t yy = top; yy < top + 17; ++yy) {
            for (int32_t xx = left; xx < left + 17; ++xx) ink += bitmap_->Pixels()->ColourAt({xx, yy}) == 0 ? 1 : 0;
        }
        return ink;
    };
    settings_.Draft().draftFlags |= kDraftFigureMark;
    EXPECT_EQ(Paint(band).anchors, 1);
    EXPECT_GT(inkNearMark(), 20);
    // Off, hidden lines, or a band the line lies outside: no mark.
    settings_.Draft().draftFlags &= ~kDraftFigureMark;
    EXPECT_EQ(Paint(band).anchors, 0);
    settings_.Draft().draftFlags |= kDraftFigureMark;
    EXPECT_EQ(Paint({0, DraftY(6), 15000, DraftY(8)}).anchors, 0);
    Layout().GetMainArea()->GetLine(4)->Flags |= line_flag::kDraftHidden;
    EXPECT_EQ(Paint(band).anchors, 0);
}

}  // namespace
}  // namespace vlk
