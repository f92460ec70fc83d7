// Typing over a selection: the caret's open range goes before the units or the break that
// replace it, when the control's switch and the edit setup let typing replace it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_setup.h"
#include "control/editing/macro_step.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk {
namespace {

using testing::TypingTest;

// Types units or inserts a break while b and c of "abcdef" are selected, then compares the text,
// the caret, the open range and the logged range events. Each test makes the selection first and
// sets the control's switch and the setup's flag afterwards, so the selecting itself runs under
// the settings the fixture left. With both on, the range is replaced; a listed range, a rectangle
// range and function mode nine are the exceptions tried here. The correction mode test reads the
// field codes in the body instead of the plain text, because there the selected text is kept in a
// mark.
class SelectionTypingTest : public TypingTest {
protected:
    // "abcdef" with b and c selected: the range begun at 1 and extended to 3.
    void SelectBC() {
        SetBodyText(u"abcdef");
        PlaceCaret(1);
        CEditCaret& caret = root_->GetCaret();
        ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
        ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        // Two equal extending moves carry the caret from 1 to 3, over b and then c.
        ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
        ASSERT_TRUE(caret.HasOpenRange());
        ASSERT_EQ(caret.GetCharIndex(), 3);
    }
};

TEST_F(SelectionTypingTest, TypingReplacesTheSelectionOnlyWhenTheSwitchAndTheSetupLetIt) {
    struct Case {
        const char* name;
        int32_t selectionEdit;
        bool replaceSelected;
        std::u16string after;
        int32_t caretAfter;
        // Range events expected from the typing alone: a cancelled range reports one {1, 0}, a
        // replaced one reports nothing.
        std::vector<std::pair<int32_t, int32_t>> events;
    };
    // Replacing takes out b and c, so X lands at 1 and the caret follows it to 2. A cancelled
    // range leaves the caret at 3, so X lands between c and d and the caret ends at 4.
    const Case cases[] = {
        {"switch and setup on", 1, true, u"aXdef", 2, {}},
        {"setup off: the range is cancelled, the units go in at the caret", 1, false, u"abcXdef", 4, {{1, 0}}},
        {"switch off", 0, true, u"abcXdef", 4, {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectBC();
        Control().SetSelectionEdit(c.selectionEdit);
        root_->GetEditSetup().SetReplaceSelected(c.replaceSelected);
        // Emptied after the selection is made, so that events from SelectBC or from the last round
        // don't count.
        log_.rangeEvents.clear();
        EXPECT_EQ(Type(u"X"), 1);
        EXPECT_EQ(log_.rangeEvents, c.events);
        EXPECT_EQ(BodyText(), c.after);
        EXPECT_EQ(root_->GetCaret().GetCharIndex(), c.caretAfter);
        EXPECT_FALSE(root_->GetCaret().HasOpenRange());
    }
}

TEST_F(SelectionTypingTest, ListedRangesKeepTheSelectionFromBeingReplaced) {
    SelectBC();
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    auto listed = std::make_unique<CRangeUnit>();
    // The range begins and ends at the caret and so covers no text; that it stands in the list is
    // enough to change the outcome.
    listed->Begin(CRangeUnit::kTypeCharacters, root_->GetCaret().GetPosition(), root_->GetCaret().GetPosition());
    root_->GetRanges().Append(std::move(listed));
    // The caret still answers that it has a selection to replace, so it is the listed range that
    // keeps b and c in the text.
    EXPECT_TRUE(root_->GetCaret().HasSelectionToReplace(1));
    EXPECT_EQ(Type(u"X"), 1);
    EXPECT_EQ(BodyText(), u"abcXdef");
    EXPECT_EQ(root_->GetRanges().GetCount(), 0) << "the listed range went to the saved list";
    EXPECT_EQ(root_->GetRanges().GetSavedCount(), 1);
}

TEST_F(SelectionTypingTest, ABreakReplacesTheSelectionToo) {
    SelectBC();
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    CMacroStep step;
    ASSERT_EQ(root_->GetEditCursor().InsertBreak(root_->GetCaret(), CEditParaCursor::kBreakParagraph, &step), 1);
    // The paragraph end takes the place of b and c at 1, which puts the caret at 2, the start of
    // the new paragraph.
    EXPECT_EQ(BodyText(), u"a\ndef");
    EXPECT_EQ(root_->GetCaret().GetCharIndex(), 2);
}

TEST_F(SelectionTypingTest, InOverwriteModeTheSelectionGoesAndTheUnitsAreInserted) {
    SelectBC();
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    root_->GetEditSetup().SetInsertMode(CEditParaCursor::kInsertModeOverwrite);
    EXPECT_EQ(Type(u"XY"), 1);
    // Only the selection is removed. Had X and Y also overwritten what follows, d and e would be
    // gone and the text would be "aXYf".
    EXPECT_EQ(BodyText(), u"aXYdef");
}

TEST_F(SelectionTypingTest, InCorrectionModeTheSelectedTextGoesIntoADeletionMarkBeforeTheTypedOne) {
    SelectBC();
    testing::DocumentState document;
    document.word = IEditDocumentSite::kCorrectionModeBit;
    root_->SetDocumentSite(&document);
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    EXPECT_EQ(Type(u"X"), 1);
    CTextFieldAccess fields(Body(), nullptr);
    // The mark for the removed text stands where the selection began, with "bc" as its first
    // parameter text.
    ASSERT_EQ(fields.GetFieldKind(1), 66);
    std::array<char16_t, 8> text{};
    ASSERT_EQ(fields.GetParamText(1, 0, text.data(), 8, nullptr), 2);
    EXPECT_EQ(std::u16string(text.data(), 2), u"bc");
    // The mark for the typed text begins where the first mark's code and parameters end, so its
    // index is computed, not fixed.
    const int32_t inserted = fields.SkipFieldAndParams(1);
    ASSERT_EQ(fields.GetFieldKind(inserted), 65);
    ASSERT_EQ(fields.GetParamText(inserted, 0, text.data(), 8, nullptr), 1);
    EXPECT_EQ(text[0], u'X');
    // The codes of both marks are part of the body text, so only the tail behind them is compared.
    EXPECT_EQ(BodyText().substr(BodyText().size() - 3), u"def");
    root_->SetDocumentSite(nullptr);
}

TEST_F(SelectionTypingTest, ARectangleRangeIsNotReplaced) {
    SetBodyText(u"abcdef");
    PlaceCaret(1);
    CEditCaret& caret = root_->GetCaret();
    ASSERT_EQ(root_->GetEditCursor().PrepareCaret(caret), 1);
    // The range is begun with its own type before the extending move, so the move extends this
    // range and starts no ordinary one.
    ASSERT_EQ(caret.BeginRange(5), 1);
    ASSERT_EQ(caret.Move(3, CEditCaret::kSelectExtend), 1);
    ASSERT_TRUE(caret.HasOpenRange());
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    log_.beeps = 0;
    // The typing fails as a whole: the range is not cancelled in favour of an insertion at the
    // caret, as it is when the switch is off.
    EXPECT_EQ(Type(u"X"), 0);
    EXPECT_EQ(root_->GetEditCursor().GetError(), 108);
    EXPECT_EQ(BodyText(), u"abcdef");
    EXPECT_GE(log_.beeps, 1);
}

TEST_F(SelectionTypingTest, InFunctionModeNineTheSelectionIsLeftAlone) {
    SelectBC();
    Control().SetSelectionEdit(1);
    root_->GetEditSetup().SetReplaceSelected(true);
    ASSERT_EQ(Control().SetFunctionMode(9), 1);
    // The mode alone changes the answer: both settings are on and the range stays open.
    EXPECT_FALSE(root_->GetCaret().HasSelectionToReplace(0));
    EXPECT_TRUE(root_->GetCaret().HasOpenRange());
}

}  // namespace
}  // namespace vlk
