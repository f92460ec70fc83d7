// The summary block on the assembled control: Insert writes a start-marker paragraph, the
// title's paragraph and an end-marker paragraph before the selection's paragraph group; the
// summary leaves the block out; Delete empties it (type 2) or takes it out whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/search/summary_interface.h"
#include "control/textstore/text_store.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

// What Insert answers while the text already holds a block, even one that type 2 has emptied.
constexpr int32_t kBlockRefused = 0x010125E9;
// What Delete answers when the start marker is found but its end marker is not.
constexpr int32_t kMarkerMissing = 0x01010001;

// Calls the summarizer by name, as a macro host does, and checks the result in the stored text.
// The call helpers expect that no error is raised and return the long answer, so a refusal reaches
// a test as a code and not as an exception.
class SummaryBlockTest : public HostedControlTest {
protected:
    CSmIFace& Summary() { return *GetDocumentModel(control_)->GetSmIFace(0); }
    CTextStore& Body() {
        return *GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    }
    // The body as text: paragraph breaks as '|', a range item as <kind>, other items left out;
    // the end mark not shown.
    std::u16string Shown() {
        // GetCount sizes the buffer, and the count GetChars returns trims it to what was really
        // copied.
        CTextStore& body = Body();
        std::u16string units(static_cast<size_t>(body.GetCount()), u'\0');
        units.resize(static_cast<size_t>(body.GetChars(0, body.GetCount(), units.data())));
        std::u16string shown;
        for (size_t pos = 0; pos < units.size();) {
            const char16_t unit = units[pos];
            if (unit == 0xFFFF) break;
            // An item starts with 0x1C, then its kind, then a 32-bit length in two units, low half
            // first. The length counts from the 0x1C itself: 6 and 0 give 6, so the walk goes on
            // at pos + 6.
            if (unit == 0x1C && pos + 3 < units.size()) {
                const uint32_t length = units[pos + 2] | (static_cast<uint32_t>(units[pos + 3]) << 16);
                // Kind 32 is the range item, whose fifth unit is printed as two digits: 96 gives
                // '9' and '6', shown as <96>.
                if (units[pos + 1] == 32 && pos + 4 < units.size()) {
                    shown += u"<" + std::u16string(1, static_cast<char16_t>(u'0' + units[pos + 4] / 10)) +
                             std::u16string(1, static_cast<char16_t>(u'0' + units[pos + 4] % 10)) + u">";
                }
                // A length of 0 still moves on by one unit, or the loop would never end.
                pos += length > 0 ? length : 1;
                continue;
            }
            shown += unit == u'\n' ? u'|' : unit;
            ++pos;
        }
        return shown;
    }
    // No title means a call with no argument at all, which is not the same call as one with an
    // empty text.
    int32_t InsertBlock(std::optional<std::u16string_view> title) {
        kelto::CMacroArgs args(title ? 1 : 0);
        if (title) {
            kelto::CMacroString holder;
            // AssignWide gets a bare pointer, and a view need not end in a null, so a terminated
            // copy is passed.
            holder.AssignWide(std::u16string(*title).c_str());
            args.GetItemAt(0)->SetString(holder);
            // The holder goes out of scope before Call runs, so the slot must not depend on it.
            args.GetItemAt(0)->TakeOwnership();
        }
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, u"Insert", kelto::invoke_flag::kMethod, args, result).has_value());
        return result.ToLong();
    }
    // Without a type the block goes out whole, as with type 1; type 2 removes only what lies
    // between the markers.
    int32_t DeleteBlock(std::optional<int32_t> type) {
        kelto::CMacroArgs args(type ? 1 : 0);
        if (type) args.GetItemAt(0)->SetLong(*type);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, u"Delete", kelto::invoke_flag::kMethod, args, result).has_value());
        return result.ToLong();
    }
    // Leaves an undo step of its own, on top of that of an earlier Insert.
    int32_t Highlight() {
        kelto::CMacroArgs args(0);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, u"Highlight", kelto::invoke_flag::kMethod, args, result).has_value());
        return result.ToLong();
    }
    // The flag is kept apart from the text, so the tests check both: it stays set for an emptied
    // block and clears once the markers are gone.
    bool BlockFlag() { return (control_.GetDocumentStateFlags() & IEditRootLink::kSummaryBlockStateBit) != 0; }
    CEditCaret& Caret() { return GetEditRoot(control_)->GetCaret(); }
    // Two paragraphs with the caret in the second.
    void OpenTwoParagraphs() {
        Open(u"文書の編集を説明します。");
        // A failed ASSERT inside Open returns only from Open, so this keeps the rest from running
        // on a control that did not open.
        ASSERT_FALSE(HasFatalFailure());
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(1);
        kelto::CMacroValue result;
        ASSERT_FALSE(Call(*edit_, u"InsertReturn", kelto::invoke_flag::kMethod, args, result).has_value());
        Insert(u"罫線の表示を変更します。");
        ASSERT_EQ(Shown(), u"文書の編集を説明します。|罫線の表示を変更します。");
        ASSERT_EQ(Caret().GetParaIndex(), 1);
    }
};

TEST_F(SummaryBlockTest, InsertWritesTheBlockBeforeTheCaretsParagraphOnce) {
    OpenTwoParagraphs();
    const std::u16string before = Shown();
    ASSERT_EQ(InsertBlock(u"要約"), 0);
    // The paragraphs now count 0 for the first text, 1 and 3 for the markers, 2 for the title and
    // 4 for the caret's old paragraph, which was 1.
    EXPECT_EQ(Shown(), u"文書の編集を説明します。|<96>|要約|<97>|罫線の表示を変更します。");
    EXPECT_TRUE(BlockFlag());
    EXPECT_EQ(Caret().GetParaIndex(), 2) << "on the title's line";
    EXPECT_EQ(Caret().GetLineInPara(), 0);
    EXPECT_TRUE(Summary().TestStatus(kSummaryResetBit)) << "the text changed";
    kelto::CMacroValue saved;
    Get(*document_, u"Saved", saved);
    EXPECT_FALSE(saved.ToBool()) << "the insertion is an edit of the document";

    const std::u16string written = Shown();
    EXPECT_EQ(InsertBlock(u"二つ目"), kBlockRefused);
    EXPECT_EQ(Shown(), written);

    // The summary never sees the block.
    ASSERT_EQ(Highlight(), 0);
    EXPECT_EQ(Summary().ExtractedText().find(u"要約"), std::u16string::npos);
    // Proves that the extract is not empty, without which the missing title would mean nothing.
    EXPECT_NE(Summary().ExtractedText().find(u"罫線"), std::u16string::npos);

    // One undo step takes the block back.
    CUndoJournal& journal = *control_.GetUndoJournal();
    // Steps come back newest first. The refused second Insert left none, or the next Undo would
    // not reach the block.
    ASSERT_EQ(journal.Undo(), 1);  // the highlight
    ASSERT_EQ(journal.Undo(), 1);  // the block
    EXPECT_EQ(Shown(), before);
}

TEST_F(SummaryBlockTest, DeleteEmptiesTheBlockOrTakesItOutWhole) {
    OpenTwoParagraphs();
    const std::u16string before = Shown();
    EXPECT_EQ(DeleteBlock(std::nullopt), 0) << "no block is nothing to do";
    EXPECT_EQ(Shown(), before);

    ASSERT_EQ(InsertBlock(u"要約"), 0);
    ASSERT_EQ(DeleteBlock(2), 0);
    // The title's paragraph goes with its break, so one '|' stands between the markers, where a
    // block with an empty title has two.
    EXPECT_EQ(Shown(), u"文書の編集を説明します。|<96>|<97>|罫線の表示を変更します。") << "both markers kept";
    EXPECT_TRUE(BlockFlag());
    EXPECT_EQ(DeleteBlock(2), 0) << "an empty block is still found";
    EXPECT_EQ(InsertBlock(u"別"), kBlockRefused);

    ASSERT_EQ(DeleteBlock(std::nullopt), 0);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(BlockFlag());
    EXPECT_EQ(Caret().GetParaIndex(), 1) << "back on the paragraph it stood in";
    ASSERT_EQ(InsertBlock(std::nullopt), 0) << "a new block after the whole one went";
    EXPECT_EQ(Shown(), u"文書の編集を説明します。|<96>||<97>|罫線の表示を変更します。") << "an empty title's line";
}

TEST_F(SummaryBlockTest, TheTitleStaysOneLineOfPlainText) {
    OpenTwoParagraphs();
    ASSERT_EQ(InsertBlock(u"一\n二\r三\x1C\x20四\t五\uFFFF"), 0);
    // The line breaks, the tab, 0x1C and 0xFFFF each become one space, and 0x20 is a space
    // already, hence two before 四. Stored raw, 0x1C would read as the start of an item and 0xFFFF
    // as the end mark.
    EXPECT_EQ(Shown(), u"文書の編集を説明します。|<96>|一 二 三  四 五 |<97>|罫線の表示を変更します。");
    ASSERT_EQ(DeleteBlock(1), 0);
    EXPECT_EQ(Shown(), u"文書の編集を説明します。|罫線の表示を変更します。");
}

TEST_F(SummaryBlockTest, ABlockWithoutItsEndMarkerIsLeftAlone) {
    OpenTwoParagraphs();
    ASSERT_EQ(InsertBlock(u"要約"), 0);
    // The end marker's paragraph goes by an edit of the text alone.
    CParaCursor cursor(GetEditRoot(control_)->GetLayoutState());
    ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
    // Paragraph 3 is the end marker, after the first text (0), the start marker (1) and the title
    // (2).
    ASSERT_EQ(cursor.SeekPara(3), 3);
    ASSERT_EQ(cursor.RemoveItemParagraph(), 1);
    const std::u16string shown = Shown();
    ASSERT_EQ(shown, u"文書の編集を説明します。|<96>|要約|罫線の表示を変更します。");
    EXPECT_EQ(DeleteBlock(1), kMarkerMissing);
    // With no end marker to bound the block, Delete must not take out anything, neither the start
    // marker nor the title.
    EXPECT_EQ(Shown(), shown);
}

}  // namespace
}  // namespace vlk
