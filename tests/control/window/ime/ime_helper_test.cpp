/*
 * Checks the control's input-method helper against a scripted input method: who owns the window's
 * context, how modes are saved and restored, how composition messages become a display on the
 * active sheet and text in the body, and how mouse events travel back to the library. Messages are
 * posted to the control's window and pumped, after which the tests read the helper, the document
 * and the log of library calls. Reading the log empties it, so a test that counts calls takes the
 * log just before the step it measures. The context, its modes and the scripted failures or
 * answers are shared state that carries over from step to step within a test.
 */
#include "control/window/ime/ime_helper.h"

#include <gtest/gtest.h>

#include "control/core/shell/control_document_site.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/input_style.h"
#include "control/styles/font_table.h"
#include "control/view/panes/view_settings.h"
#include "control/window/ime/composition_display.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "control/window/tiles/tile_child.h"
#include "platform/win/input_state.h"
#include "tests/control/window/ime/ime_fixture.h"

namespace vlk {
namespace {

namespace ime = plat::ime;
using ime::ModeKind;

class ImeHelperTest : public testing::ImeFixture {
protected:
    // The order kanji, word, dictionary is the one Modes returns, so the arrays in the tests can
    // be compared directly. A failing ASSERT here leaves only this helper; the calling test goes
    // on.
    void SetModes(ime::Context context, int32_t kanji, int32_t word, int32_t dic) {
        ASSERT_EQ(ime::IvSetMode(context, ModeKind::kKanji, kanji), 0);
        ASSERT_EQ(ime::IvSetMode(context, ModeKind::kWord, word), 0);
        ASSERT_EQ(ime::IvSetMode(context, ModeKind::kDictionary, dic), 0);
    }
    // The active sheet's device point `quarters` quarter cells along the shown composition's
    // first line, half a cell across it.
    plat::gfx::Point CompositionPoint(int32_t quarters) {
        const CAWmesegBase& display = *Ime().GetComposition();
        const int32_t cell = display.GetSize().width;
        const plat::gfx::Point origin = display.GetOrigin();
        plat::gfx::Point device;
        // Multiplying before dividing keeps the fraction of a cell: 11 quarters is 2 3/4 cells,
        // the second half of character 3, 1 is the first half of character 1, and 40 is ten cells,
        // past a short composition.
        EXPECT_NE(FirstTile().GetActiveSheet()->LogicalToDevicePoint(
                      {origin.x + cell * quarters / 4, origin.y + cell / 2}, device),
                  0);
        return device;
    }
    std::array<int32_t, 3> Modes(ime::Context context) {
        return {ime::IvGetMode(context, ModeKind::kKanji), ime::IvGetMode(context, ModeKind::kWord),
                ime::IvGetMode(context, ModeKind::kDictionary)};
    }
};

TEST_F(ImeHelperTest, TheWindowTakesItsOwnContextOpenAndGivesThePreviousBack) {
    const ime::Context own = Own();
    ASSERT_NE(own, 0u);
    EXPECT_NE(Ime().GetPreviousContext(), 0u);
    EXPECT_NE(Ime().GetPreviousContext(), own);
    EXPECT_EQ(WindowContext(), own);
    EXPECT_EQ(ime::IvIsOpen(own), 1);

    const ime::Context previous = Ime().GetPreviousContext();
    (void)ime::TakeIvCalls();
    Ime().RestorePreviousContext();
    // One take has to name all three ordinals, because CallsOf drops the calls it does not return.
    // Their order matters: the window is detached before the context is destroyed, and only then
    // does the previous context go back on.
    const auto calls = CallsOf({ime::kOrdDetachWindow, ime::kOrdDestroyContext, ime::kOrdAssociateContext});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (ime::IvCall{ime::kOrdDetachWindow, own, {Window(), 0}, {}}));
    EXPECT_EQ(calls[1].ordinal, ime::kOrdDestroyContext);
    EXPECT_EQ(calls[2], (ime::IvCall{ime::kOrdAssociateContext, previous, {Window()}, {}}));
    EXPECT_EQ(WindowContext(), previous);
    EXPECT_EQ(ime::IvOpen(own), -1);  // destroyed
}

TEST_F(ImeHelperTest, TheOwnContextGoesWithTheControlEvenWhileTheInputMethodIsOff) {
    const ime::Context own = Own();
    const ime::Context previous = Ime().GetPreviousContext();
    ASSERT_TRUE(Ime().SaveImeState());
    // Kind 1 takes the context off the window, so at the restore below the window no longer points
    // to the own context. The helper has to destroy it from its own record, or it would outlive
    // the control.
    ASSERT_EQ(Ime().SetImeInputState(1), 1);
    ASSERT_EQ(WindowContext(), 0u);
    Ime().RestorePreviousContext();
    EXPECT_EQ(ime::IvOpen(own), -1);  // destroyed
    EXPECT_EQ(WindowContext(), previous);
    EXPECT_TRUE(Ime().GetSavedStates().empty());  // no state names the destroyed context

    // Attached again; a context someone else put on the window meanwhile stays there.
    Ime().Attach();
    const ime::Context again = Own();
    ASSERT_NE(again, 0u);
    const ime::Context other = ime::IvCreateContext();
    (void)ime::IvAssociateContext(Window(), other);
    // The own context is destroyed here as well, but the window is left alone: the previous
    // context goes back only when the window holds the own context or none, as in the cases
    // before.
    Ime().RestorePreviousContext();
    EXPECT_EQ(ime::IvOpen(again), -1);
    EXPECT_EQ(WindowContext(), other);
}

TEST_F(ImeHelperTest, LeavingTypingModesTurnsTheInputMethodOffAndComingBackRestoresItsModes) {
    const ime::Context own = Own();
    SetModes(own, 3, 2, 1);
    // The focus has to be in the sheet first, since a mode switch leaves the input method alone
    // without it, as the end of this test shows.
    plat::win::SetFocus(FirstTile().GetActiveSheet()->GetHandle());

    ASSERT_EQ(Control().SetFunctionMode(10), 1);
    EXPECT_EQ(WindowContext(), 0u);
    ASSERT_EQ(Ime().GetSavedStates().size(), 1u);
    // Changed meanwhile, then given back by the switch to mode 1.
    SetModes(own, 5, 0, 0);
    // Closing the context as well as changing its modes shows that the switch back opens it again
    // and does not only write the three numbers.
    ASSERT_EQ(ime::IvClose(own), 0);
    ASSERT_EQ(Control().SetFunctionMode(1), 1);
    EXPECT_EQ(WindowContext(), own);
    EXPECT_EQ(ime::IvIsOpen(own), 1);
    EXPECT_EQ(Modes(own), (std::array<int32_t, 3>{3, 2, 1}));
    EXPECT_TRUE(Ime().GetSavedStates().empty());

    // Without the focus the switch leaves the input method alone.
    plat::win::SetFocus(0);
    ASSERT_EQ(Control().SetFunctionMode(10), 1);
    EXPECT_EQ(WindowContext(), own);
}

TEST_F(ImeHelperTest, SwitchingBetweenTypingModesGivesTheWindowItsOwnContextBack) {
    const ime::Context own = Own();
    plat::win::SetFocus(FirstTile().GetActiveSheet()->GetHandle());
    ASSERT_EQ(Control().GetFunctionMode(), 1);
    (void)ime::IvAssociateContext(Window(), 0);  // the window lost its context meanwhile
    // Nothing was saved before this switch, so the own context has to come back without a record
    // to pop, and no record may be left behind.
    ASSERT_EQ(Control().SetFunctionMode(9), 1);
    EXPECT_EQ(WindowContext(), own);
    EXPECT_TRUE(Ime().GetSavedStates().empty());
}

TEST_F(ImeHelperTest, SavingAndRestoringStates) {
    const ime::Context own = Own();
    SetModes(own, 4, 1, 1);

    // A mode that cannot be read: nothing is pushed.
    ime::SetFailing(ime::kOrdGetWordModeOf, true);
    // The failure hits the second of the three modes, after the kanji mode could already be read.
    // No half-filled record may reach the stack, because a later restore would write it back.
    EXPECT_FALSE(Ime().SaveImeState());
    EXPECT_TRUE(Ime().GetSavedStates().empty());
    // The scripted failure lasts until it is switched off; left on, the saves below would fail for
    // the wrong reason.
    ime::SetFailing(ime::kOrdGetWordModeOf, false);

    // Another context on the window: refused.
    const ime::Context other = ime::IvCreateContext();
    (void)ime::IvAssociateContext(Window(), other);
    EXPECT_FALSE(Ime().SaveImeState());
    // No context: an invalid record, whose restore dissociates the window again.
    (void)ime::IvAssociateContext(Window(), 0);
    ASSERT_TRUE(Ime().SaveImeState());
    const CImeHelper::SavedState invalid = Ime().GetSavedStates().back();
    // The record names the helper's own context although the window had none. The zero valid flag
    // and the kanji mode of -1 mark that no modes were read, so a restore must not write them.
    EXPECT_EQ(invalid.context, own);
    EXPECT_EQ(invalid.valid, 0);
    EXPECT_EQ(invalid.kanjiMode, -1);
    (void)ime::IvAssociateContext(Window(), own);
    EXPECT_TRUE(Ime().RestoreState());
    EXPECT_EQ(WindowContext(), 0u);

    // A setter failing stops the restore after the kanji mode.
    (void)ime::IvAssociateContext(Window(), own);
    ASSERT_TRUE(Ime().SaveImeState());
    SetModes(own, 0, 0, 0);
    ime::SetFailing(ime::kOrdSetWordMode, true);
    EXPECT_FALSE(Ime().RestoreState());
    // Saved as 4, 1, 1 and then set to 0, 0, 0: the kanji mode is written first, the word mode
    // fails, and the dictionary mode is never reached. The context stays partly restored, so a
    // caller has to heed the false.
    EXPECT_EQ(Modes(own), (std::array<int32_t, 3>{4, 0, 0}));
    ime::SetFailing(ime::kOrdSetWordMode, false);

    // An empty stack in function mode 1 brings the own context back to the window.
    (void)ime::IvAssociateContext(Window(), 0);
    // The failed restore above has used up its record, so the stack is empty here. The result is
    // false even though the window gets its context back: it tells whether a record was restored,
    // not whether the window changed.
    EXPECT_FALSE(Ime().RestoreState());
    EXPECT_EQ(WindowContext(), own);
}

TEST_F(ImeHelperTest, InputStatesByKind) {
    const ime::Context own = Own();
    struct Case {
        int32_t kind;
        int32_t result;
        std::array<int32_t, 3> modes;
    };
    // Each case starts from 9, 7, 7, so a value still there was not touched. Kinds 2 and 6 set the
    // kanji mode to the kind less 1 and clear the other two. Kinds 7 and 11 set the word mode to
    // the kind less 6, clear the dictionary mode and keep the kanji mode at 9. Kind 12 sets the
    // dictionary mode to 1 and clears the word mode. Kind 13 is refused and changes nothing.
    const Case cases[] = {
        {2, 1, {1, 0, 0}}, {6, 1, {5, 0, 0}}, {7, 1, {9, 1, 0}}, {11, 1, {9, 5, 0}}, {12, 1, {9, 0, 1}}, {13, 0, {9, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetModes(own, 9, 7, 7);
        (void)ime::IvAssociateContext(Window(), 0);  // kinds 2-12 associate the own context first
        EXPECT_EQ(Ime().SetImeInputState(c.kind), c.result);
        EXPECT_EQ(Modes(own), c.modes);
    }
    (void)ime::IvAssociateContext(Window(), own);
    EXPECT_EQ(Ime().SetImeInputState(1), 1);
    EXPECT_EQ(WindowContext(), 0u);
    // The second call finds no context on the window to take off and answers 0, so the result
    // tells whether something changed.
    EXPECT_EQ(Ime().SetImeInputState(1), 0);
}

TEST_F(ImeHelperTest, ConfirmedTextGoesToTheDocumentAtTheCaret) {
    Start();
    ASSERT_TRUE(Ime().HasComposition());
    EXPECT_TRUE(Ime().ShowsCompositionOn(FirstTile().GetActiveSheet()));
    EXPECT_EQ(CallsOf({ime::kOrdNotify}), (std::vector<ime::IvCall>{{ime::kOrdNotify, Own(), {1319, 0}, {}}}));

    Compose(u"かんじ", {0, 1, 1}, 3);
    const CAWmesegBase& display = *Ime().GetComposition();
    EXPECT_EQ(std::u16string(display.GetChars().begin(), display.GetChars().end()), u"かんじ");
    // The target is found from the attributes, not sent as a position: in 0, 1, 1 the first 1
    // stands at index 1.
    EXPECT_EQ(display.GetTargetIndex(), 1);  // the first unit of attribute 1
    EXPECT_EQ(display.GetCursorIndex(), 3);

    const std::u16string before = BodyText();
    Commit(u"漢字");
    EXPECT_EQ(BodyText(), u"漢字" + before);
    // A result does not end the composition. The display stays with no characters in it, ready for
    // the next input, until the end message arrives.
    ASSERT_TRUE(Ime().HasComposition());
    EXPECT_EQ(Ime().GetComposition()->GetLength(), 0);

    // A result and a new composition together: the text goes in, the display shows the rest.
    Commit(u"を", u"かく");
    // を lands behind 漢字 and not before it, so the caret has moved past the first result.
    EXPECT_EQ(BodyText(), u"漢字を" + before);
    EXPECT_EQ(Ime().GetComposition()->GetLength(), 2);

    End();
    EXPECT_FALSE(Ime().HasComposition());
}

TEST_F(ImeHelperTest, AResultStillQueuedWhenTheCompositionEndsGoesIn) {
    const std::u16string before = BodyText();
    ime::CompositionRecord result;
    result.flags = ime::GCS_RESULTSTR;
    result.result = u"漢字";
    ime::CompositionRecord next;
    next.flags = ime::GCS_COMPSTR | ime::GCS_CURSORPOS;
    next.composition = u"か";
    next.cursor = 1;
    // All four messages are queued before the pump runs, so the end is already waiting while the
    // result is handled. The confirmed 漢字 must still reach the body, while the unconfirmed か is
    // dropped with the composition.
    ASSERT_TRUE(ime::PostStartComposition(Window()));
    ASSERT_TRUE(ime::PostComposition(Window(), result));
    ASSERT_TRUE(ime::PostComposition(Window(), next));
    ASSERT_TRUE(ime::PostEndComposition(Window()));
    PumpMessages();
    EXPECT_EQ(BodyText(), u"漢字" + before);
    EXPECT_FALSE(Ime().HasComposition());
}

TEST_F(ImeHelperTest, CompositionsAreIgnoredInThePrintScreenTypeAndWhileInputIsBlocked) {
    Manager().GetDefaultViewSettings()->SetScreenType(2);
    // In screen type 2 the start makes no display and also closes the own context, which the check
    // of IvIsOpen below relies on.
    Start();
    EXPECT_FALSE(Ime().HasComposition());
    EXPECT_EQ(ime::IvIsOpen(Own()), 0);
    Manager().GetDefaultViewSettings()->SetScreenType(1);

    Control().SetInputBlocked(true);
    const std::u16string before = BodyText();
    Start();
    EXPECT_FALSE(Ime().HasComposition());
    // Blocking input has to stop the result as well as the display: the text would otherwise enter
    // the body without any composition having been shown.
    Commit(u"漢字");
    EXPECT_EQ(BodyText(), before);
    Control().SetInputBlocked(false);
}

// Counts the pauses and resumes of the document's passed-time clock.
class ClockSite final : public IControlDocumentSite {
public:
    void ResetForEmptyDocument(bool) override {}
    std::u16string DocumentPath() const override { return {}; }
    void PausePassedTime() override { ++pauses; }
    void ResumePassedTime() override { ++resumes; }
    int pauses = 0;
    int resumes = 0;
};

TEST_F(ImeHelperTest, OneCompositionPausesThePassedTimeOnce) {
    ClockSite site;
    Control().SetDocumentSite(&site);
    Start();
    // The clock must be paused once for a composition, however many starts arrive; a second pause
    // would have no resume to match it. The second End below is the same rule from the other side.
    Start();  // a second start before the end
    EXPECT_EQ(site.pauses, 1);
    End();
    End();
    EXPECT_EQ(site.resumes, 1);
    // The site lives on this test's stack while the control lives on into TearDown, so the pointer
    // has to be taken back before the test returns.
    Control().SetDocumentSite(nullptr);
}

TEST_F(ImeHelperTest, TheInputMethodLearnsTheFontsAndWhereToPutItsCandidates) {
    Start();
    ime::CompositionFont japanese;
    ime::CompositionFont roman;
    ASSERT_TRUE(ime::GetSetCompositionFonts(Own(), japanese, roman));
    EXPECT_EQ(japanese.escapement, 0);  // horizontal writing
    // Both names agree here because the input style has not been given separate fonts; the next
    // test sets two different ones.
    EXPECT_EQ(japanese.faceName, roman.faceName);

    Compose(u"かんじ", {0, 1, 1}, 3);
    ime::CompositionWindow placed;
    ASSERT_TRUE(ime::GetSetCompositionWindow(Own(), placed));
    EXPECT_EQ(placed.index, 0u);
    EXPECT_EQ(placed.style, 0x80u);
    // The target clause (the second character) in the control window's client points, on its
    // line's band.
    const CAWmesegBase& display = *Ime().GetComposition();
    CTileSheet& sheet = *FirstTile().GetActiveSheet();
    const plat::gfx::Point origin = display.GetOrigin();
    plat::gfx::Point device;
    // The expected point goes through three steps: the sheet's logical units to its device pixels,
    // those to the screen, and the screen to the control window's client area. The sheet is a
    // child window, so its own pixels would be off by its place in the control. Attributes 0, 1, 1
    // put the target one cell right of the origin.
    ASSERT_NE(sheet.LogicalToDevicePoint({origin.x + display.GetSize().width, origin.y}, device), 0);
    const plat::gfx::Point screen = *plat::win::ClientToScreen(sheet.GetHandle(), device);
    EXPECT_EQ(placed.point, *plat::win::ScreenToClient(Window(), screen));
    EXPECT_EQ(placed.rect.top, placed.point.y);
    EXPECT_GT(placed.rect.bottom, placed.rect.top);
}

TEST_F(ImeHelperTest, TheInputMethodTakesTheJapaneseAndRomanFontsOfTheInputStyle) {
    CInputStyle& style = GetEditRoot(Control())->GetEditSetup().GetInputStyle();
    CFontTable* table = style.FontTable();
    ASSERT_NE(table, nullptr);
    int16_t japanese = -1;
    int16_t roman = -1;
    // The font table's names carry a style after a comma, while the input method is given the face
    // name alone: "IPAGothic,Regular" arrives as "IPAGothic".
    ASSERT_EQ(table->FindOrAddByName(japanese, u"IPAGothic,Regular"), 1);
    ASSERT_EQ(table->FindOrAddByName(roman, u"DejaVu Sans,Book"), 1);
    // Both slots are filled before the composition starts, because the fonts are read from the
    // input style and handed over at the start.
    style.SetFontForSlot(japanese, CInputStyle::kJapaneseSlot);
    style.SetFontForSlot(roman, CInputStyle::kRomanSlot);
    Start();
    ime::CompositionFont japaneseFont;
    ime::CompositionFont romanFont;
    ASSERT_TRUE(ime::GetSetCompositionFonts(Own(), japaneseFont, romanFont));
    EXPECT_EQ(japaneseFont.faceName, u"IPAGothic");
    EXPECT_EQ(romanFont.faceName, u"DejaVu Sans");
}

TEST_F(ImeHelperTest, ALongCompositionIsCutToWhatTheDisplayKeeps) {
    Start();
    // Several values are out of step with the text on purpose: 200 characters are more than the
    // display keeps, there is one attribute for all of them, and the change start of 300 lies past
    // the end. Text and cursor are both cut to kMaxChars, and the single attribute still makes
    // index 0 the target.
    Compose(std::u16string(200, u'あ'), {1}, 200, 300);
    const CAWmesegBase& display = *Ime().GetComposition();
    EXPECT_EQ(display.GetLength(), CAWmesegBase::kMaxChars);
    EXPECT_EQ(display.GetCursorIndex(), CAWmesegBase::kMaxChars);
    EXPECT_EQ(display.GetTargetIndex(), 0);
}

TEST_F(ImeHelperTest, FinishingEndsTheCompositionOnce) {
    EXPECT_FALSE(Ime().FinishComposition());
    Start();
    Compose(u"かな", {0, 0}, 2);
    (void)ime::TakeIvCalls();
    // The result tells whether there was a composition to finish, which is why the calls before
    // the start and after this one are false. The library gets one close and one complete, and the
    // display is gone without waiting for an end message.
    EXPECT_TRUE(Ime().FinishComposition());
    EXPECT_FALSE(Ime().HasComposition());
    EXPECT_EQ(CallsOf({ime::kOrdCloseComposition, ime::kOrdCompleteComposition}).size(), 2u);
    EXPECT_FALSE(Ime().FinishComposition());
}

TEST_F(ImeHelperTest, PanesRebuiltUnderACompositionEndItWithoutTouchingTheOldSheet) {
    Start();
    Compose(u"かな", {0, 0}, 2);
    (void)ime::TakeIvCalls();
    RebindPanesToDocument(Control(), true);  // a document change that does not finish first
    // The rebuild replaces the sheets, so the pointer has to be fetched again; one kept from
    // before would be stale.
    CTileSheet* fresh = FirstTile().GetActiveSheet();
    ASSERT_NE(fresh, nullptr);

    Compose(u"かなに", {0, 0, 0}, 3);
    // The change message is the first moment the helper meets the missing sheet. It drops the
    // composition instead of moving it to the new sheet, and closes it in the library too, so that
    // both sides agree that nothing is being composed.
    EXPECT_FALSE(Ime().HasComposition());
    EXPECT_FALSE(Ime().ShowsCompositionOn(fresh));
    EXPECT_EQ(CallsOf({ime::kOrdCloseComposition, ime::kOrdCompleteComposition}).size(), 2u);
    // The end message still comes for a composition the helper has already dropped, and must do no
    // harm.
    End();

    // The next composition shows on the new sheet.
    Start();
    Compose(u"あ", {1}, 1);
    EXPECT_TRUE(Ime().ShowsCompositionOn(fresh));

    // Finishing one whose sheet went ends it without drawing there.
    RebindPanesToDocument(Control(), true);
    (void)ime::TakeIvCalls();
    // Finishing still answers true and still tells the library, although the sheet that showed the
    // composition is gone.
    EXPECT_TRUE(Ime().FinishComposition());
    EXPECT_EQ(CallsOf({ime::kOrdCloseComposition, ime::kOrdCompleteComposition}).size(), 2u);
    EXPECT_FALSE(Ime().HasComposition());
}

TEST_F(ImeHelperTest, ClicksOnTheCompositionGoToTheInputMethod) {
    Start();
    Compose(u"にほんご", {0, 0, 0, 0}, 4);
    CTileSheet& sheet = *FirstTile().GetActiveSheet();
    // Points in the second half of the third character and the first half of the first.
    const plat::gfx::Point secondHalf = CompositionPoint(11);
    const plat::gfx::Point firstHalf = CompositionPoint(1);

    // These are the Win32 key flags of a mouse message; 0x01 and 0x02 in the cases below are the
    // left and right buttons held.
    constexpr uint32_t kShift = 0x04;
    constexpr uint32_t kCtrl = 0x08;
    struct Case {
        bool (CImeHelper::*handler)(CTileSheet&, plat::gfx::Point, uint32_t);
        plat::gfx::Point point;
        uint32_t keys;
        // The arguments of the one library call expected: the event code, the character counted
        // from 1, and 0 for its first half or 1 for its second.
        std::vector<int64_t> args;
    };
    // The code is a base for the event plus 0x100 for Shift and 0x200 for Ctrl: a right release is
    // 18, or 0x12, so with both keys it becomes 0x312. A move adds 4 for the left button and 16
    // for the right: both held with Shift give 0x14 + 0x100 = 0x114.
    const Case cases[] = {
        {&CImeHelper::OnRButtonUp, secondHalf, kCtrl | kShift, {0x312, 3, 1}},
        {&CImeHelper::OnRButtonUp, firstHalf, 0, {18, 1, 0}},
        {&CImeHelper::OnLButtonDown, secondHalf, kShift, {0x101, 3, 1}},
        {&CImeHelper::OnLButtonDblClk, secondHalf, 0, {2, 3, 1}},
        {&CImeHelper::OnLButtonUp, secondHalf, kCtrl, {0x203, 3, 1}},
        {&CImeHelper::OnRButtonDblClk, secondHalf, 0, {19, 3, 1}},
        {&CImeHelper::ImeRightButton, secondHalf, 0, {17, 3, 1}},
        {&CImeHelper::PassMouseMoveToIme, secondHalf, 0x01, {4, 3, 1}},
        {&CImeHelper::PassMouseMoveToIme, firstHalf, 0x03 | kShift, {0x114, 1, 0}},
        {&CImeHelper::PassMouseMoveToIme, secondHalf, 0, {0, 3, 1}},
    };
    // An answer of 0 means the library took the event, so the handler returns true and the
    // composition lives on through the whole table.
    ime::SetMouseEventResult(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        (void)ime::TakeIvCalls();
        EXPECT_TRUE((Ime().*c.handler)(sheet, c.point, c.keys));
        EXPECT_EQ(CallsOf({ime::kOrdMouseEvent}), (std::vector<ime::IvCall>{{ime::kOrdMouseEvent, Own(), c.args, {}}}));
    }

    // Off the characters nothing is sent; a left press the library does not take finishes.
    const plat::gfx::Point away = CompositionPoint(40);
    EXPECT_FALSE(Ime().OnRButtonUp(sheet, away, 0));
    EXPECT_TRUE(CallsOf({ime::kOrdMouseEvent}).empty());
    ime::SetMouseEventResult(1);
    // With the answer 1 the handler returns false and the composition is finished, so the press is
    // left for the sheet to handle.
    EXPECT_FALSE(Ime().OnLButtonDown(sheet, secondHalf, 0));
    EXPECT_FALSE(Ime().HasComposition());
}

TEST_F(ImeHelperTest, ButtonMessagesOfTheSheetReachTheCompositionFirst) {
    Start();
    Compose(u"にほんご", {0, 0, 0, 0}, 4);
    CTileSheet& sheet = *FirstTile().GetActiveSheet();
    const plat::gfx::Point second = CompositionPoint(7);  // the second half of the second character
    // A mouse message carries x in the low and y in the high 16 bits. Masking both keeps the sign
    // bits of a negative coordinate out of the other half.
    const intptr_t point =
        static_cast<intptr_t>((static_cast<uint32_t>(second.y & 0xFFFF) << 16) | static_cast<uint32_t>(second.x & 0xFFFF));
    constexpr uintptr_t kShiftControl = 0x04 | 0x08;
    const struct {
        uint32_t message;
        int64_t code;
    } cases[] = {
        {plat::win::WM_LBUTTONDOWN, 0x301}, {plat::win::WM_LBUTTONUP, 0x303}, {plat::win::WM_LBUTTONDBLCLK, 0x302},
        {plat::win::WM_RBUTTONDOWN, 0x311}, {plat::win::WM_RBUTTONUP, 0x312}, {plat::win::WM_RBUTTONDBLCLK, 0x313},
        {plat::win::WM_MOUSEMOVE, 0x300},
    };
    ime::SetMouseEventResult(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        (void)ime::TakeIvCalls();
        EXPECT_EQ(plat::win::SendMessage(sheet.GetHandle(), c.message, kShiftControl, point), 0);
        EXPECT_EQ(CallsOf({ime::kOrdMouseEvent}),
                  (std::vector<ime::IvCall>{{ime::kOrdMouseEvent, Own(), {c.code, 2, 1}, {}}}));
    }
    // A left press the library leaves finishes the composition; so does the end of a drag the
    // sheet holds, without the library hearing of it.
    struct Finish {
        uint32_t message;
        bool capture;
        // A press is offered to the library before the composition is finished, hence 1. While the
        // sheet holds the capture, a release or a move belongs to the sheet's own drag, so the
        // library is not asked and the count is 0.
        size_t mouseEvents;
    };
    for (const Finish& f : {Finish{plat::win::WM_LBUTTONDOWN, false, 1}, Finish{plat::win::WM_LBUTTONUP, true, 0},
                            Finish{plat::win::WM_MOUSEMOVE, true, 0}}) {
        SCOPED_TRACE(f.message);
        Start();
        Compose(u"にほんご", {0, 0, 0, 0}, 4);
        ime::SetMouseEventResult(1);
        if (f.capture) (void)plat::win::SetCapture(sheet.GetHandle());
        (void)ime::TakeIvCalls();
        (void)plat::win::SendMessage(sheet.GetHandle(), f.message, 0, point);
        EXPECT_FALSE(Ime().HasComposition());
        EXPECT_EQ(CallsOf({ime::kOrdMouseEvent}).size(), f.mouseEvents);
        (void)plat::win::ReleaseCapture();
        End();
    }
}

TEST_F(ImeHelperTest, SchoolDictionariesByName) {
    struct Case {
        std::u16string name;
        int32_t number;
    };
    // The number 9 stands for a name that matches none of the numbered dictionaries, as 辞書 alone
    // does.
    const Case cases[] = {{u"標準辞書(先生用)", 0}, {u"１・２年生辞書", 7}, {u"３・４年生辞書", 8}, {u"辞書", 9}, {u"", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CImeHelper::SchoolDictionaryNumber(c.name), c.number);
        // Without the dictionary in the library the number comes back and nothing is selected.
        EXPECT_EQ(Ime().XvlSetSclDicname(c.name), c.number);
        EXPECT_EQ(ime::SelectedSchoolDictionary(Own()), -1);
    }
    // A usable dictionary is named and selected; one that is not usable is left alone.
    ime::AddSchoolDictionary(7, u"", true);
    ime::AddSchoolDictionary(8, u"", false);
    EXPECT_EQ(Ime().XvlSetSclDicname(u"１・２年生辞書"), 7);
    EXPECT_EQ(ime::SelectedSchoolDictionary(Own()), 7);
    EXPECT_EQ(ime::SchoolDictionaryName(7), u"１・２年生辞書");
    EXPECT_EQ(Ime().XvlSetSclDicname(u"３・４年生辞書"), 8);
    // The refused dictionary 8 does not clear the earlier choice: 7 stays selected even though the
    // call above returned 8.
    EXPECT_EQ(ime::SelectedSchoolDictionary(Own()), 7);

    EXPECT_FALSE(Ime().XvlIsSclDicname());  // property 2 is 0
    ime::SetQuery(0x2001, 1);
    EXPECT_FALSE(Ime().XvlIsSclDicname());  // the last asked, 0, is missing
    ime::AddSchoolDictionary(0, u"", true);
    // The answer turns true although dictionary 8 is still unusable, because only the last one
    // asked counts.
    EXPECT_TRUE(Ime().XvlIsSclDicname());
}

TEST_F(ImeHelperTest, PropertiesAndModeReaders) {
    const ime::Context own = Own();
    SetModes(own, 2, 3, 4);
    // The modes are already 2, 3 and 4 here, yet the reader answers -1 as long as property 2 is 0.
    // Once the query behind it gives 6, the same readers return the real values further down.
    EXPECT_EQ(Ime().XvlGetIMEKanjiMode(), -1);  // property 2 is 0
    ime::SetCapability(1);
    ime::SetQuery(0x10000, 0x37);
    ime::SetQuery(0x2001, 6);
    ime::SetQuery(0x801, 0x2);
    ime::SetQuery(0x1001, 0x100);
    ime::SetProperty(242, 11);
    ime::SetProperty(246, 13);
    // Some properties are reduced before they are returned: mode 1 gives 7 out of 0x37, and modes
    // 10 and 20 give a plain 1 for the flags 0x2 and 0x100. Modes 2, 11 and 22 pass their value
    // through, and the unknown mode 3 reads 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 7}, {2, 6}, {10, 1}, {11, 11}, {20, 1}, {21, 0}, {22, 13}, {3, 0}};
    for (const auto& [mode, value] : cases) EXPECT_EQ(Ime().XvlIMEGetPrty(mode), value) << mode;
    EXPECT_EQ(Ime().XvlGetIMEKanjiMode(), 2);
    EXPECT_EQ(Ime().XvlGetIMEWordMode(), 3);
    EXPECT_EQ(Ime().XvlGetIMEDicMode(), 4);

    // The function keys toggle through property 244.
    Ime().XvlIMEFunctionKey();
    EXPECT_EQ(Ime().XvlIMEGetPrty(21), 1);
    Ime().XvlIMEFunctionKey();
    EXPECT_EQ(Ime().XvlIMEGetPrty(21), 0);

    // Another context on the window: every property reads 0.
    (void)ime::IvAssociateContext(Window(), ime::IvCreateContext());
    EXPECT_EQ(Ime().XvlIMEGetPrty(2), 0);
    // This follows from the line before: property 2 reads 0 again, so the kanji reader falls back
    // to -1 although the own context still holds 2.
    EXPECT_EQ(Ime().XvlGetIMEKanjiMode(), -1);
}

TEST_F(ImeHelperTest, KanjiInputKindsWithAndWithoutTheCapability) {
    const ime::Context own = Own();
    using Calls = std::vector<ime::IvCall>;
    // Empties the log, runs one method and returns its mode calls in the order they were made, so
    // the comparisons below check the order as well as the arguments.
    const auto run = [&](void (CImeHelper::*method)()) {
        (void)ime::TakeIvCalls();
        (Ime().*method)();
        return CallsOf({ime::kOrdSetInputMode331, ime::kOrdSetInputMode333, ime::kOrdSetWordMode, ime::kOrdSetKanjiMode,
                        ime::kOrdSetKanaInput, ime::kOrdSetAlphaMode, ime::kOrdOpen});
    };
    EXPECT_EQ(run(&CImeHelper::XvlRomanKanjiOn),
              (Calls{{ime::kOrdSetInputMode331, own, {0x10001}, {}}, {ime::kOrdSetWordMode, own, {0}, {}}}));
    EXPECT_EQ(run(&CImeHelper::XvlKanaKanjiOn), (Calls{{ime::kOrdSetInputMode331, own, {0x10001}, {}},
                                                      {ime::kOrdSetWordMode, own, {0}, {}},
                                                      {ime::kOrdSetKanaInput, own, {1}, {}}}));
    EXPECT_EQ(run(&CImeHelper::XvlEigoSujiOn),
              (Calls{{ime::kOrdSetInputMode331, own, {2}, {}}, {ime::kOrdSetWordMode, own, {0}, {}}}));
    // With the capability the input mode goes through the 333 call instead of 331, and the kanji
    // mode is set as well. Only the kana kind then opens the input method; the other adds the
    // alpha mode, and its input mode changes from 2 to 0x10002.
    ime::SetCapability(1);
    EXPECT_EQ(run(&CImeHelper::XvlKanaKanjiOn),
              (Calls{{ime::kOrdSetInputMode333, own, {0x10001}, {}}, {ime::kOrdSetWordMode, own, {0}, {}},
                     {ime::kOrdSetKanjiMode, own, {1}, {}}, {ime::kOrdSetKanaInput, own, {1}, {}}, {ime::kOrdOpen, own, {}, {}}}));
    EXPECT_EQ(run(&CImeHelper::XvlEigoSujiOn),
              (Calls{{ime::kOrdSetInputMode333, own, {0x10002}, {}}, {ime::kOrdSetWordMode, own, {0}, {}},
                     {ime::kOrdSetKanjiMode, own, {1}, {}}, {ime::kOrdSetAlphaMode, own, {2}, {}}}));

    // The palette, kana table and symbols open the input method first.
    (void)ime::TakeIvCalls();
    Ime().XvlClickPallete();
    Ime().XvlAIUEO();
    // Each of the two commands has its own open before it, even though the first has already
    // opened the context. The second command is logged with 0 in place of a context.
    EXPECT_EQ(CallsOf({ime::kOrdOpen, ime::kOrdCommand, ime::kOrdInputCommand}),
              (Calls{{ime::kOrdOpen, own, {}, {}}, {ime::kOrdCommand, own, {182}, {}}, {ime::kOrdOpen, own, {}, {}},
                     {ime::kOrdInputCommand, 0, {1}, {}}}));
    Ime().XvlSetIME(0);
    EXPECT_EQ(ime::IvIsOpen(own), 0);
    // The input method is closed at this point, so the check shows that a value other than 0 or 1
    // does not open it.
    Ime().XvlSetIME(7);
    EXPECT_EQ(ime::IvIsOpen(own), 0);
    Ime().XvlSetIME(1);
    EXPECT_EQ(ime::IvIsOpen(own), 1);
}

}  // namespace
}  // namespace vlk
