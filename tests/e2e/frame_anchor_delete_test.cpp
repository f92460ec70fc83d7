// A frame anchored in the body goes with its anchor when the editing controller deletes the text
// around it, comes back on undo and goes again on redo; each state saved and loaded by a second
// control keeps its frame count and its text.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "control/automation/edit/edit_controller.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "tests/control/document/filed_document.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_print.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

// The kind that SavedAndLoaded looks frames up by. It is separate from the 48 passed to
// InsertField, which is the kind of the anchoring field and not of a frame.
constexpr uint16_t kLayoutBoxKind = 2;

// How the anchor is written: by the edit root object's line cursor, or as a field of kind 48
// whose parameter's text is the frame's index.
enum class AnchorForm { kLineCursor, kFieldWithParamText };

// A layout box with a text of its own, anchored after the body's second character.
void AddAnchoredFrame(CVireonControl& control, CEditPublic& root, AnchorForm form = AnchorForm::kLineCursor) {
    // The assertions below end only this helper when they fail. The calling test is marked as
    // failed but runs on, so a caller that depends on the frame has to check for it, as the second
    // test does with FrameCount.
    CDocumentModel* model = GetDocumentModel(control);
    ASSERT_NE(model, nullptr);
    CDocFrameTable* frames = model->GetFrameTable();
    ASSERT_NE(frames, nullptr);
    uint16_t store = 0;
    CTextStore* text = nullptr;
    const std::u16string own = u"FRAME";
    ASSERT_TRUE(model->GetTextStores()->CreateStore(0, store, text));
    ASSERT_EQ(text->InsertChars(0, static_cast<int32_t>(own.size()), own.data()), static_cast<int32_t>(own.size()));
    // The table takes ownership of the frame and hands back its index. The frame refers to its
    // text by store id, so the store has to be created first. Index 0 is a valid result and only a
    // negative one is a refusal.
    const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    ASSERT_GE(frame, 0);
    frames->SetType(frame, 1);
    frames->SetSize(frame, 3000, 2000);
    if (form == AnchorForm::kFieldWithParamText) {
        CTextStore* body = nullptr;
        ASSERT_TRUE(model->GetTextStores()->GetStore(CDocTextStores::kBodyStoreId, body));
        CTextFieldAccess fields(body, model);
        // The index is stored as one UTF-16 unit and not as decimal digits: frame 0 gives {0, 0}
        // and frame 1 gives {1, 0}. The length passed below has to stay equal to the array's two
        // units.
        const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
        ASSERT_GT(fields.InsertField(2, 48, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2, number.data(),
                                     nullptr, nullptr),
                  0);
        return;
    }
    // The cursor has to select the body store before it can insert. Position 2 is the same place
    // the field form uses, so both tests delete around an anchor between "い" and "う".
    CEditParaCursor cursor(root.GetLayoutState());
    ASSERT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
    ASSERT_GT(cursor.InsertFrameAnchor(2, frame, false, true), 0);
}

// A void wrapper, because a fatal assertion can only stand in a function that returns nothing.
void LayOut(CVireonControl& control) { ASSERT_NE(test_support::LayOutWhole(control), nullptr); }

int32_t FrameCount(CVireonControl& control) { return GetDocumentModel(control)->GetFrameTable()->GetLiveFrameCount(); }

// The document saved and loaded by a second control: its frame count and body text.
std::pair<int32_t, std::u16string> SavedAndLoaded(document_test::FiledDocument& writer, const fs::path& file) {
    // This function returns a value, so its checks are EXPECT ones, and a failed save or load
    // still goes on to the lines below.
    EXPECT_EQ(writer.SaveAsVersion8(file), file_result::kOk);
    document_test::FiledDocument reader;
    EXPECT_EQ(reader.LoadSaved(file), file_result::kOk);
    int32_t frame = -1;
    const int32_t found = GetDocumentModel(*reader.GetControl())->GetFrameTable()->FindNthFrameOfKind(kLayoutBoxKind, 0, frame);
    // Ties the lookup by kind to the count: with a live frame in the loaded document the first
    // layout box must be found (1), and with none the lookup must give 0. A frame that came back
    // as another kind would fail here.
    EXPECT_EQ(found, FrameCount(*reader.GetControl()) > 0 ? 1 : 0);
    return {FrameCount(*reader.GetControl()), reader.BodyText()};
}

TEST(FrameAnchorDelete, AFieldAnchorNamingItsFrameInItsParameterGoesWithItsFrame) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("frame-anchor-field-delete");
    {
        // The inner block destroys the writer and its control while the test's registry is still
        // installed; the previous registry is put back only afterwards.
        document_test::FiledDocument writer;
        CVireonControl& control = *writer.GetControl();
        writer.InsertIntoBody(u"あいうえお");
        LayOut(control);
        CEditPublic* root = GetEditRoot(control);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(InstallEditController(*root));
        root->SyncViewState();
        AddAnchoredFrame(control, *root, AnchorForm::kFieldWithParamText);
        LayOut(control);
        // Taken once the anchor is in, so the comparison after undo covers the anchor and its
        // parameter as well as the typed characters.
        const std::u16string anchored = writer.BodyText();

        root->SetCaretPosition(1);
        CEditCaret& caret = root->GetCaret();
        ASSERT_EQ(root->GetEditCursor().PrepareCaret(caret), 1);
        // Each step extends the selection from position 1, over "い", the anchor and "う". The
        // anchor therefore lies inside the selection and not at its edge.
        for (int32_t step = 0; step < 3; ++step) ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        EXPECT_EQ(root->ControllerSite().RunEditOperation(2, nullptr), 1);
        EXPECT_EQ(FrameCount(control), 0);
        EXPECT_EQ(writer.BodyText().find(u'\x1C'), std::u16string::npos) << "the anchor left with its parameter";
        EXPECT_EQ(writer.BodyText().substr(0, 1), u"あ");
        const auto [frames, text] = SavedAndLoaded(writer, folder.Path() / "deleted.qkd");
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(text, writer.BodyText());

        // One undo has to bring back both the text and the frame, so the deletion must be a single
        // step in the journal.
        ASSERT_EQ(control.GetUndoJournal()->Undo(), 1);
        EXPECT_EQ(FrameCount(control), 1);
        EXPECT_EQ(writer.BodyText(), anchored);
    }
    (void)plat::InstallRegistry(previous);
}

TEST(FrameAnchorDelete, TheFrameGoesWithItsAnchorComesBackOnUndoAndTheFilesKeepEachState) {
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    test_support::TempFolder folder("frame-anchor-delete");
    {
        document_test::FiledDocument writer;
        CVireonControl& control = *writer.GetControl();
        writer.InsertIntoBody(u"あいうえお");
        LayOut(control);
        CEditPublic* root = GetEditRoot(control);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(InstallEditController(*root));
        root->SyncViewState();
        AddAnchoredFrame(control, *root);
        const std::u16string anchored = writer.BodyText();

        // "い", the anchor and "う" selected and deleted.
        root->SetCaretPosition(1);
        CEditCaret& caret = root->GetCaret();
        ASSERT_EQ(root->GetEditCursor().PrepareCaret(caret), 1);
        for (int32_t step = 0; step < 3; ++step) ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        // Confirms that the frame exists before the deletion, so that the zero below shows a
        // removal.
        ASSERT_EQ(FrameCount(control), 1);
        EXPECT_EQ(root->ControllerSite().RunEditOperation(2, nullptr), 1);
        EXPECT_EQ(FrameCount(control), 0);
        const std::u16string deleted = writer.BodyText();
        // Five typed characters less "い" and "う" leave three. Only those are compared, so whatever
        // the body text holds after them does not matter.
        EXPECT_EQ(deleted.substr(0, 3), u"あえお");

        CUndoJournal* journal = control.GetUndoJournal();
        ASSERT_NE(journal, nullptr);
        ASSERT_EQ(journal->Undo(), 1);
        EXPECT_EQ(FrameCount(control), 1);
        EXPECT_EQ(writer.BodyText(), anchored);
        // The save happens between undo and redo, so the redo below also shows that saving leaves
        // the journal's redo step in place.
        const auto [undoneFrames, undoneText] = SavedAndLoaded(writer, folder.Path() / "undone.qkd");
        EXPECT_EQ(undoneFrames, 1);
        EXPECT_EQ(undoneText, anchored);

        ASSERT_EQ(journal->Redo(), 1);
        EXPECT_EQ(FrameCount(control), 0);
        // Compared with the text kept from the first deletion, so redo must reproduce that state
        // in full and not just its first characters.
        EXPECT_EQ(writer.BodyText(), deleted);
        const auto [redoneFrames, redoneText] = SavedAndLoaded(writer, folder.Path() / "redone.qkd");
        EXPECT_EQ(redoneFrames, 0);
        EXPECT_EQ(redoneText, deleted);
    }
    (void)plat::InstallRegistry(previous);
}

}  // namespace
}  // namespace vlk
