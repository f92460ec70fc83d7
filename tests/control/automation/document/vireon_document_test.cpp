// The document object's own members and the control services they use: point mode, state flags,
// the information answer, the reset of the document and the free-space check.

#include <gtest/gtest.h>

#include "control/automation/formats/style_format.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/html_settings_stream.h"
#include "control/fileio/load_questions.h"
#include "platform/win/message_box.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/document/fixed_document_environment.h"

namespace vlk {
namespace {

using automation_test::HostedDocument;

// The environment is a fixture member, so it exists before a test body makes its HostedDocument
// and is destroyed only after that document is gone.
class VireonDocumentTest : public ::testing::Test {
protected:
    document_test::FixedDocumentEnvironment environment_;
};

TEST_F(VireonDocumentTest, PointModeSwitchesTheFunctionModeByTheNeutralMode) {
    struct Case {
        int16_t value;
        int32_t neutralMode;
        int32_t functionMode;
        int32_t result;
    };
    // A value of 1 gives function mode 5 and result 1 under both neutral modes tried. The other
    // values give result 0 and take the function mode from the neutral mode: neutral mode 1 leads
    // to 0, while 0 and 2 lead to 1. The row {0, 2, 1, 0}, for example, passes value 0 under
    // neutral mode 2 and expects function mode 1.
    const Case cases[] = {{1, 0, 5, 1}, {1, 1, 5, 1}, {2, 0, 1, 0}, {2, 1, 0, 0}, {0, 2, 1, 0}, {-1, 1, 0, 0}};
    HostedDocument document;
    for (const Case& c : cases) {
        // The rows share one document, so function mode 9, which no row expects, is asked for
        // first; a mode left by the previous row should not pass for this row's result.
        document.control.SetFunctionMode(9);
        document.control.SetNeutralMode(c.neutralMode);
        EXPECT_EQ(document.document->PointMode(c.value), c.result) << c.value << " " << c.neutralMode;
        EXPECT_EQ(document.control.GetFunctionMode(), c.functionMode) << c.value << " " << c.neutralMode;
    }
}

TEST_F(VireonDocumentTest, StateFlagsMirrorTheirChangedBitsIntoStatusFlags) {
    HostedDocument document;
    CVireonDocument& doc = *document.document;
    // Three state bits go from 0 to 1 in one call, and each change has to reach its own status
    // flag.
    doc.SetStateFlags(document_state::kFieldMode | document_state::kCorrectionMode | document_state::kEditingDisapproved);
    EXPECT_TRUE(document.control.TestStatusFlag(3));
    EXPECT_TRUE(document.control.TestStatusFlag(52));
    EXPECT_TRUE(document.control.TestStatusFlag(1));
    EXPECT_TRUE(document.control.TestStatusFlag(28));  // bit 9 did not change: 28 stays as a new control has it
    // The argument replaces the whole state word and is not merged into it. The three earlier bits
    // therefore change back to 0 and clear their flags, while the new bit changes to 1 and clears
    // flag 28.
    doc.SetStateFlags(document_state::kTransferItems41);
    EXPECT_FALSE(document.control.TestStatusFlag(3));
    EXPECT_FALSE(document.control.TestStatusFlag(52));
    EXPECT_FALSE(document.control.TestStatusFlag(1));
    EXPECT_FALSE(document.control.TestStatusFlag(28));  // inverted
    EXPECT_EQ(document.control.GetDocumentStateFlags(), document_state::kTransferItems41);
    // A bit that did not change leaves its status flag as someone else set it.
    document.control.SetStatusFlag(3);
    // The transfer bit is in both the old and the new word, so only kDocInfoFields changes. Flag 3
    // was set directly on the control while its state bit stayed 0; rewriting every flag from the
    // word would clear it here.
    doc.SetStateFlags(document_state::kTransferItems41 | document_state::kDocInfoFields);
    EXPECT_TRUE(document.control.TestStatusFlag(3));
    // The transfer bit goes from 1 to 0, and through the inversion that sets flag 28 again.
    doc.SetStateFlags(0);
    EXPECT_TRUE(document.control.TestStatusFlag(28));
}

TEST_F(VireonDocumentTest, ThePageCountAnswerFollowsTheFieldRenewalWord) {
    HostedDocument document;
    document.Type(u"頁");
    CVireonDocument& doc = *document.document;
    // An item the document does not know has its own error, distinct from kNoAnswer below, which
    // stands for a known item that has no value to give at the moment.
    EXPECT_EQ(doc.AnswerInformation(0x10000003), plat::library_error::kItemNotAnswered);
    doc.SetFieldRenewal(field_renewal::kLoadFields);
    EXPECT_EQ(doc.AnswerInformation(plat::kPageCountItem), plat::library_error::kNoAnswer);
    // This renewal word produces the count, 1 for the single typed character. It has to follow the
    // refused request above, because the layout it leaves behind lets later plain requests succeed
    // too.
    doc.SetFieldRenewal(field_renewal::kRenewField);
    EXPECT_EQ(doc.AnswerInformation(plat::kPageCountItem), 1);
    // Once laid out to its end, the plain answer counts the pages as well.
    doc.SetFieldRenewal(field_renewal::kNone);
    EXPECT_EQ(doc.AnswerInformation(plat::kPageCountItem), 1);
}

TEST_F(VireonDocumentTest, ClearDocumentEmptiesTheDocumentAndForgetsItsFileUnlessTheViewIsKept) {
    // Each pass starts from a new document, so the reset that keeps the view and the one that
    // gives it up meet the same starting state. Only the rename count at the end differs between
    // them.
    for (const bool keepView : {false, true}) {
        HostedDocument document;
        CVireonDocument& doc = *document.document;
        // The reference is used again after the reset, so the test also relies on the collection
        // object outliving ClearDocument while its items are replaced.
        CStyleFormats& ranks = *doc.RankFormats();
        ASSERT_NE(ranks.GetItemAt(0), nullptr);
        // Held here, the old item keeps its address while the new one is made.
        const plat::ComPtr<kelto::CDispatchPart> firstRank = ranks.GetItemAt(0)->GetDispatch();
        document.Type(u"文書");
        // This and the next settings differ from the values expected after the reset, for example
        // mode 5 against 1 and edit value 7 against 0, so the later checks cannot pass merely
        // because nothing was ever set.
        document.control.SetFunctionMode(5);
        doc.SetStateFlags(document_state::kFieldMode);
        doc.SetHtmlBackImageUrl(u"http://example.invalid/back.png");
        document.control.StyleStreams().editValue = 7;
        // Read just before the reset, because the file object's state is expected to come through
        // it unchanged, whatever its value is.
        const uint16_t state = doc.FileObject()->State();

        document.control.ClearDocument(keepView);
        EXPECT_TRUE(doc.IsEmpty());
        EXPECT_EQ(document.control.GetFunctionMode(), 1);
        EXPECT_EQ(document.control.GetDocumentStateFlags(), 0u);
        // Flag 3 was raised through kFieldMode, so zeroing the state word alone is not enough; the
        // mirrored status flag has to fall with it.
        EXPECT_FALSE(document.control.TestStatusFlag(3));
        EXPECT_TRUE(doc.HtmlSettings()->backImageFileURL.empty());
        EXPECT_EQ(document.control.StyleStreams().editValue, 0);
        EXPECT_EQ(ranks.SlotCount(), CStyleFormats::kRankSlotCount) << "the slots are reserved again";
        ASSERT_NE(ranks.GetItemAt(0), nullptr);
        EXPECT_NE(&ranks.GetItemAt(0)->DispatchPart(), firstRank.Get()) << "the items of the old document are let go";
        // The typing before the reset must not stay undoable, since its steps refer to text that
        // is gone.
        EXPECT_EQ(document.control.GetUndoJournal()->GetUndoCount(), 0);
        EXPECT_EQ(doc.FileObject()->State(), state);
        // Only a reset that gives up the view tells the host the (untitled) document's name.
        EXPECT_EQ(document.host.renames.size(), keepView ? 0u : 1u);
        // The emptied document takes text again.
        document.Type(u"新");
        // Only the first unit is compared, which leaves open what the body holds after the typed
        // character.
        EXPECT_EQ(document.BodyText().substr(0, 1), u"新");
    }
}

TEST_F(VireonDocumentTest, RoomForASaveIsEstimatedFromTheDocumentSizeAndTheCode) {
    HostedDocument document;
    document.Type(std::u16string(99, u'字'));  // 100 units with the body's end
    struct Case {
        int32_t code;
        uint32_t saveFlags;
        uint32_t capacity;
        bool room;
    };
    // The limits follow from the 99 typed characters. Code 6 needs 99, so 98 is too little. The
    // rows for codes 3 and 9 meet at 99 + 4096 = 4195, and those for codes 5 and 10 at 2 * 99 =
    // 198. With save flag 8 the text no longer counts: code 6 fits into a capacity of 0, yet code
    // 4 still refuses 4094.
    const Case cases[] = {
        {6, 0, 99, true},     {6, 0, 98, false},   {3, 0, 4195, true},  {9, 0, 4194, false},
        {5, 0, 198, true},    {10, 0, 197, false}, {6, 8, 0, true},     {4, 8, 4094, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(document.document->HasRoomFor(c.code, c.saveFlags, c.capacity), c.room) << c.code << " " << c.capacity;
    }
}

TEST_F(VireonDocumentTest, ThePasswordInquiryGoesToTheHostAndACancelIsResult37) {
    HostedDocument document;
    SecretText password;
    // The host has been given no answer yet, and that counts as a cancel.
    EXPECT_EQ(document.document->InquirePassword(password), file_result::kCancelled);
    document.host.passwordAnswer = u"秘密";
    EXPECT_EQ(document.document->InquirePassword(password), file_result::kOk);
    EXPECT_EQ(password.View(), u"秘密");
    // The cancelled inquiry reached the host as well, so both calls are counted.
    EXPECT_EQ(document.host.passwordInquiries, 2);
}

TEST_F(VireonDocumentTest, TheCurrentStorageIsTheWorkingOneOnlyWhileATransferRuns) {
    HostedDocument document;
    CVireonDocument& doc = *document.document;
    const int32_t kept = doc.FileObject()->Converter()->KeptStorage();
    // The kept storage must be a real handle, or the comparisons below could not tell it from
    // having no storage.
    ASSERT_NE(kept, plat::kNoHandle);
    constexpr int32_t kWorking = 77;
    // A data source alone changes nothing; without a busy bit the kept storage is still the
    // current one.
    doc.SetDataSource(kWorking);
    EXPECT_EQ(doc.GetCurrentStorage(), kept);
    struct Case {
        uint32_t busy;
        int32_t storage;
    };
    // Saving or loading brings out the working storage. kNoCallbackContext turns that off for a
    // load but not for a save, and the bit 0x20 by itself is no transfer. The row order matters:
    // kNoCallbackContext survives ResetDataHandle, so the plain kLoading row has to come before
    // the first row that adds it.
    const Case cases[] = {{document_busy::kSaving, kWorking},
                          {document_busy::kLoading, kWorking},
                          {document_busy::kLoading | document_busy::kNoCallbackContext, kept},
                          {document_busy::kSaving | document_busy::kNoCallbackContext, kWorking},
                          {0x20, kept}};
    for (const Case& c : cases) {
        doc.ResetDataHandle();
        // The source is set after the reset, so every row starts with the working storage in place
        // whatever the reset did to it.
        doc.SetDataSource(kWorking);
        doc.AddBusyBits(c.busy);
        EXPECT_EQ(doc.GetCurrentStorage(), c.storage) << c.busy;
    }
    // The end of the transfer clears the data handle's bits, not the others.
    doc.ResetDataHandle();
    EXPECT_EQ(doc.GetCurrentStorage(), kept);
    // What remains is 0x20 from the last row and 0x10 from kNoCallbackContext; the saving and
    // loading bits are gone.
    EXPECT_EQ(doc.BusyWord(), 0x30u);
}

TEST_F(VireonDocumentTest, LoadQuestionsGoToTheMessageBoxOrToTheHost) {
    HostedDocument document;
    CVireonDocument& doc = *document.document;
    // Boxes recorded earlier are taken and dropped, since the count of two below must cover this
    // test's questions only.
    static_cast<void>(plat::win::TakeAskedMessageBoxes());
    plat::win::ScriptMessageBoxAnswer(plat::win::IDYES);
    EXPECT_EQ(doc.AskLoadQuestion(load_question::kInUse, true), file_result::kOk);
    plat::win::ScriptMessageBoxAnswer(plat::win::IDNO);
    EXPECT_EQ(doc.AskLoadQuestion(load_question::kReadOnlyFile, true), file_result::kCancelled);
    const std::vector<plat::win::AskedMessageBox> boxes = plat::win::TakeAskedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, LoadQuestionText(load_question::kInUse));
    // The low four bits of a message box style choose the buttons; the mask leaves out the icon
    // and other options.
    EXPECT_EQ(boxes[0].style & 0xF, plat::win::MB_YESNO);
    EXPECT_TRUE(document.host.inquiries.empty());

    // The host's stored answer: 4 and no answer (-1) cancel, anything else goes on.
    for (const auto& [answer, result] : {std::pair{-1, file_result::kCancelled}, std::pair{4, file_result::kCancelled},
                                         std::pair{6, file_result::kOk}}) {
        document.host.inquiryAnswer = answer;
        EXPECT_EQ(doc.AskLoadQuestion(load_question::kWriteProtected, false), result) << answer;
    }
    // One inquiry for each row: the two questions asked with true went to the message box and
    // never reached the host.
    EXPECT_EQ(document.host.inquiries.size(), 3u);
}

TEST_F(VireonDocumentTest, StyleFormatsAreMadeOnceAndKept) {
    HostedDocument document;
    CVireonDocument& doc = *document.document;
    // The null check comes first because two null pointers would also compare equal in the next
    // line.
    ASSERT_NE(doc.StyleFormats(), nullptr);
    EXPECT_EQ(doc.StyleFormats(), doc.StyleFormats());
    EXPECT_EQ(doc.StyleFormats()->Kind(), CStyleFormats::kDocumentKind);
    ASSERT_NE(doc.RankFormats(), nullptr);
    EXPECT_EQ(doc.RankFormats(), doc.RankFormats());
    EXPECT_EQ(doc.RankFormats()->Kind(), CStyleFormats::kRankKind);
    EXPECT_EQ(doc.RankFormats()->SlotCount(), CStyleFormats::kRankSlotCount);
}

}  // namespace
}  // namespace vlk
