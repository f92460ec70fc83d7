// The controller's operations at the caret: the editing keys, the steps by the caret's context,
// the operations over the selection (copy to the clipboard, cut, deletion) and the items at the
// caret.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/edit/edit_controller.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/macro_step.h"
#include "control/editing/style_para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/win/clipboard.h"
#include "tests/control/editing/typing_fixture.h"
#include "tests/control/frames/click_map_blocks.h"

namespace vlk::testing {
namespace {

using EditKey = IEditControllerSite::EditKey;

// The event log that also keeps the hyperlink clicks with their two strings.
class LinkLog final : public EventLog {
public:
    // Only a click event that carries exactly two values is kept: the first as the address, the
    // second as the sub-address. The views are copied into strings of the log's own because the
    // macro strings end with this block.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid == event_id::kHyperLinkClicked && values.size() == 2) {
            kelto::CMacroString address;
            kelto::CMacroString subAddress;
            values[0].ToString(address);
            values[1].ToString(subAddress);
            links.push_back({std::u16string(address.View()), std::u16string(subAddress.View())});
        }
        // The event is passed on in every case, a hyperlink click included, so the base log misses
        // nothing that this class filters.
        EventLog::Event(event, values);
    }
    // Answers -1 at once and keeps the message code with the button set, so a test can check
    // afterwards what the host was asked and in which order.
    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t /*window*/) override {
        questions.push_back({messageCode, buttonSet});
        return -1;
    }
    std::vector<std::pair<std::u16string, std::u16string>> links;
    std::vector<std::pair<uint32_t, int32_t>> questions;
};

// Each test drives the controller directly and judges it by the text, the caret, the clipboard and
// the log. The controller belongs to the edit root; the fixture holds a plain pointer that is good
// only after SetUp has passed.
class ControllerOperationsTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        // The installation has to come first: the cast below looks at whatever site the root holds
        // at that moment, and gives null if that is not a CEditController.
        ASSERT_TRUE(InstallEditController(*root_));
        controller_ = dynamic_cast<CEditController*>(&root_->ControllerSite());
        ASSERT_NE(controller_, nullptr);
        // The copy test expects this window as the clipboard's owner, so the control must know it
        // before an operation runs.
        Control().SetWindow(window_);
        Control().SetEventSink(&links_);
    }
    // Takes the log and the window away from the control before the base teardown, so nothing that
    // runs there can report to them.
    void TearDown() override {
        Control().SetEventSink(nullptr);
        Control().SetWindow(0);
        TypingTest::TearDown();
    }

    // The text with [first, last) selected: the caret placed at first and extended to last.
    void Select(const std::u16string& text, int32_t first, int32_t last) {
        SetBodyText(text);
        PlaceCaret(first);
        CEditCaret& caret = root_->GetCaret();
        ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
        // One extending move per unit: Select(u"abcdef", 1, 4) makes three moves and covers "bcd".
        // With first equal to last no move is made and the check for an open range fails, so
        // callers need first below last.
        for (int32_t i = first; i < last; ++i) ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        ASSERT_TRUE(caret.HasOpenRange());
    }
    // The clipboard's UTF-16 text without its NUL; none when the format is not there.
    static std::optional<std::u16string> ClipboardText() {
        // A clipboard that can't be opened gives the same empty answer as a missing format.
        if (!plat::win::OpenClipboard(0)) return std::nullopt;
        const std::optional<std::vector<uint8_t>> bytes = plat::win::GetClipboardData(plat::win::kClipboardUnicodeText);
        // Closed before the bytes are looked at, so the early return below can't leave the
        // clipboard open.
        static_cast<void>(plat::win::CloseClipboard());
        // The smallest valid content is the NUL alone, two bytes, which gives an empty string and
        // not nullopt. An odd size can't be UTF-16.
        if (!bytes || bytes->size() < 2 || bytes->size() % 2 != 0) return std::nullopt;
        std::u16string text;
        // Stopping at i + 2 < size drops the last unit, the NUL. For "abc" the data has 8 bytes, i
        // runs over 0, 2 and 4, and three units come back. The low byte is first.
        for (size_t i = 0; i + 2 < bytes->size(); i += 2) text.push_back(static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8)));
        return text;
    }
    // Leaves a known text on the clipboard, so a test can tell an operation that wrote there from
    // one that didn't. A failed ASSERT ends only this helper, and the calling test runs on.
    static void PutOnClipboard(const std::u16string& marker) {
        ASSERT_TRUE(plat::win::OpenClipboard(0));
        // Emptying removes the formats that an earlier copy left, such as the document object, and
        // not just the text.
        ASSERT_TRUE(plat::win::EmptyClipboard());
        std::vector<uint8_t> bytes;
        // The NUL is added by hand because ClipboardText counts on a last unit that it can drop.
        for (const char16_t unit : marker + u'\0') {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        ASSERT_TRUE(plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, bytes));
        ASSERT_TRUE(plat::win::CloseClipboard());
    }

    // Not owned: it points into the root's site and is set in SetUp.
    CEditController* controller_ = nullptr;
    // The control holds this log by address from SetUp until TearDown sets the sink to null.
    LinkLog links_;
};

TEST_F(ControllerOperationsTest, TheDeletionKeysRunTheirEditAtTheCaret) {
    const struct {
        EditKey key;
        int32_t caret;
        int32_t result;
        std::u16string after;
    } cases[] = {
        {EditKey::kCtrlShiftBackspace, 2, 1, u"cd\nef"},  // the line's start up to the caret
        {EditKey::kCtrlShiftH, 2, 1, u"ab\nef"},          // the caret up to the line's end
        {EditKey::kShiftDelete, 1, 1, u"ef"},             // the caret's whole line with its break
        {EditKey::kCtrlShiftB, 1, 0, u"abcd\nef"},        // no page break ends the paragraph
    };
    // Text and caret are set again for each key, since a key that succeeds changes both.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        SetBodyText(u"abcd\nef");
        PlaceCaret(c.caret);
        // A fresh step in each pass makes the later check for 0 mean that this very key left it
        // unfilled.
        CMacroStep step;
        EXPECT_EQ(controller_->RunEditKey(c.key, 0, step), c.result);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(step.commandId, 0) << "these keys record a fixed function of their own";
    }
}

TEST_F(ControllerOperationsTest, UndeleteKeysBringBackTheLastRunOrEveryRun) {
    // Every run first: that empties the kept runs for the next case.
    for (const bool all : {true, false}) {
        SetBodyText(u"abcdef");
        PlaceCaret(4);
        CEditParaCursor& cursor = root_->GetEditCursor();
        // From caret 4 the first backspace removes d and leaves the caret at 3, so the second
        // removes c. They count as two runs, which is what lets the two undelete keys differ.
        ASSERT_EQ(cursor.BackspaceAtCaret(root_->GetCaret(), 1), 1);  // d
        ASSERT_EQ(cursor.BackspaceAtCaret(root_->GetCaret(), 1), 1);  // c
        ASSERT_EQ(BodyText(), u"abef");
        CMacroStep step;
        EXPECT_EQ(controller_->RunEditKey(all ? EditKey::kShiftInsert : EditKey::kCtrlShiftY, 0, step), 1);
        // Bringing back every run restores c and d. Bringing back the last run restores only c,
        // the later deletion, hence "abcef".
        EXPECT_EQ(BodyText(), all ? u"abcdef" : u"abcef") << all;
    }
}

TEST_F(ControllerOperationsTest, EnterAndTheNextPlaceFillTheStepTheyRecord) {
    SetBodyText(u"abc\ndef");
    PlaceCaret(1);
    CMacroStep step;
    // Enter in plain text: a paragraph break, recorded as the break's own step.
    EXPECT_EQ(controller_->RunEditKey(EditKey::kEnter, 0, step), 1);
    EXPECT_EQ(BodyText(), u"a\nbc\ndef");
    CMacroStep paragraphBreak;
    paragraphBreak.InitForBreak(CEditParaCursor::kBreakParagraph);
    // The expected number comes from InitForBreak and not from a literal, so the test ties the key
    // to the step that the break itself defines.
    EXPECT_EQ(step.commandId, paragraphBreak.commandId);
    // Ctrl+Enter: to the start of the next line (code 18), recorded (1362, 1).
    PlaceCaret(3);
    // Cleared so that the number left by Enter can't pass for one recorded by the next key.
    step = {};
    EXPECT_EQ(controller_->RunEditKey(EditKey::kContext, 0, step), 1);
    // After the Enter the text is "a\nbc\ndef". Index 3 is c, the break after it is 4, and the
    // next line starts with d at 5.
    EXPECT_EQ(root_->GetCaret().GetCharIndex(), 5);
    EXPECT_EQ(step.commandId, 1362);
    EXPECT_EQ(step.arg1, 1);
    EXPECT_FALSE(root_->GetCaret().HasOpenRange());
    // Ctrl+Shift+, extends the selection on the same move.
    PlaceCaret(0);
    // The caret is prepared before the extending key, just as Select does before its moves.
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(root_->GetCaret()), 1);
    step = {};
    EXPECT_EQ(controller_->RunEditKey(EditKey::kCtrlComma, 1, step), 1);
    EXPECT_EQ(step.commandId, 1362);
    // The step has the same number as the plain move above; the open range is what sets the two
    // keys apart.
    EXPECT_TRUE(root_->GetCaret().HasOpenRange());
    // Ctrl+Y has no operation here: refused, nothing recorded.
    step = {};
    // A refused key must leave the step as it was cleared, so that a recorder has nothing to write
    // down.
    EXPECT_EQ(controller_->RunEditKey(EditKey::kContext2, 0, step), 0);
    EXPECT_EQ(step.commandId, 0);
}

TEST_F(ControllerOperationsTest, ShiftEnterInsertsTheSecondReturnKind) {
    SetBodyText(u"abcd");
    PlaceCaret(2);
    CMacroStep step;
    EXPECT_EQ(controller_->RunEditKey(EditKey::kShiftEnter, 0, step), 1);
    CMacroStep secondReturn;
    secondReturn.InitForBreak(CEditParaCursor::kBreakSecondReturn);
    EXPECT_EQ(step.commandId, secondReturn.commandId);
    // The second argument is compared as well as the number, so the step must describe this kind
    // of break in both.
    EXPECT_EQ(step.arg2, secondReturn.arg2);
    // The four units become five: the return takes one unit in the text. Which unit it is isn't
    // checked here.
    EXPECT_EQ(BodyText().size(), 5u);
}

TEST_F(ControllerOperationsTest, WithoutInputFieldsTheFieldJumpsMoveNothing) {
    SetBodyText(u"abc");
    PlaceCaret(1);
    // Both values of the flag are tried. With no field to go to, the answer is 0 and the caret
    // must stay at 1 after both calls.
    EXPECT_EQ(controller_->JumpToInputField(root_->GetCaret(), true), 0);
    EXPECT_EQ(controller_->JumpToInputField(root_->GetCaret(), false), 0);
    EXPECT_EQ(root_->GetCaret().GetCharIndex(), 1);
}

TEST_F(ControllerOperationsTest, CopyPutsTheSelectedTextOnTheClipboardAndLeavesTheDocumentAlone) {
    // Units 1 to 4 are selected: b, the break, c and d. The break turns into a carriage return and
    // a line feed on the clipboard, so four selected units give the five of "b\r\ncd".
    Select(u"ab\ncdef", 1, 5);
    const uint32_t state = 0x80000000u;  // modified
    // Set after the selection and just before the copy, so a difference found later can only come
    // from the copy.
    Control().SetDocumentStateFlags(state);
    // Code 0 is the copy; the tests below use 1 for the cut and 2 for the deletion.
    EXPECT_EQ(controller_->RunEditOperation(0, nullptr), 1);
    EXPECT_EQ(ClipboardText(), u"b\r\ncd");
    EXPECT_EQ(plat::win::GetClipboardOwner(), window_);
    // One copy offers several formats side by side: the plain text and the registered document
    // object go along with the UTF-16 text read above.
    EXPECT_TRUE(plat::win::IsClipboardFormatAvailable(plat::win::kClipboardText));
    EXPECT_TRUE(plat::win::IsClipboardFormatAvailable(RegisteredFormat(kDocumentObjectFormatName)));
    EXPECT_EQ(BodyText(), u"ab\ncdef");
    EXPECT_EQ(Control().GetDocumentStateFlags(), state);
    EXPECT_TRUE(root_->GetCaret().HasOpenRange()) << "an open range stays open";
}

TEST_F(ControllerOperationsTest, CopyLeavesTheItemsOfTheTextOut) {
    // A frame anchor field in the middle of the selected text.
    SetBodyText(u"abcd");
    // A cursor of its own on the shared layout state inserts the anchor; the caret is placed only
    // afterwards.
    CEditParaCursor cursor(root_->GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    ASSERT_GT(cursor.InsertFrameAnchor(2, 7, false, true), 0);
    // Measured after the insertion, because the anchor's own units lengthen the text beyond the
    // four letters.
    const int32_t length = static_cast<int32_t>(BodyText().size());
    PlaceCaret(0);
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(root_->GetCaret()), 1);
    // The loop watches the caret's index and doesn't count moves as Select does, so it needs no
    // assumption about how far one move goes at the anchor. A refused move ends it too.
    while (root_->GetCaret().GetCharIndex() < length &&
           root_->GetCaret().Move(3, CEditCaret::kSelectExtend) == 1) {
    }
    ASSERT_TRUE(root_->GetCaret().HasOpenRange());
    EXPECT_EQ(controller_->RunEditOperation(0, nullptr), 1);
    const std::optional<std::u16string> copied = ClipboardText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->find(u'\x1C'), std::u16string::npos);
    // The letters before the anchor must survive, so a copy that came out empty or started too
    // late would fail here.
    EXPECT_EQ(copied->substr(0, 2), u"ab");
}

TEST_F(ControllerOperationsTest, CutAndDeleteRemoveTheSelectionOnlyDeleteKeepsTheClipboard) {
    const struct {
        int32_t code;
        std::u16string clipboard;
    } cases[] = {{1, u"bcd"}, {2, u"before"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The marker goes on before the operation: the cut must replace it with "bcd", while the
        // deletion must leave "before" in place.
        PutOnClipboard(u"before");
        Select(u"abcdef", 1, 4);
        EXPECT_EQ(controller_->RunEditOperation(c.code, nullptr), 1);
        EXPECT_EQ(BodyText(), u"aef");
        // Removing units 1 to 3 of "abcdef" leaves the caret where the selection began, in front
        // of e, with no range left over the removed text.
        EXPECT_EQ(root_->GetCaret().GetCharIndex(), 1);
        EXPECT_FALSE(root_->GetCaret().HasOpenRange());
        EXPECT_EQ(ClipboardText(), c.clipboard);
    }
}

TEST_F(ControllerOperationsTest, WithNothingSelectedTheOperationsDoNothing) {
    for (const int32_t code : {0, 1, 2, 183}) {
        SCOPED_TRACE(code);
        PutOnClipboard(u"kept");
        SetBodyText(u"abc");
        PlaceCaret(1);
        // The answer is 0 for each code, and the marker shows that the clipboard wasn't even
        // emptied. An operation that cleared it before looking for a selection would fail here.
        EXPECT_EQ(controller_->RunEditOperation(code, nullptr), 0);
        EXPECT_EQ(BodyText(), u"abc");
        EXPECT_EQ(ClipboardText(), u"kept");
    }
}

TEST_F(ControllerOperationsTest, AClipboardHeldByAnotherFailsTheCopyAndTheCutKeepsTheText) {
    Select(u"abcdef", 1, 3);
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    // The test itself holds the clipboard open, so the cut can't write its copy and answers -3.
    // The text must be whole afterwards: a cut may delete only once its copy has succeeded, or the
    // user would lose both.
    EXPECT_EQ(controller_->RunEditOperation(1, nullptr), -3);
    ASSERT_TRUE(plat::win::CloseClipboard());
    EXPECT_EQ(BodyText(), u"abcdef");
}

TEST_F(ControllerOperationsTest, AClosedRangeIsCancelledAfterTheOperationUnlessKeyAssignIsOne) {
    for (const int32_t keyAssign : {1, 2}) {
        SCOPED_TRACE(keyAssign);
        Control().SetKeyAssign(keyAssign);
        SetBodyText(u"abcdef");
        PlaceCaret(2);
        // A range that has begun but was never extended exists without being open. The two checks
        // below pin down that state, which the copy sees as nothing selected.
        ASSERT_EQ(root_->GetCaret().BeginRange(CEditCaret::kRangeTypeDefault), 1);
        ASSERT_NE(root_->GetCaret().GetCurrentRange(), nullptr);
        ASSERT_FALSE(root_->GetCaret().HasOpenRange());
        // The answer is 0 since there is nothing to copy, yet the closed range is still dealt
        // with.
        EXPECT_EQ(controller_->RunEditOperation(0, nullptr), 0);
        // With key assignment 1 the range object stays; with 2 it is gone after the same call.
        EXPECT_EQ(root_->GetCaret().GetCurrentRange() != nullptr, keyAssign == 1);
    }
}

TEST_F(ControllerOperationsTest, ItemsAtTheCaretAnswerByKind) {
    SetBodyText(u"abcd");
    int32_t kind = 0;
    int32_t frame = -1;
    PlaceCaret(1);
    EXPECT_EQ(controller_->QueryItemAtCaret(kind, frame), 0) << "a plain unit";
    EXPECT_FALSE(controller_->ClickHyperlinkAtCaret());
    CEditParaCursor cursor(root_->GetLayoutState());
    // The cursor has to select a text before it can insert into it.
    ASSERT_NE(cursor.SelectText(0), 0);
    ASSERT_GT(cursor.InsertFrameAnchor(1, 5, false, true), 0);
    // The anchor was inserted at index 1, so the caret placed there again now stands at the anchor
    // and no longer at b.
    PlaceCaret(1);
    EXPECT_EQ(controller_->QueryItemAtCaret(kind, frame), 1);
    EXPECT_EQ(kind, 48);
    // The number is the one handed to InsertFrameAnchor. It is read from the text, so it comes
    // back even though no frame with that number is registered.
    EXPECT_EQ(frame, 5);
    // The anchored frame is not in the frame table: no hyperlink to report.
    EXPECT_FALSE(controller_->ClickHyperlinkAtCaret());
    EXPECT_FALSE(controller_->RunObjectAtCaret(true)) << "no document button at the caret";
    EXPECT_TRUE(links_.links.empty());
}

TEST_F(ControllerOperationsTest, AHyperlinkFrameReportsItsAddressesFromTheCaretAndFromAClick) {
    CDocFrameTable* frames = Manager().GetFrameTable();
    ASSERT_NE(frames, nullptr);
    auto linked = std::make_unique<CEmbedDocFrame>();
    // The strings are set before the frame is registered, because the table takes over the pointer
    // and linked is empty after the move.
    ASSERT_EQ(linked->GetHyperlinkRecord()->Address.Set(u"http://a"), 1);
    ASSERT_EQ(linked->GetHyperlinkRecord()->SubAddress.Set(u"part"), 1);
    // The identifier returned here serves twice: the anchor in the text carries it, and the box
    // click names the frame by it.
    const int32_t frame = frames->RegisterFrame(std::move(linked));
    ASSERT_GE(frame, 0);
    const int32_t plain = frames->RegisterFrame(std::make_unique<CEmbedDocFrame>());
    ASSERT_GE(plain, 0);
    SetBodyText(u"abcd");
    CEditParaCursor cursor(root_->GetLayoutState());
    ASSERT_NE(cursor.SelectText(0), 0);
    ASSERT_GT(cursor.InsertFrameAnchor(1, frame, false, true), 0);
    PlaceCaret(1);
    EXPECT_TRUE(controller_->ClickHyperlinkAtCaret());
    // The click left on the frame's box; a frame without a link and a bad identifier fire nothing.
    EXPECT_EQ(controller_->RunBoxClickCommand(Control(), frame, 0), 1);
    EXPECT_EQ(controller_->RunBoxClickCommand(Control(), plain, 0), 0);
    EXPECT_EQ(controller_->RunBoxClickCommand(Control(), -1, 0), 0);
    const std::pair<std::u16string, std::u16string> link{u"http://a", u"part"};
    // Two equal entries, one from the caret and one from the box click. The plain frame and -1
    // must have added none.
    EXPECT_EQ(links_.links, (std::vector<std::pair<std::u16string, std::u16string>>{link, link}));

    // With a clickable map only the map's area under the press leads anywhere: a press that is
    // on no laid-out area fires neither the area nor the frame's own hyperlink.
    CClickableMapRecord* map = frames->GetClickableMapRecord(frame);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->SetMap(RectangleMapBlock({0, 0, 100, 100}, u"area", u"")), 1);
    EXPECT_EQ(controller_->RunBoxClickCommand(Control(), frame, 0), 0);
    // The count is still two, so the frame's own address wasn't used as a fallback when no area
    // was hit.
    EXPECT_EQ(links_.links.size(), 2U);
}

TEST_F(ControllerOperationsTest, TheCommentLineCommandSwitchesTheCaretParagraphsAttribute) {
    SetBodyText(u"abc\ndef");
    PlaceCaret(5);
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(root_->GetCaret()), 1);
    const int32_t para = root_->GetCaret().GetParaIndex();
    // In "abc\ndef" the second paragraph starts at index 4, so caret 5 lies inside paragraph 1.
    ASSERT_EQ(para, 1);
    // The attribute as the paragraph that holds a line carries it; -1 when it carries none.
    const auto commentLine = [this](int32_t line) {
        CStyleParaCursorEx cursor(root_->GetLayoutState());
        // -2 marks a paragraph that couldn't be reached, so that such a failure can't pass for the
        // -1 of a missing attribute.
        if (cursor.SelectText(0) == 0 || cursor.SeekPara(line) < 0) return -2;
        char16_t value = 0;
        int32_t count = 0;
        return cursor.GetParaAttr(45, &value, 1, count) != 0 && count == 1 ? static_cast<int32_t>(value) : -1;
    };
    const int32_t on = 1;
    const int32_t off = 0;
    EXPECT_EQ(controller_->RunParaCommand(111, &on), 0) << "only the comment-line command runs";
    // Without a value there is nothing to switch to: the command refuses and, as the next check
    // shows, writes no attribute.
    EXPECT_EQ(controller_->RunParaCommand(CEditController::kParaCommandCommentLine, nullptr), 0);
    EXPECT_EQ(commentLine(para), -1);
    EXPECT_EQ(controller_->RunParaCommand(CEditController::kParaCommandCommentLine, &on), 1);
    EXPECT_EQ(commentLine(para), 1);
    EXPECT_EQ(commentLine(0), -1) << "the other paragraph keeps none";
    EXPECT_EQ(root_->GetCaret().GetParaIndex(), para);
    EXPECT_EQ(controller_->RunParaCommand(CEditController::kParaCommandCommentLine, &off), 1);
    // Switching off stores a 0 and doesn't remove the attribute; the answer would otherwise be -1
    // again.
    EXPECT_EQ(commentLine(para), 0);
    // Nothing has been asked so far, so the two questions compared at the end both come from the
    // refusals.
    EXPECT_TRUE(links_.questions.empty());
    // A paragraph in a box of layout kind 9 or 4 refuses, and the host is told why.
    for (const int32_t kind : {9, 4}) {
        // The key alone makes the caret count as standing in such a box; the text and its
        // paragraphs stay the same.
        root_->GetCaret().StoreLayoutKey(CALayoutKey{kind, 0, 0, 0, 0});
        EXPECT_EQ(controller_->RunParaCommand(CEditController::kParaCommandCommentLine, &on), 0) << kind;
    }
    EXPECT_EQ(commentLine(para), 0);
    // The order follows the loop: kind 9 gives the first code and kind 4 the second, both with
    // button set 1.
    EXPECT_EQ(links_.questions, (std::vector<std::pair<uint32_t, int32_t>>{{0x01011136u, 1}, {0x01011135u, 1}}));
}

}  // namespace
}  // namespace vlk::testing
