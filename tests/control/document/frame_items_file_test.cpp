// A document with two chained layout boxes and a merge field, anchored in its first paragraph,
// saved in a file and loaded again: the frame collections see them by kind and name. With KELTO_FRAME_ITEMS_FIXTURE
// set, the file goes to that path for the end-to-end test that reaches them through automation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_decoration_value.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/document/filed_document.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/support/temp_folder.h"

namespace vlk::frame_items_file_test {
namespace {

using document_test::FiledDocument;

// Type given to the frames through SetType, which ties a frame to a paragraph.
constexpr int16_t kParagraphAnchored = 1;
// Field kind that marks a frame's anchor when it is inserted in the body text.
constexpr uint16_t kFrameAnchorKind = 48;
// Where the anchors go in the body text.
constexpr int32_t kAnchorPosition = 2;

// A paragraph-anchored frame at the offsets with its anchor in the body text.
int32_t AddAnchoredFrame(CDocumentModel& model, std::unique_ptr<CDocFrame> frame, int32_t x, int32_t y,
                         const char16_t* name) {
    // The frame needs both halves: an entry in the frame table and an anchor field in the body
    // that names the entry's index. The body must already hold at least two characters, since the
    // anchor goes in at position 2; the tests insert six first.
    CDocFrameTable& table = *model.GetFrameTable();
    frame->SetOffset(x, y);
    frame->SetSize(6000, 4000);
    // Ownership passes to the table here. The type, the name and the anchor all go by the returned
    // index, so they have to wait for it.
    const int32_t index = table.RegisterFrame(std::move(frame));
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns an int32_t.
    EXPECT_GE(index, 0);
    table.SetType(index, kParagraphAnchored);
    EXPECT_EQ(table.SetName(index, name), 1);
    CTextStore* body = nullptr;
    EXPECT_TRUE(model.GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body));
    CTextFieldAccess fields(body, &model);
    // The anchor's parameter is the frame's index stored as one character, followed by a zero. For
    // index 3 it is the pair 3, 0, and the count of 2 in the call below covers both.
    const char16_t number[] = {static_cast<char16_t>(index), 0};
    EXPECT_GT(fields.InsertField(kAnchorPosition, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0,
                                 2, number, nullptr, nullptr),
              0);
    return index;
}

TEST(FrameItemsFileTest, FramesOfEachKindComeBackInTheirCollections) {
    // Declared before the documents, so the fonts and the registry are still in place when the
    // documents are destroyed.
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-frame-items"};
    const char* fixture = std::getenv("KELTO_FRAME_ITEMS_FIXTURE");
    // A path from the environment lies outside the temporary folder's control, so that file stays
    // after the test for the other one to use.
    const std::string path = fixture != nullptr ? std::string(fixture) : (folder.Path() / "frames.qkd").string();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());

    FiledDocument writer;
    writer.InsertIntoBody(u"枠のある文書");
    CDocumentModel& model = *GetDocumentModel(*writer.GetControl());
    CDocFrameTable& table = *model.GetFrameTable();
    auto head = std::make_unique<CLayoutBoxDocFrame>();
    // The reference is taken before the pointer is moved away. Moving hands over ownership but
    // leaves the frame where it is, so it stays valid while the table holds the frame.
    CLayoutBoxDocFrame& box = *head;
    const int32_t first = AddAnchoredFrame(model, std::move(head), 2000, 3000, u"枠一");
    // Only the head of the chain is given a text store. The second box is linked to it below and
    // gets none of its own.
    ASSERT_EQ(box.CreateTextStore(), 1);
    CTextStore* store = nullptr;
    ASSERT_TRUE(model.GetTextStores()->FindStore(static_cast<uint16_t>(box.GetTextStoreId()), store));
    const std::u16string text = u"箱の文章";
    ASSERT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    const int32_t second = AddAnchoredFrame(model, std::make_unique<CLayoutBoxDocFrame>(), 2000, 8000, u"枠二");
    ASSERT_EQ(table.LinkFrames(first, second), 1);
    AddAnchoredFrame(model, std::make_unique<CMergeFieldDocFrame>(), 9000, 1000, u"差込");
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    // A second document does the loading, so whatever the checks find has come through the file.
    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    CFrameController* controller = GetDocumentModel(*reader.GetControl())->GetFrameController();
    ASSERT_NE(controller, nullptr);
    CFrameCollection* boxes = controller->GetLayoutBoxes();
    CFrameCollection* merges = controller->GetMergeFields();
    ASSERT_TRUE(boxes != nullptr && merges != nullptr);
    // The three frames share one table, but each collection sees its own kind only: two boxes and
    // one merge field.
    EXPECT_EQ(boxes->GetFrameCount(), 2);
    EXPECT_EQ(merges->GetFrameCount(), 1);
    // Positions count from 0 within the collection, so the second box is at 1 and the lone merge
    // field at 0.
    EXPECT_EQ(boxes->FindNamedFrame(u"枠二"), boxes->FindNthFrame(1));
    EXPECT_EQ(merges->FindNamedFrame(u"差込"), merges->FindNthFrame(0));
    // The first box already leads to the second, so a link back from the second would close a
    // circle.
    EXPECT_FALSE(controller->IsLinkTargetAllowed(boxes->FindNthFrame(1), boxes->FindNthFrame(0)));
}

// A chain read in a circle gives its boxes no text store; cut, it has a head without one. The
// document still saves, and that head comes back with an empty text.
TEST(FrameItemsFileTest, AHeadWithoutATextStoreSavesAsEmptyText) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-frame-circle"};
    const std::string circle = (folder.Path() / "circle.qkd").string();
    const std::string cut = (folder.Path() / "cut.qkd").string();

    FiledDocument writer;
    writer.InsertIntoBody(u"枠のある文書");
    CDocumentModel& model = *GetDocumentModel(*writer.GetControl());
    const int32_t first = AddAnchoredFrame(model, std::make_unique<CLayoutBoxDocFrame>(), 2000, 3000, u"環一");
    const int32_t second = AddAnchoredFrame(model, std::make_unique<CLayoutBoxDocFrame>(), 2000, 8000, u"環二");
    CDocFrameTable& written = *model.GetFrameTable();
    ASSERT_EQ(written.LinkFrames(first, second), 1);
    // The table itself accepts the link that closes the circle, although the controller would not
    // offer it as a target. That is what lets the test write such a file.
    ASSERT_EQ(written.LinkFrames(second, first), 1);
    ASSERT_EQ(writer.SaveAsVersion8(circle), file_result::kOk);

    FiledDocument cutter;
    ASSERT_EQ(cutter.LoadSaved(circle), file_result::kOk);
    CFrameController* controller = GetDocumentModel(*cutter.GetControl())->GetFrameController();
    ASSERT_NE(controller, nullptr);
    // The box is looked up by name because it now belongs to another document, and the writer's
    // indices need not hold there.
    const int32_t head = controller->GetLayoutBoxes()->FindNamedFrame(u"環二");
    CDocFrameTable& table = controller->GetFrameTable();
    // Cutting at this box removes the link that leads into it. It then has no predecessor, which
    // makes it the head, and still no store, which is the state the second save has to cope with.
    ASSERT_EQ(table.SplitLink(head), 1);
    ASSERT_EQ(table.GetPrevLink(head), -1);
    ASSERT_EQ(table.GetFrameTextStoreId(head), -1) << "the cut circle's head has no store";
    ASSERT_EQ(cutter.SaveAsVersion8(cut), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(cut), file_result::kOk);
    CDocumentModel& loaded = *GetDocumentModel(*reader.GetControl());
    const int32_t loadedHead = loaded.GetFrameController()->GetLayoutBoxes()->FindNamedFrame(u"環二");
    const int32_t id = loaded.GetFrameTable()->GetFrameTextStoreId(loadedHead);
    CTextStore* store = nullptr;
    // The id is tested first because a negative one, cast to uint16_t, would turn into a large
    // number and look like a store id.
    ASSERT_TRUE(id >= 0 && loaded.GetTextStores()->FindStore(static_cast<uint16_t>(id), store));
    EXPECT_EQ(store->GetCount(), 1) << "only the end of the text";
}

// A box's decoration written as an array value, saved and loaded: the loaded box encodes the same
// array and keeps its background.
TEST(FrameItemsFileTest, ABoxDecorationComesBackAsTheSameArray) {
    document_test::FixedDocumentEnvironment environment;
    test_support::TempFolder folder{"kelto-frame-decoration"};
    const std::string path = (folder.Path() / "decoration.qkd").string();

    FiledDocument writer;
    writer.InsertIntoBody(u"枠のある文書");
    CDocumentModel& model = *GetDocumentModel(*writer.GetControl());
    auto made = std::make_unique<CLayoutBoxDocFrame>();
    CLayoutBoxDocFrame& box = *made;
    // The decoration belongs to the frame, so this reference, like the one to the box, stays good
    // after the frame moves into the table.
    CFrameDecoration& decoration = *made->GetDecoration();
    AddAnchoredFrame(model, std::move(made), 2000, 3000, u"飾り");
    ASSERT_EQ(box.CreateTextStore(), 1);
    // The background is set directly on the decoration, since only the border and the outline are
    // handed to the array functions. The marked byte shows later that the decode and the file both
    // left it alone.
    decoration.border.backgroundPresent = 1;
    decoration.background.data[239] = 0xC3;
    kelto::CMacroValue value;
    // Encoding first fills the array with the box's present values, so the slots not changed below
    // go back as they were.
    EncodeDecoration(decoration.border, decoration.outline, value);
    kelto::MacroArray& array = *value.GetArray();
    array.Slot(9).SetDouble(1.5);
    array.Slot(15).SetLong(3);
    array.Slot(23).SetLong(1);
    array.Slot(29).SetLong(-7);
    array.Slot(30).SetLong(CFrameOutline::kPolygon);
    array.Slot(36).SetLong(2);
    // Fills the last four slots, 37 to 40, of the 41 that the array is checked to have after
    // loading.
    for (const auto& [index, number] : {std::pair{37, 100}, {38, 200}, {39, 300}, {40, 400}}) array.Slot(index).SetLong(number);
    DecodeDecoration(decoration.border, decoration.outline, value, DecorationWrite::kProperty);
    kelto::CMacroValue written;
    // Encoded again after the decode, so the loaded box is compared with what the box really took
    // over and not with the raw input.
    EncodeDecoration(decoration.border, decoration.outline, written);
    ASSERT_EQ(writer.SaveAsVersion8(path), file_result::kOk);

    FiledDocument reader;
    ASSERT_EQ(reader.LoadSaved(path), file_result::kOk);
    CFrameController* controller = GetDocumentModel(*reader.GetControl())->GetFrameController();
    ASSERT_NE(controller, nullptr);
    CFrameCollection* boxes = controller->GetLayoutBoxes();
    ASSERT_NE(boxes, nullptr);
    const CDocFrame* loaded = controller->GetFrameTable().GetFrame(boxes->FindNamedFrame(u"飾り"));
    ASSERT_TRUE(loaded != nullptr && loaded->GetDecoration() != nullptr);
    kelto::CMacroValue read;
    EncodeDecoration(loaded->GetDecoration()->border, loaded->GetDecoration()->outline, read);
    // The count has to be right before the loop, which follows the result of Find for the slots 0
    // to 40 without a test for null.
    ASSERT_EQ(read.GetArray()->Count(), 41U);
    for (int32_t i = 0; i < 41; ++i) {
        // Whole numbers and fractions are compared alike as doubles, so one loop serves slots of
        // both kinds.
        EXPECT_DOUBLE_EQ(read.GetArray()->Find(i)->ToDouble(), written.GetArray()->Find(i)->ToDouble()) << i;
    }
    // The loop alone would also pass if the decode had dropped the values on the writing side.
    // These fixed numbers prove that they were taken.
    EXPECT_DOUBLE_EQ(read.GetArray()->Find(9)->ToDouble(), 1.5);
    EXPECT_EQ(read.GetArray()->Find(40)->ToLong(), 400);
    EXPECT_EQ(loaded->GetDecoration()->border.backgroundPresent, 1) << "the write keeps the background";
    EXPECT_EQ(loaded->GetDecoration()->background.data[239], 0xC3);
}

}  // namespace
}  // namespace vlk::frame_items_file_test
