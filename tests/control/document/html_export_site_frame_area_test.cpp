// The HTML export's reading of the page layout over a real document: floating frames beside a
// laid-out line go before the text at their left edge, frames of one place keep the order of
// their left edges, and the laid-out footnote text ends where the footnote text does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "control/document/document_model.h"
#include "control/fileio/format_transfer.h"
#include "control/html/html_options.h"
#include "control/html/html_writer.h"
#include "platform/modules/html/html_model_library.h"
#include "platform/modules/html/html_parser_library.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"
#include "platform/text/code_page_932.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/textstore/persistence/byte_stream.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"
#include "control/document/html_export_site_provider.h"
#include "control/document/html_import_site_provider.h"
#include "control/frames/doc_frame_table.h"
#include "control/html/html_control_driver.h"
#include "control/html/html_export_site.h"
#include "control/html/html_frame_placement.h"
#include "control/html/html_import_site.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/objects/html_controls.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/util/utf16_string.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/footnote_document.h"
#include "tests/support/vertical_writing.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::html_export_site_frame_area_test {
namespace {

constexpr uint16_t kAnchorKind = 48;
constexpr uint32_t kFloatingAnchorFlags = 0x120507;
// The units one anchor field takes up in the body, as InsertField returns them. Text after one
// anchor at position 0 therefore starts at 27, and after two at 54; the tests derive their
// positions from this.
constexpr int32_t kAnchorUnits = 27;
constexpr int16_t kPageFrame = 2;
constexpr int16_t kFromTheLeft = 0;
constexpr int16_t kWrapBothSides = 1;
constexpr int16_t kWrapThrough = 4;

// Holds a document with both HTML sites on the same model: the import site makes the frames and
// the export site reads them back. Tests insert text, anchor frames, move them through the frame
// table and call CompleteLayout before they read any area.
class HtmlExportSiteFrameAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterHtmlControls(plat::TheClassRegistry()), plat::S_OK);
        // The helpers use body without checking it, so the lookup has to succeed before a test
        // runs.
        ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kBodyStoreId, body));
    }

    // A control frame standing on the page, text running through it, x and y from the body's
    // left and top; its index.
    int32_t NewFloatingFrame(int32_t x, int32_t y) {
        // The size is fixed at 300 by 300. The frame is not tied to any text yet, which is why it
        // shows no area until AddFloatingFrame gives it an anchor.
        HtmlControlFrameRequest request;
        request.progId = plat::objects::kMovieControlProgId;
        request.size = {300, 300};
        request.floating = true;
        const int32_t frame = importSite.CreateControlFrame(request);
        EXPECT_GE(frame, 0);
        CDocFrameTable& frames = *model.GetFrameTable();
        // These settings make x and y count from the body's edges, so that a test can use a line
        // coordinate directly as an offset. Wrapping through keeps the text where it was when the
        // frame moves over it.
        frames.SetType(frame, kPageFrame);
        frames.SetHAlign(frame, kFromTheLeft);
        frames.SetTextAlign(frame, kWrapThrough);
        frames.SetOffset(frame, FramePoint{x, y});
        return frame;
    }

    // The same frame anchored at the position of the body.
    int32_t AddFloatingFrame(int32_t position, int32_t x, int32_t y) {
        const int32_t frame = NewFloatingFrame(x, y);
        const auto id = static_cast<uint32_t>(frame);
        // The anchor's data is the frame index split into two 16-bit units, low half first: index
        // 1 becomes {1, 0}. This is what links the position in the text to the entry in the frame
        // table.
        const char16_t data[2] = {plat::LowHalf(id), plat::HighHalf(id)};
        constexpr char16_t kText = 2;
        CTextFieldAccess fields(body, nullptr);
        // The returned length is checked against kAnchorUnits, because every text position in
        // these tests would be off if the field had another size.
        EXPECT_EQ(fields.InsertField(position, kAnchorKind, kFloatingAnchorFlags, 0xFFFF, data, 2, 0,
                                     CTextFieldAccess::kVisibleParam, 1, &kText, nullptr, nullptr),
                  kAnchorUnits);
        return frame;
    }

    // The left edge of the item at the text position in the body's first line.
    int32_t ItemLeft(int32_t position) {
        // The value is read from the table of the main area, so it reflects the last completed
        // layout. Call CompleteLayout after a change, or the edge is an outdated one.
        CALineTable& table = model.GetLayoutManager()->GetMainArea()->Table();
        EXPECT_EQ(table.LoadLine(0, 1, 0), 1);
        for (int32_t i = 0; table.ItemArray != nullptr && i < table.ItemArray->ItemCount; ++i) {
            const CALineItem* item = table.ItemArray->GetItem(i);
            // Only an item that starts exactly at the position matches; a position inside a longer
            // item ends in the failure below.
            if (item->Pos == position) return item->X;
        }
        ADD_FAILURE() << "no item at " << position;
        return 0;
    }

    // Reads the frame and its area and hands both to PlaceFrame, which gives the text position to
    // write the frame at and an order for frames that share it. Both values are local, so an area
    // the test holds is not touched.
    HtmlFramePlace Place(int32_t frame) {
        HtmlObjectFrame object;
        HtmlFrameArea area;
        EXPECT_TRUE(site.ReadObjectFrame(frame, object));
        EXPECT_TRUE(site.ReadFrameArea(frame, area));
        return PlaceFrame(object, &area, 0);
    }

    // Members are built in this order and destroyed in reverse: the model reference needs the
    // document, and both sites need the model.
    document_test::FiledDocument document;
    CDocumentModel& model = *GetDocumentModel(*document.GetControl());
    CTextStore* body = nullptr;
    CHtmlImportSiteProvider importSite{model, nullptr};
    CHtmlExportSiteProvider site{model, nullptr};
};

TEST_F(HtmlExportSiteFrameAreaTest, AFloatingFrameGoesBeforeTheTextAtItsLeftEdge) {
    // The text goes in first and the anchor is then put at position 0, which pushes the text to
    // 27.
    document.InsertIntoBody(u"あいうえおかきくけこ\n二行目です");
    // The characters' edges, read with the frame away at the paragraph's start.
    const int32_t probe = AddFloatingFrame(0, 0, 0);
    ASSERT_TRUE(site.CompleteLayout());
    const int32_t text = kAnchorUnits;
    std::vector<int32_t> edges;
    for (int32_t i = 0; i <= 6; ++i) edges.push_back(ItemLeft(text + i));
    // The edges must differ, or a frame one unit past character 4 could not be told from one at
    // character 5.
    ASSERT_LT(edges[4], edges[5]);

    struct Case {
        int16_t wrap;
        int32_t left;    // the frame's left edge in the line
        int32_t before;  // the character it goes before
    };
    // Text that flows around the frame moves the character the frame covers beside it.
    for (const Case& c : {Case{kWrapThrough, edges[4], 4}, Case{kWrapThrough, edges[4] - 1, 4},
                          Case{kWrapThrough, edges[4] + 1, 5}, Case{kWrapThrough, edges[0], 0},
                          Case{kWrapBothSides, edges[4] + 1, 4}}) {
        // The expected rule is that the frame goes before the first character whose left edge is
        // at or beyond its own. At edges[4] that is character 4, position 31; one unit further it
        // is character 5, position 32. With wrapping on both sides the layout has moved character
        // 4 past the frame, so the answer is 4 again.
        model.GetFrameTable()->SetTextAlign(probe, c.wrap);
        model.GetFrameTable()->SetOffset(probe, FramePoint{c.left, 0});
        ASSERT_TRUE(site.CompleteLayout());
        HtmlFrameArea area;
        ASSERT_TRUE(site.ReadFrameArea(probe, area));
        ASSERT_FALSE(area.Lines.empty());
        // The frame's edge is given in the same coordinate as the items' edges; the comparison in
        // PlaceFrame depends on that.
        EXPECT_EQ(area.Frame.Left, c.left);
        EXPECT_FALSE(area.AnchorLineRuled);
        // The first line starts at the anchor, not at the text 27 units later.
        EXPECT_EQ(area.Lines.front().Start, 0);
        const HtmlFramePlace place = Place(probe);
        EXPECT_EQ(place.Position, text + c.before) << "left edge " << c.left;
        // The order is the left edge itself, so frames at one position sort from left to right.
        EXPECT_EQ(place.Order, c.left);
    }
}

TEST_F(HtmlExportSiteFrameAreaTest, InVerticalWritingTheFrameGoesBeforeTheTextAtItsTopEdge) {
    // The direction is set before any text or layout exists.
    ASSERT_TRUE(test_support::SetVerticalWriting(*document.GetControl()));
    document.InsertIntoBody(u"あいうえおかきくけこ\n二行目です");
    const int32_t probe = AddFloatingFrame(0, 0, 0);
    ASSERT_TRUE(site.CompleteLayout());
    const int32_t text = kAnchorUnits;
    // Along a vertical line the item's X runs down the column, so ItemLeft returns a top edge
    // here.
    const int32_t top = ItemLeft(text + 4);
    const int32_t start = ItemLeft(text);
    ASSERT_LT(start, top);
    struct Case {
        int32_t top;     // the frame's top edge down the first column
        int32_t before;  // the character it goes before
    };
    for (const Case& c : {Case{top, 4}, Case{start, 0}}) {
        // Offsets run from the right edge leftwards and downwards: the first column.
        model.GetFrameTable()->SetOffset(probe, FramePoint{0, c.top});
        ASSERT_TRUE(site.CompleteLayout());
        HtmlFrameArea area;
        ASSERT_TRUE(site.ReadFrameArea(probe, area));
        // Left holds the frame's top edge in vertical writing. Area and items turn together, so
        // the same placing rule serves both directions.
        EXPECT_EQ(area.Frame.Left, c.top);
        const HtmlFramePlace place = Place(probe);
        EXPECT_EQ(place.Position, text + c.before) << "top edge " << c.top;
        EXPECT_EQ(place.Order, c.top);
    }
}

TEST_F(HtmlExportSiteFrameAreaTest, AFrameBelowTheFirstLineGoesIntoTheLineItCovers) {
    document.InsertIntoBody(u"一行目\n二行目です");
    const int32_t frame = AddFloatingFrame(0, 0, 0);
    ASSERT_TRUE(site.CompleteLayout());
    HtmlFrameArea area;
    ASSERT_TRUE(site.ReadFrameArea(frame, area));
    // Both lines are indexed below, so their presence is asserted first.
    ASSERT_GE(area.Lines.size(), 2u);
    // The first line ends before its line feed, the second starts after it.
    const int32_t feed = kAnchorUnits + 3;
    EXPECT_EQ(area.Lines[0].End, feed);
    EXPECT_EQ(area.Lines[1].Start, feed + 1);
    const HtmlLaidLine& second = area.Lines[1];
    // Aims at the middle of the second line, measured from the first line's top. If the second
    // line lay 500 lower and were 400 high, the offset would be 700.
    const int32_t below = second.Top + second.Height / 2 - area.Lines[0].Top;
    model.GetFrameTable()->SetOffset(frame, FramePoint{0, below});
    ASSERT_TRUE(site.CompleteLayout());
    // With x at 0 the frame is left of all text in that line, so it goes to the line's start at 31
    // although its anchor is in the line above.
    EXPECT_EQ(Place(frame).Position, feed + 1);
}

TEST_F(HtmlExportSiteFrameAreaTest, TwoFramesAtOneAnchorKeepTheOrderOfTheirLeftEdges) {
    document.InsertIntoBody(u"あいうえおかきくけこ");
    // Both lie left of every character but the first: both go before the second one.
    const int32_t right = AddFloatingFrame(0, 0, 0);
    // This frame is made second yet will stand further left, so the order in which frames were
    // made would give the opposite result.
    const int32_t left = AddFloatingFrame(0, 0, 0);
    ASSERT_TRUE(site.CompleteLayout());
    const int32_t text = 2 * kAnchorUnits;
    const int32_t first = ItemLeft(text);
    const int32_t second = ItemLeft(text + 1);
    // Leaves room for the offsets 1 and 2 past the first edge while both stay short of the second
    // character.
    ASSERT_GT(second - first, 2);
    model.GetFrameTable()->SetOffset(right, FramePoint{first + 2, 0});
    model.GetFrameTable()->SetOffset(left, FramePoint{first + 1, 0});
    ASSERT_TRUE(site.CompleteLayout());
    const HtmlFramePlace a = Place(right);
    const HtmlFramePlace b = Place(left);
    EXPECT_EQ(a.Position, text + 1);
    EXPECT_EQ(b.Position, text + 1);
    EXPECT_LT(b.Order, a.Order);
}

TEST_F(HtmlExportSiteFrameAreaTest, OverARuledLineTheCellUnderTheFrameDecides) {
    document.InsertIntoBody(u"上\n下\n");
    const int32_t frame = AddFloatingFrame(0, 0, 0);
    std::vector<int32_t> starts;
    // One anchor and the two units of the first paragraph come before the row, so it starts at 29.
    const int32_t row = kAnchorUnits + 2;
    ASSERT_GT(testing::InsertRuledRow(*body, row, {{0, 8, u"ab"}, {8, 16, u"cd"}}, true, &starts), 0);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_TRUE(site.CompleteLayout());
    HtmlFrameArea area;
    ASSERT_TRUE(site.ReadFrameArea(frame, area));
    // The anchor is in the plain first line. The flag speaks of that line and not of the ruled one
    // the frame will cover.
    EXPECT_FALSE(area.AnchorLineRuled);
    // The iterator points into area.Lines and is used in the loop below, so area must not be read
    // again there; Place fills an area of its own.
    const auto ruled = std::find_if(area.Lines.begin(), area.Lines.end(), [](const HtmlLaidLine& line) { return line.Ruled; });
    ASSERT_NE(ruled, area.Lines.end());
    ASSERT_EQ(ruled->Segments.size(), 2u);
    // The first cell starts with the row: its opening items are passed over by the builder.
    const std::vector<int32_t> cellStarts{row, starts[1]};
    EXPECT_EQ(ruled->Segments[0].Position, cellStarts[0]);
    EXPECT_EQ(ruled->Segments[1].Position, cellStarts[1]);
    ASSERT_LT(ruled->Segments[0].Right, ruled->Segments[1].Right);

    struct Case {
        int32_t left;
        int32_t cell;
    };
    const HtmlCellSegment& second = ruled->Segments[1];
    // The frame's left edge picks the cell: 10 units inside the second gives cell 1, while 100
    // units before its edge still gives cell 0, even though part of the frame may reach over the
    // border.
    for (const Case& c : {Case{second.Left + 10, 1}, Case{ruled->Segments[0].Left, 0}, Case{second.Left - 100, 0}}) {
        // Ten units below the row's top, so that the ruled line is the one under the frame.
        model.GetFrameTable()->SetOffset(frame, FramePoint{c.left, ruled->Top + 10});
        ASSERT_TRUE(site.CompleteLayout());
        EXPECT_EQ(Place(frame).Position, cellStarts[static_cast<size_t>(c.cell)]) << "left edge " << c.left;
    }
}

// The page of a document saved as HTML.
class HtmlSaveFramesTest : public HtmlExportSiteFrameAreaTest {
protected:
    void SetUp() override {
        HtmlExportSiteFrameAreaTest::SetUp();
        ASSERT_TRUE(plat::EnsureHtmlModelLibraryRegistered(plat::TheModuleTable()));
        // The rule file's path goes into the fixture's own registry object, which ScopedRegistry
        // is given for the length of the test.
        ASSERT_EQ(registry.SetValue(plat::RegistryRoot::LocalMachine, kHtmlOptionsKey, kHtmlRuleValue,
                                    plat::RegistryValue::String(std::u16string(plat::html::InstalledParserRuleFile()))),
                  plat::RegStatus::Success);
    }
    // The page is written to memory; the path under the temporary folder only tells the writer
    // where the page belongs. Failing to open, write or decode gives an empty string, which the
    // searches in the test then report as not found.
    std::u16string Save() {
        std::unique_ptr<IHtmlExport> writer = model.GetFormatTransfer()->NewHtmlWriter(nullptr);
        const std::u16string path = plat::Utf8ToUtf16((folder.Path() / "page.html").string());
        test::ByteStream page;
        if (!writer || !writer->Open(u"file://" + path) || writer->Write(&page) != html_write::kWritten) return {};
        const std::string_view bytes(reinterpret_cast<const char*>(page.bytes.data()), page.bytes.size());
        return plat::Cp932ToUtf16(bytes).value_or(u"");
    }

    document_test::FixedDocumentEnvironment environment;
    plat::Registry registry;
    // Declared after registry, so it is destroyed before the object it refers to.
    test_support::ScopedRegistry installed{registry};
    test_support::TempFolder folder{"kelto-html-save-frames"};
};

TEST_F(HtmlSaveFramesTest, TwoFramesBesideOneCharacterComeOutInTheOrderOfTheirLeftEdges) {
    document.InsertIntoBody(u"あいうえおかきくけこ");
    const int32_t right = AddFloatingFrame(0, 0, 0);
    const int32_t left = AddFloatingFrame(0, 0, 0);
    // Each control gets a file name of its own, the only thing that tells the two frames apart in
    // the saved page.
    CHtmlControlDriver(importSite.FrameControlDispatch(right)).SetTextByName(u"FileName", u"C:\\media\\right.avi");
    CHtmlControlDriver(importSite.FrameControlDispatch(left)).SetTextByName(u"FileName", u"C:\\media\\left.avi");
    ASSERT_TRUE(site.CompleteLayout());
    const int32_t text = 2 * kAnchorUnits;
    // The edge of the third character. Offsets 1 and 2 beyond it put both frames inside that
    // character, and so before the fourth.
    const int32_t first = ItemLeft(text + 2);
    model.GetFrameTable()->SetOffset(right, FramePoint{first + 2, 0});
    // The frames moved since the last layout: the save lays the document out again.
    model.GetFrameTable()->SetOffset(left, FramePoint{first + 1, 0});
    const std::u16string page = Save();
    const size_t a = page.find(u"left.avi");
    const size_t b = page.find(u"right.avi");
    // Not asserted on its own: if a frame split these three characters, find would return npos,
    // the largest value, and the comparison with a would fail.
    const size_t before = page.find(u"あいう");
    const size_t after = page.find(u"えお");
    ASSERT_NE(a, std::u16string::npos) << plat::Utf16ToUtf8(page);
    ASSERT_NE(b, std::u16string::npos);
    EXPECT_LT(a, b) << plat::Utf16ToUtf8(page);
    // Both stand beside the character their left edges lie in: after the third.
    EXPECT_LT(before, a);
    EXPECT_LT(b, after);
}

TEST_F(HtmlExportSiteFrameAreaTest, NoAreaForAFrameTheLayoutDoesNotShow) {
    document.InsertIntoBody(u"本文");
    HtmlFrameArea area;
    // Neither index names a frame, since none has been made yet; both a negative and a too large
    // index must be refused.
    EXPECT_FALSE(site.ReadFrameArea(-1, area));
    EXPECT_FALSE(site.ReadFrameArea(7, area));
    // A frame without an anchor in the text has no box.
    const int32_t loose = NewFloatingFrame(0, 0);
    ASSERT_GE(loose, 0);
    // The layout is complete, so the refusal that follows is due to the lacking anchor and not to
    // a layout still to be done.
    ASSERT_TRUE(site.CompleteLayout());
    EXPECT_FALSE(site.ReadFrameArea(loose, area));
}

TEST_F(HtmlExportSiteFrameAreaTest, TheLaidOutFootnoteTextEndsWithTheFootnotes) {
    // Without footnotes and before any layout the end is 0.
    EXPECT_EQ(site.LaidOutFootnoteEnd(), 0);
    ASSERT_TRUE(test_support::SetFootnotesAtPageFoot(*document.GetControl(), 1, 400));
    ASSERT_TRUE(test_support::AddBodyWithFootnotes(*document.GetControl(), {{u"一\n", u"脚注一。"}, {u"二\n", u"脚注二。"}}));
    ASSERT_TRUE(site.CompleteLayout());
    CTextStore* notes = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(CDocTextStores::kFootnoteStoreId, notes));
    const int32_t end = site.LaidOutFootnoteEnd();
    EXPECT_GT(end, 0);
    // The end may equal the store's count or lie one unit before it: with a count of 10, both 9
    // and 10 pass. Anything smaller would mean that footnote text was left out of the layout.
    EXPECT_LE(end, notes->GetCount());
    EXPECT_GE(end, notes->GetCount() - 1);
}

}  // namespace
}  // namespace vlk::html_export_site_frame_area_test
