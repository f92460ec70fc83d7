// What the sheet does for the pointer: the feedback marks hit-tested at a sheet point (the range
// highlight answers a selected block, the frame selection its handles, and a handle wins over a
// block), the handle cursors of function mode 13 from these hits, a hyperlink frame's hand and
// link tip, the sheet's WM_SETCURSOR, a frame resize's auto-scroll kept on the caret's page, the
// text position under the pointer, the fields' cursors and the selected block's arrow.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_range.h"
#include "control/editing/para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/view/feedback/frame_tracker.h"
#include "control/view/feedback/tracker_kinds.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/range_highlight_mark.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_state_ops.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/tip_control.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

namespace win = plat::win;

// The helpers ask the first tile for its active sheet at each call instead of keeping a reference,
// so a test may change the screen type halfway and still address the sheet that is active then.
// Points pass between the helpers as client pixels of that sheet.
class SheetPointerTest : public testing::PaneFixture {
protected:
    CTileSheet& Sheet() { return *FirstTile().GetActiveSheet(); }
    CATrackerList& Marks() { return *GetTrackerList(&Control()); }
    // The client pixel of a point of paper 0.
    plat::gfx::Point ClientOf(int32_t x, int32_t y) {
        // The hint picks paper 0, the space in which x and y are given. The check is an EXPECT
        // because a fatal assertion cannot be used in a function that returns a value, so after a
        // failure the test goes on with whatever point is in out.
        const DrawHint paper{0, 0};
        plat::gfx::Point out;
        EXPECT_EQ(Sheet().PageToDevicePoint(&paper, x, y, out), 1);
        return out;
    }
    // SendMessage returns only after the sheet has handled the move, so the cursor read next is
    // its outcome. The move carries no button or key flags. If the handler sets no cursor, the id
    // of the one set before comes back, so a test that must tell the two apart sets a known cursor
    // first.
    uint32_t CursorAfterMove(plat::gfx::Point point) {
        static_cast<void>(win::SendMessage(Sheet().GetHandle(), win::WM_MOUSEMOVE, 0, win::PackPointParam(point)));
        return win::CursorId(win::GetCursor());
    }
    // The text position under a client point, read with a cursor of its own.
    bool ProbeText(plat::gfx::Point point, PointTextPos& out, bool full = true) {
        // A fresh cursor for each probe keeps the probing free of side effects on a cursor that a
        // test holds itself.
        CParaCursor cursor(EditRoot().GetLayoutState());
        return Sheet().TextPosAtPoint(cursor, point, out, full) == 1;
    }
    // The first client point, going right along the middle of the body's first line, that lies
    // over the character index; none when no point does.
    std::optional<plat::gfx::Point> PointOverChar(int32_t index) {
        const auto client = win::GetClientRect(Sheet().GetHandle());
        if (!client) return std::nullopt;
        std::optional<int32_t> lineY;
        PointTextPos at;
        for (int32_t y = 0; y < client->bottom && !lineY; ++y) {
            for (int32_t x = 0; x < client->right; x += 4) {
                if (ProbeText({x, y}, at) && at.position.Line == 0) {
                    // The first row that answers is the upper edge of the line, so the scan moves
                    // 6 pixels down into it: a first answer at row 40 gives row 46. Setting lineY
                    // also ends the outer loop, as the break leaves only the inner one.
                    lineY = y + 6;
                    break;
                }
            }
        }
        for (int32_t x = 0; lineY && x < client->right; ++x) {
            if (ProbeText({x, *lineY}, at) && at.position.Line == 0 && at.position.CharIndex == index) {
                return plat::gfx::Point{x, *lineY};
            }
        }
        return std::nullopt;
    }
    // A failed ASSERT here returns from this helper only; the calling test still runs on with the
    // old layout.
    void Relayout() {
        ASSERT_EQ(GetLayoutManager(Control())->ResetLayout(0), 1);
        ASSERT_EQ(GetLayoutManager(Control())->LayoutAll(), 1);
    }
};

TEST_F(SheetPointerTest, TheHighlightAnswersABlockAndAHandleWinsOverIt) {
    // The list takes over the mark through the unique_ptr, so block is only a view of it and must
    // not be deleted here. The cast back to the concrete class gives access to SetRects.
    auto* block = dynamic_cast<CRangeHighlightMark*>(
        Marks().Adopt(std::make_unique<CRangeHighlightMark>(&Manager(), kPaneImageSheet)));
    ASSERT_NE(block, nullptr);
    const int owner = 0;
    static_cast<void>(block->SetRects(&owner, {{0, CALayoutRect{1000, 1000, 3000, 2000}}}));
    struct Case {
        CTrackPos point;
        bool hit;
    };
    // The rectangle is half open: x from 1000 to 2999 and y from 1000 to 1999 hit. The third and
    // fourth points each fail by one coordinate only, and the last has both coordinates inside, so
    // nothing but its paper can make it miss.
    const Case cases[] = {
        {{1000, 1000, {0, 0}}, true},   // left and top edges inside
        {{2999, 1999, {0, 0}}, true},
        {{3000, 1500, {0, 0}}, false},  // right and bottom edges outside
        {{1500, 2000, {0, 0}}, false},
        {{1500, 1500, {0, 1}}, false},  // another paper
    };
    for (const Case& c : cases) {
        TrackHit hit;
        EXPECT_EQ(block->HitTest(c.point, hit) != 0, c.hit) << c.point.x << "," << c.point.y << "/" << c.point.page.page;
        if (c.hit) {
            EXPECT_EQ(hit.code, kHitBlock);
        }
    }

    auto* frames = dynamic_cast<CAFrameTracker*>(Marks().Create(kPaneImageSheet, kFrameMark));
    ASSERT_NE(frames, nullptr);
    // The frame gets the same rectangle as the block, its second argument being the opposite
    // corner and not a size. At (1000, 1000) both marks therefore answer, which is what puts the
    // choice between them to the test.
    CFrameMarkRecord* frame = frames->AddFrame({1000, 1000, {0, 0}}, {3000, 2000}, kAllHandles);
    ASSERT_NE(frame, nullptr);
    std::vector<MarkHit> hits;
    ASSERT_TRUE(Marks().HitTestAt(kPaneImageSheet, {1000, 1000, {0, 0}}, hits));
    // The list reports the hits of both marks without choosing; BestMarkHit makes the choice. The
    // hit also carries the frame's record, so a caller knows which frame the handle belongs to.
    ASSERT_EQ(hits.size(), 2U);
    const MarkHit* best = BestMarkHit(hits);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->code, kHitHandle);
    EXPECT_EQ(best->handle, kHandleTopLeft);
    EXPECT_EQ(best->frame, frame);
    // The vector is emptied between the points so that a hit from the corner cannot stand in for
    // one at the new point.
    hits.clear();
    // (2000, 1500) is the centre of both marks. No handle lies there, so the block is the best hit
    // although the frame surrounds the point.
    ASSERT_TRUE(Marks().HitTestAt(kPaneImageSheet, {2000, 1500, {0, 0}}, hits));
    EXPECT_EQ(BestMarkHit(hits)->code, kHitBlock) << "inside the frame: the block";
    hits.clear();
    // This is the same point that has just been hit, so only the other pane id can account for the
    // empty answer: both marks were made for the image sheet.
    EXPECT_FALSE(Marks().HitTestAt(kPaneFootnoteVRuler, {2000, 1500, {0, 0}}, hits)) << "marks of another window";
}

// The whole path is run here: a paper point becomes a client pixel, a mouse move is sent there,
// and the cursor that results is compared by its resource id.
TEST_F(SheetPointerTest, FunctionMode13ShowsTheCursorOfTheHandleUnderThePointer) {
    auto* frames = dynamic_cast<CAFrameTracker*>(Marks().Create(kPaneImageSheet, kFrameMark));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->AddFrame({5000, 5000, {0, 0}}, {9000, 8000}, kAllHandles), nullptr);
    ASSERT_EQ(Control().SetFunctionMode(13), 1);
    struct Case {
        int32_t x;
        int32_t y;
        uint32_t cursor;
    };
    // The points lie 40 units inside the frame from (5000, 5000) to (9000, 8000): 8960 is 9000 -
    // 40 and 7960 is 8000 - 40. The middles are 7000 and 6500. Opposite corners share cursor 103.
    // The row for the inside follows one that shows 104, so the arrow there has to be set by the
    // move itself.
    const Case cases[] = {
        // A pixel inside the outline: a handle answers only where the frame holds the point.
        {8960, 5040, 103},             // top right
        {5040, 7960, 103},             // bottom left
        {5040, 5040, 105},             // top left
        {7000, 5040, 106},             // top middle
        {8960, 6500, 104},             // right middle
        {7000, 6500, win::IDC_ARROW},  // inside: no handle
        {4000, 6500, win::IDC_ARROW},  // outside the frame
    };
    for (const Case& c : cases) EXPECT_EQ(CursorAfterMove(ClientOf(c.x, c.y)), c.cursor) << c.x << "," << c.y;
}

TEST_F(SheetPointerTest, AHyperlinkFrameShowsTheHandWithItsLinkInTheTip) {
    CALayoutManager& layout = *GetLayoutManager(Control());
    CDocFrameTable& frames = *layout.GetFrameTable();
    // The table takes ownership of the frame and hands back an index, with a negative value for
    // failure. From here on the frame is reached through that index.
    const int32_t object = frames.RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(object, 0);
    frames.SetType(object, 2);
    frames.SetSize(object, 3000, 3000);
    frames.SetOffset(object, FramePoint{8000, 8000});
    ASSERT_EQ(layout.PlaceTextFrame(object, nullptr, 0, 0, 0, 0, 0), 1);
    // Address and sub-address are stored apart and joined by a # for the tip, so next.qkd and part
    // show as next.qkd#part.
    ASSERT_EQ(frames.GetFrame(object)->GetHyperlinkRecord()->Address.Set(u"next.qkd"), 1);
    ASSERT_EQ(frames.GetFrame(object)->GetHyperlinkRecord()->SubAddress.Set(u"part"), 1);
    CALayoutRect rect;
    // The rectangle is read back from the layout instead of being computed from the offset of
    // 8000, so the test holds wherever the layout puts the frame. With a size of 3000 by 3000,
    // adding 1500 to the left and top gives the frame's middle.
    ASSERT_EQ(layout.GetFrameRect(object, rect), 1);
    const plat::gfx::Point on = ClientOf(rect.Left + 1500, rect.Top + 1500);
    // The cursor ids below are expected in function mode 1, so the test first makes sure that this
    // is the mode it starts in.
    ASSERT_EQ(Control().GetFunctionMode(), 1);
    EXPECT_EQ(CursorAfterMove(on), 288U);
    ASSERT_NE(Sheet().GetLinkTip(), nullptr);
    EXPECT_EQ(Sheet().GetLinkTip()->GetText(), u"next.qkd#part");
    // Ctrl held: links are not followed, no hand and no tip.
    win::SetKeyState(win::VK_CONTROL, static_cast<int16_t>(0x8000));
    EXPECT_NE(CursorAfterMove(on), 288U);
    EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
    // The key state lives outside the sheet and stays until it is set back. The next move over the
    // same point brings the hand again, so holding Ctrl suppressed the link for that time without
    // dropping it.
    win::SetKeyState(win::VK_CONTROL, 0);
    EXPECT_EQ(CursorAfterMove(on), 288U);
    // Off the link the tip goes.
    EXPECT_NE(CursorAfterMove(ClientOf(rect.Left - 1500, rect.Top + 1500)), 288U);
    EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
}

TEST_F(SheetPointerTest, OverAnotherWindowTheArrowShowsAndTheLinkTipGoes) {
    CTileSheet& sheet = Sheet();
    sheet.ShowLinkTip(u"http://example.com/#top", {40, 40});
    ASSERT_NE(sheet.GetLinkTip(), nullptr);
    EXPECT_EQ(sheet.GetLinkTip()->GetText(), u"http://example.com/#top");
    // An I-beam is set beforehand because it differs from the arrow: the first message has to
    // leave it alone and the second has to replace it, and either outcome can be read from the
    // cursor id.
    static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_IBEAM)));
    // WM_SETCURSOR names in wParam the window under the pointer. For the sheet's own handle the
    // answer is 1, handled; for another window it is 0.
    EXPECT_EQ(win::SendMessage(sheet.GetHandle(), win::WM_SETCURSOR, sheet.GetHandle(), 0), 1);
    EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_IBEAM) << "over the sheet the cursor stays";
    EXPECT_NE(sheet.GetLinkTip(), nullptr);
    EXPECT_EQ(win::SendMessage(sheet.GetHandle(), win::WM_SETCURSOR, Window(), 0), 0);
    EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_ARROW);
    EXPECT_EQ(sheet.GetLinkTip(), nullptr);
    // A tip is shown first so that there is something for the empty text to remove.
    sheet.ShowLinkTip(u"x", {40, 40});
    sheet.ShowLinkTip(u"", {40, 40});
    EXPECT_EQ(sheet.GetLinkTip(), nullptr) << "an empty text removes the tip";
}

TEST_F(SheetPointerTest, AFrameResizeScrollsNoFurtherThanTheCaretsPage) {
    CTileSheet& sheet = Sheet();
    // Scrolled to the end of the one-page document: the caret's page shows its bottom edge.
    sheet.ScrollToSynced(1000000, 1000000, 0, 1);
    const auto client = win::GetClientRect(sheet.GetHandle());
    ASSERT_TRUE(client);
    const DrawHint paper{0, 0};
    // The extent is in page units, so its far corner is turned into a client pixel before it is
    // compared with the window.
    const plat::gfx::Size extent = sheet.GetPageExtent(&paper);
    plat::gfx::Point corner;
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, extent.width, extent.height, corner), 1);
    // The scroll zone reaches 8 pixels into the client area, so the page's bottom edge has to lie
    // above that zone for the page to count as fully scrolled. The far position asked for above
    // only reaches the end because the scroll stops there.
    ASSERT_LT(corner.y, client->bottom - 8) << "the caret's page shows its bottom edge";
    const int32_t x = client->right / 2;
    // Past the bottom: refused while the drag keeps to the page, taken otherwise.
    sheet.AutoScrollTrack(x, client->bottom + 5, CTileSheet::kAutoScrollOnPage);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), 0U);
    // The same point without the page flag starts the timer, which shows that the refusal came
    // from the flag and not from the position.
    sheet.AutoScrollTrack(x, client->bottom + 5, 0);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollDown);
    // The timer is stopped before the next probe, or the value read there could be left over from
    // this one.
    sheet.StopAutoScroll();
    // Past the top, where the page goes on above the window: taken.
    ASSERT_EQ(sheet.PageToDevicePoint(&paper, 0, 0, corner), 1);
    ASSERT_LT(corner.y, 8);
    sheet.AutoScrollTrack(x, -5, CTileSheet::kAutoScrollOnPage);
    EXPECT_EQ(sheet.GetAutoScrollTimer(), CTileSheet::kAutoScrollUp);
    sheet.StopAutoScroll();
}

TEST_F(SheetPointerTest, TheTextPositionOfAPointTakesTheLineAboveWithinAPixelOfALinesTop) {
    SetBodyText(u"AB\rCD\rEF");
    const auto client = win::GetClientRect(Sheet().GetHandle());
    ASSERT_TRUE(client);
    // Down a column of pixels over the text: line 0, then the boundary row(s) counted to line 0
    // as between the lines, then line 1.
    const std::optional<plat::gfx::Point> first = PointOverChar(0);
    ASSERT_TRUE(first);
    const int32_t x = first->x;
    // Each row keeps the answers of both kinds of probe for one pixel, so they can be compared
    // after the scan.
    struct Row {
        int32_t y;
        PointTextPos full;
        PointTextPos plain;
    };
    std::vector<Row> rows;
    for (int32_t y = first->y; y < client->bottom; ++y) {
        Row row{y, {}, {}};
        if (!ProbeText({x, y}, row.full) || row.full.position.Line > 1) break;
        ASSERT_TRUE(ProbeText({x, y}, row.plain, false));
        rows.push_back(row);
    }
    size_t n = 0;
    while (n < rows.size() && rows[n].full.position.Line == 0 && !rows[n].full.betweenLines) ++n;
    ASSERT_GT(n, 0U);
    const size_t boundary = n;
    while (n < rows.size() && rows[n].full.position.Line == 0 && rows[n].full.betweenLines) ++n;
    EXPECT_GE(n - boundary, 1U) << "a row at line 1's top counts to line 0, between the lines";
    EXPECT_LE(n - boundary, 2U) << "within a pixel only";
    // This has to be fatal, since rows[n] is read next and again at the end of the test.
    ASSERT_LT(n, rows.size());
    EXPECT_EQ(rows[n].full.position.Line, 1);
    EXPECT_FALSE(rows[n].full.betweenLines);
    for (const Row& row : rows) {
        EXPECT_EQ(row.plain.position.Line, row.full.position.Line) << row.y;
        EXPECT_FALSE(row.plain.betweenLines) << "only the full probe tells " << row.y;
    }
    // The cursor handed in keeps its current line.
    CParaCursor cursor(EditRoot().GetLayoutState());
    // The cursor is put on a known paragraph before the probe, so that any move the probe left
    // behind would show afterwards.
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(2), 2);
    PointTextPos at;
    ASSERT_EQ(Sheet().TextPosAtPoint(cursor, {x, rows[n].y}, at, true), 1);
    EXPECT_EQ(cursor.GetCurrentPara(), 2);
}

TEST_F(SheetPointerTest, FieldsUnderThePointerShowTheirCursorsAndALinksText) {
    constexpr uint32_t kLinkFieldFlags = 0x10325;
    // Draft and mode have defaults and come last, so most rows leave them out; a row that names a
    // mode has to spell out draft before it. A status flag of 0 means that none is set, and a null
    // tip means that no tip may be up.
    struct Case {
        const char* name;
        uint16_t kind;
        uint32_t flags;
        const char16_t* target;
        const char16_t* anchor;
        bool ctrl;
        int32_t statusFlag;
        uint32_t cursor;  // 0: not the hand
        const char16_t* tip;
        bool draft = false;
        int32_t mode = 1;
    };
    // Ctrl makes no difference to a link in the text: hand and tip both stay, unlike for a
    // hyperlink frame. Mode 6 tells the two kinds apart, as the link still answers there and the
    // command field does not show the hand.
    const Case cases[] = {
        {"command field", 34, 0, nullptr, nullptr, false, 0, 288, nullptr},
        {"command field, draft view", 34, 0, nullptr, nullptr, false, 0, 288, nullptr, true},
        {"link, draft view", 72, kLinkFieldFlags, u"next.qkd", u"part", false, 0, 288, u"next.qkd#part", true},
        {"link with anchor", 72, kLinkFieldFlags, u"next.qkd", u"part", false, 0, 288, u"next.qkd#part"},
        {"link without anchor", 72, kLinkFieldFlags, u"next.qkd", u"", false, 0, 288, u"next.qkd"},
        {"link, Ctrl held", 72, kLinkFieldFlags, u"next.qkd", u"part", true, 0, 288, u"next.qkd#part"},
        {"link, links blocked", 72, kLinkFieldFlags, u"next.qkd", u"part", false, 30, 0, nullptr},
        {"command field, tests off", 34, 0, nullptr, nullptr, false, 129, 0, nullptr},
        {"input field", 49, 0, nullptr, nullptr, false, 0, 0, nullptr},
        {"link, frame mode", 72, kLinkFieldFlags, u"next.qkd", u"part", false, 0, 288, u"next.qkd#part", false, 6},
        {"command field, frame mode", 34, 0, nullptr, nullptr, false, 0, 0, nullptr, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is set anew for each case, and the store is looked up only after that. The
        // field goes in at index 1, behind the A, which is why the pointer is later placed over
        // index 1 for the field and index 0 for the text beside it.
        SetBodyText(u"AB");
        CTextStore* body = GetDocumentModel(Control())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        ASSERT_NE(body, nullptr);
        CTextFieldAccess fields(body, nullptr);
        ASSERT_GT(fields.InsertField(1, c.kind, c.flags, 0, nullptr, 0, 0, CTextFieldAccess::kVisibleParam, 3, u"xyz",
                                     nullptr, nullptr),
                  0);
        if (c.target != nullptr) {
            ASSERT_GT(fields.InsertParam(1, 1, 0, static_cast<int32_t>(std::u16string(c.target).size()), c.target,
                                         nullptr, nullptr),
                      0);
            // The anchor may be empty, so 0 is accepted here, while the target has to give a
            // positive result. The two go in as parameters 1 and 2 of the same field.
            ASSERT_GE(fields.InsertParam(1, 2, 0, static_cast<int32_t>(std::u16string(c.anchor).size()), c.anchor,
                                         nullptr, nullptr),
                      0);
        }
        // Layout, screen type and message pump come before any point is looked up, since the
        // points are found by probing the laid-out text. The screen type is set in every case, so
        // a draft case does not carry over into the next.
        Relayout();
        SetScreenType(Manager(), c.draft ? kScreenDraft : kScreenImage);
        PumpMessages();
        const std::optional<plat::gfx::Point> on = PointOverChar(1);
        ASSERT_TRUE(on) << "the field's item";
        if (c.statusFlag != 0) Control().SetStatusFlag(c.statusFlag);
        win::SetKeyState(win::VK_CONTROL, c.ctrl ? static_cast<int16_t>(0x8000) : int16_t{0});
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1);
        // Starting from the arrow keeps a hand left by the case before from being taken for this
        // one's.
        static_cast<void>(win::SetCursor(win::LoadCursor(win::IDC_ARROW)));
        const uint32_t shown = CursorAfterMove(*on);
        win::SetKeyState(win::VK_CONTROL, 0);
        if (c.statusFlag != 0) Control().ClearStatusFlag(c.statusFlag);
        // The controller keeps a document button's or a link's answer for the next click.
        const bool keeps = (c.kind == CEditMouse::kButtonField || c.kind == CEditMouse::kLinkField) && c.statusFlag == 0;
        // The expectation goes by the field's kind and the status flag alone: neither the view,
        // nor Ctrl, nor the function mode changes what is kept.
        EXPECT_EQ(EditRoot().GetMouse().GetPendingCommand() != nullptr, keeps);
        if (c.cursor != 0) {
            EXPECT_EQ(shown, c.cursor);
        } else {
            EXPECT_NE(shown, 288U);
        }
        if (c.tip != nullptr) {
            ASSERT_NE(Sheet().GetLinkTip(), nullptr);
            EXPECT_EQ(Sheet().GetLinkTip()->GetText(), c.tip);
        } else {
            EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
        }
        // Beside the field the tip goes; in the editing modes the text's I-beam shows.
        const uint32_t beside = CursorAfterMove(*PointOverChar(0));
        // The I-beam is expected in mode 1 only; the rows in mode 6 check just the tip and the
        // pending command.
        if (c.mode == 1) EXPECT_EQ(beside, win::IDC_IBEAM);
        EXPECT_EQ(Sheet().GetLinkTip(), nullptr);
        EXPECT_EQ(EditRoot().GetMouse().GetPendingCommand(), nullptr) << "beside the field nothing is kept";
        ASSERT_EQ(Control().SetFunctionMode(1), 1);
    }
}

TEST_F(SheetPointerTest, AFieldFoundWithTheLeftButtonHeldCountsOnlyUnderThisSheetsCapture) {
    SetBodyText(u"AB");
    CTextStore* body = GetDocumentModel(Control())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    ASSERT_NE(body, nullptr);
    CTextFieldAccess fields(body, nullptr);
    ASSERT_GT(fields.InsertField(1, CEditMouse::kButtonField, 0, 0, nullptr, 0, 0, CTextFieldAccess::kVisibleParam, 3,
                                 u"xyz", nullptr, nullptr),
              0);
    Relayout();
    PumpMessages();
    const std::optional<plat::gfx::Point> on = PointOverChar(1);
    ASSERT_TRUE(on);
    const CEditMouse& mouse = EditRoot().GetMouse();
    // UpdateCursor is called directly with the button flag, so the two calls differ in nothing but
    // the capture taken between them.
    Sheet().UpdateCursor(win::MK_LBUTTON, *on);
    EXPECT_EQ(mouse.GetPendingCommand(), nullptr) << "no capture";
    static_cast<void>(win::SetCapture(Sheet().GetHandle()));
    Sheet().UpdateCursor(win::MK_LBUTTON, *on);
    EXPECT_NE(mouse.GetPendingCommand(), nullptr);
    ASSERT_TRUE(mouse.GetArmedField());
    // The armed field is given by its position, here index 1, where it was inserted.
    EXPECT_EQ(mouse.GetArmedField()->CharIndex, 1);
    static_cast<void>(win::ReleaseCapture());
}

TEST_F(SheetPointerTest, TheArrowShowsOverTheOneSelectedBlockOnly) {
    auto* block = dynamic_cast<CRangeHighlightMark*>(
        Marks().Adopt(std::make_unique<CRangeHighlightMark>(&Manager(), kPaneImageSheet)));
    ASSERT_NE(block, nullptr);
    // This test keeps the fixture's own text, which has to reach index 8. Index 2 lies in the
    // first range added below, and index 8 lies past both ranges.
    const std::optional<plat::gfx::Point> on = PointOverChar(2);
    const std::optional<plat::gfx::Point> off = PointOverChar(8);
    ASSERT_TRUE(on && off);
    DrawHint page;
    plat::gfx::Point at;
    ASSERT_EQ(Sheet().PageAtPoint(on->x, on->y, page), 1);
    ASSERT_EQ(Sheet().DeviceToPagePoint(&page, on->x, on->y, at), 1);
    const int owner = 0;
    // The mark is placed by hand, 50 units to each side of the point, because adding a range does
    // not by itself give this mark its rectangle. The pixel is turned into page units first.
    static_cast<void>(block->SetRects(&owner, {{0, CALayoutRect{at.x - 50, at.y - 50, at.x + 50, at.y + 50}}}));
    CEditRange& ranges = EditRoot().GetRanges();
    struct Case {
        const char* name;
        int32_t ranges;
        int32_t keyAssign;
        int32_t mode;
        int32_t rangeMode;
        bool arrow;
    };
    // Each row after the first differs from it in one field, so a changed result points to that
    // one condition. Mode 14 keeps the arrow and mode 9 does not.
    const Case cases[] = {
        {"one range", 1, 1, 1, 0, true},
        {"two ranges", 2, 1, 1, 0, false},
        {"no range", 0, 1, 1, 0, false},
        {"KeyAssign 2", 1, 2, 1, 0, false},
        {"range mode on", 1, 1, 1, 1, false},
        {"mode 14", 1, 1, 14, 0, true},
        {"mode 9", 1, 1, 9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ranges.ReleaseAll();
        // The spans are 1 to 3 and 5 to 7. The space between them keeps them two separate ranges,
        // which the count then confirms.
        for (int32_t i = 0; i < c.ranges; ++i) ASSERT_EQ(ranges.AddSpan(CTextPos::kBodyText, 1 + 4 * i, 3 + 4 * i, 0), 1);
        ASSERT_EQ(ranges.GetCount(), c.ranges);
        Control().SetKeyAssign(c.keyAssign);
        ASSERT_EQ(Control().SetFunctionMode(c.mode), 1);
        EditRoot().GetCaret().SetRangeMode(c.rangeMode);
        EXPECT_EQ(Sheet().IsOverSelectedBlock(*on), c.arrow);
        EXPECT_FALSE(Sheet().IsOverSelectedBlock(*off)) << "off the block's mark";
        if (c.mode == 1) {
            // Where no arrow is due, only its absence is checked over the block; beside the block
            // the I-beam is required in each of these cases.
            EXPECT_EQ(CursorAfterMove(*on) == win::IDC_ARROW, c.arrow);
            EXPECT_EQ(CursorAfterMove(*off), win::IDC_IBEAM) << "the text's I-beam beside a selection";
        }
    }
    EditRoot().GetCaret().SetRangeMode(0);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
}

}  // namespace
}  // namespace vlk
