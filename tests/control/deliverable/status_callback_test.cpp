/*
 * Tests the callback that takes four integer words, which are a control's address, a code, an
 * input and an output address, and returns 1 when it handled the code or 0 when it refused. For
 * most codes the answer is an i32 written through the fourth word, so the tests preset that
 * variable and check both the return value and what was written. Code 100 runs the other way and
 * carries a host's answer into the control while an event is being fired. The fixture's tests use
 * a control with tiles and an edit root, and the last two build bare controls to show what is
 * answered without them.
 */
#include "control/deliverable/status_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/editing/edit_setup.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "platform/win/clipboard.h"
#include "tests/support/pane_fixture.h"

namespace vlk {
namespace {

plat::ModuleWord Word(const void* address) { return reinterpret_cast<plat::ModuleWord>(address); }

class StatusCallbackTest : public testing::PaneFixture {
protected:
    // The answer an i32 code writes; kNotHandled when the callback refuses the code.
    static constexpr int32_t kNotHandled = -12345;
    // Presetting the marker means that a code which returns 1 without writing also reads as
    // kNotHandled. It therefore suits only codes that write an i32; those that take a text or a
    // buffer are called directly.
    int32_t Ask(int32_t code) {
        int32_t answer = kNotHandled;
        const int32_t handled = StatusCallback(Word(&Control()), code, 0, Word(&answer));
        return handled == 1 ? answer : kNotHandled;
    }
    // The check on the active tile ties the settings changed here to the ones the callback reads;
    // with another tile active the tests would set up the wrong packet.
    CViewSettings& ActiveSettings() {
        EXPECT_EQ(TileInfo().GetActiveTile(), &FirstTile());
        return *FirstTile().GetViewPacket()->GetViewSettings();
    }
};

TEST_F(StatusCallbackTest, AnswersOnlyALiveControlAndKnownCodes) {
    int32_t answer = 7;
    const auto stranger = std::make_unique<int32_t>(0);
    // A null word, a live heap address that holds no control, and a stack address: none may be
    // taken for a control, and the 7 must survive all three calls.
    for (const plat::ModuleWord word : {plat::ModuleWord{0}, Word(stranger.get()), Word(&answer)}) {
        EXPECT_EQ(StatusCallback(word, 20, 0, Word(&answer)), 0);
    }
    EXPECT_EQ(answer, 7);
    // A control that has gone is not found either, even at an address another object reuses.
    auto gone = std::make_unique<CVireonControl>();
    // The address is kept as an integer, so it can still be passed once the object is destroyed.
    // The call before reset() proves that this very word was accepted while the control lived.
    const plat::ModuleWord goneWord = Word(gone.get());
    EXPECT_EQ(StatusCallback(goneWord, 20, 0, Word(&answer)), 1);
    gone.reset();
    EXPECT_EQ(StatusCallback(goneWord, 20, 0, Word(&answer)), 0);

    // 99 and 101 are the neighbours of code 100, which is a known code but takes an answer instead
    // of writing one.
    for (const int32_t unknown : {0, 5, 27, 99, 101, -1}) EXPECT_EQ(Ask(unknown), kNotHandled) << unknown;
    // A code that writes an i32 needs somewhere to write it.
    EXPECT_EQ(StatusCallback(Word(&Control()), 20, 0, 0), 0);

    // Both exports are the same callback with four arguments.
    const auto entries = StatusCallbackEntries();
    // Stops the test on a wrong size, because the entries are indexed next.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "QWERTY");
    EXPECT_EQ(entries[1].name, "_StatusCallback@16");
    for (const plat::ModuleEntry& entry : entries) {
        answer = 0;
        const std::array<plat::ModuleWord, 4> arguments{Word(&Control()), 20, 0, Word(&answer)};
        EXPECT_EQ(entry.Call(arguments), 1);
        EXPECT_EQ(answer, Control().GetFunctionMode());
    }
}

TEST_F(StatusCallbackTest, ReportsTheControlsModesAndTheEmptyObjectAnswers) {
    EXPECT_EQ(Ask(20), Control().GetFunctionMode());
    EditRoot().GetEditSetup().SetInsertMode(1);
    EXPECT_EQ(Ask(22), 1);
    struct Case { int32_t code; int32_t answer; };
    // The -1 that codes 11 and 13 answer is a real answer, distinct from the -12345 that stands
    // for a refusal.
    for (const Case& c : {Case{1, 0}, Case{11, -1}, Case{13, -1}, Case{21, 0}, Case{24, 0}, Case{25, 0}}) {
        EXPECT_EQ(Ask(c.code), c.answer) << c.code;
    }
    // The caret refresh and the text test take no output.
    EXPECT_EQ(StatusCallback(Word(&Control()), 4, 0, 0), 1);
    const char16_t text[] = u"Paint.Picture";
    // Code 3 takes its text in the third word, and only the fact that it was handled is checked.
    EXPECT_EQ(StatusCallback(Word(&Control()), 3, Word(text), 0), 1);

    // Without an object at the caret the texts are empty; code 10 says nothing was copied.
    std::array<char16_t, 4> buffer{u'x', u'x', u'x', u'x'};
    // The third word works both ways for code 10: 4 goes in as the room in the buffer and 0 comes
    // back as the count copied.
    uint32_t capacity = 4;
    EXPECT_EQ(StatusCallback(Word(&Control()), 10, Word(&capacity), Word(buffer.data())), 1);
    EXPECT_EQ(capacity, 0u);
    EXPECT_EQ(buffer[0], u'\0');
    // Code 12 takes a capacity and an index together and, unlike code 10, leaves the capacity as
    // it was. The buffer is refilled with 'x' so that the terminator found afterwards must come
    // from this call.
    struct { uint32_t capacity; int32_t index; } request{4, 2};
    buffer[0] = u'x';
    EXPECT_EQ(StatusCallback(Word(&Control()), 12, Word(&request), Word(buffer.data())), 1);
    EXPECT_EQ(request.capacity, 4u);
    EXPECT_EQ(buffer[0], u'\0');
    // A zero capacity writes nothing; a missing buffer is refused.
    capacity = 0;
    buffer[0] = u'x';
    EXPECT_EQ(StatusCallback(Word(&Control()), 10, Word(&capacity), Word(buffer.data())), 1);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(StatusCallback(Word(&Control()), 10, 0, Word(buffer.data())), 0);
    EXPECT_EQ(StatusCallback(Word(&Control()), 12, Word(&request), 0), 0);
}

TEST_F(StatusCallbackTest, CodeOneTellsWhetherTheClipboardCanBePasted) {
    // An ASSERT in here leaves only the lambda, so the test itself goes on after a failure. An
    // empty vector leaves the clipboard with no data at all.
    const auto putOnClipboard = [](std::vector<uint8_t> unicodeText) {
        ASSERT_TRUE(plat::win::OpenClipboard(0));
        ASSERT_TRUE(plat::win::EmptyClipboard());
        if (!unicodeText.empty()) { ASSERT_TRUE(plat::win::SetClipboardData(plat::win::kClipboardUnicodeText, unicodeText)); }
        ASSERT_TRUE(plat::win::CloseClipboard());
    };
    putOnClipboard({});
    EXPECT_EQ(Ask(1), 0);
    // One UTF-16 unit, low byte first, followed by its two-byte terminator.
    putOnClipboard({'a', 0, 0, 0});
    EXPECT_EQ(Ask(1), 1);
    // Leaves no text behind for a later test that expects code 1 to answer 0.
    putOnClipboard({});
}

TEST_F(StatusCallbackTest, ReadsTheActiveTilesViewSettings) {
    CViewSettings& settings = ActiveSettings();
    // The screen type is set before Current() is taken, so the block filled below is the print
    // screen's.
    settings.SetScreenType(kScreenPrint);
    settings.fullScreen = 1;
    settings.SetMultiPageNumber(3, kTargetCurrent);
    CPaneSettingsBlock& block = settings.Current();
    // Two bits are set in each word and the rest left clear, so a code that reads a wrong bit
    // shows up. Code 48 reads bit 14 of the mark word, which leaves bit 4 to code 43.
    block.markFlags = (1u << 4) | (1u << 14);
    block.lineFlags = (1u << 5) | (1u << 0);
    struct Case { int32_t code; int32_t answer; };
    const Case cases[] = {
        {40, 3}, {46, 1}, {80, 3}, {90, 3},
        {43, 1}, {44, 0}, {45, 0}, {47, 0}, {48, 1}, {63, 0},  // the mark word
        {61, 0}, {64, 1}, {66, 0}, {68, 1},                    // the line word
    };
    for (const Case& c : cases) EXPECT_EQ(Ask(c.code), c.answer) << c.code;

    // The other screen's block is not the one read.
    settings.SetScreenType(kScreenDraft);
    // Code 40 follows the screen type, from 3 for print to 1 for draft.
    EXPECT_EQ(Ask(40), 1);
    EXPECT_EQ(Ask(48), static_cast<int32_t>((settings.Current().markFlags >> 14) & 1));
}

TEST_F(StatusCallbackTest, SettingsTheControlDoesNotKeepAreNotAnswered) {
    for (const int32_t code : {23, 26, 41, 42, 49, 50, 51, 52, 60, 67, 81, 82, 85, 95}) {
        int32_t answer = 7;
        // Called directly, since Ask would hide a value written by a call that returns 0.
        EXPECT_EQ(StatusCallback(Word(&Control()), code, 0, Word(&answer)), 0) << code;
        EXPECT_EQ(answer, 7) << code << ": nothing written";
    }
}

// A host that answers the control's question from inside the event, through the callback.
class AnsweringHost : public IControlEventSink {
public:
    AnsweringHost(CVireonControl& control, int32_t answer) : control_(control), answer_(answer) {}
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue>) override {
        if (event.dispid != event_id::kInquireInstruction) return;
        // The answer is passed by address in the third word, and the output word stays 0.
        handled = StatusCallback(Word(&control_), 100, Word(&answer_), 0);
    }
    // Differs from the 6 given through the callback, so a 6 from FireInquireInstruction can only
    // be the callback's answer.
    int32_t InquireInstruction(uint32_t, int32_t, uintptr_t) override { return 99; }
    int32_t handled = -1;

private:
    CVireonControl& control_;
    int32_t answer_;
};

TEST_F(StatusCallbackTest, TheHostAnswersAQuestionThroughTheCallback) {
    AnsweringHost host(Control(), 6);
    Control().SetEventSink(&host);
    EXPECT_EQ(Control().FireInquireInstruction(0x1234, 100), 6);
    EXPECT_EQ(host.handled, 1);
    // The host is a local that dies before the fixture's control, so the control must let go of it
    // here.
    Control().SetEventSink(nullptr);
    EXPECT_EQ(StatusCallback(Word(&Control()), 100, 0, 0), 0);  // no answer given
}

// A control whose container document is a plain one.
class ControlWithDocument : public CVireonControl {
public:
    std::unique_ptr<CVlClientDoc> CreateClientDoc() override { return std::make_unique<CVlClientDoc>(nullptr); }
};

TEST(StatusCallbackWithoutTiles, CodeTwoAsksForAnItemInStateOneOfTheContainerDocument) {
    ControlWithDocument control;
    int32_t answer = -1;
    EXPECT_EQ(StatusCallback(Word(&control), 2, 0, Word(&answer)), 1);
    EXPECT_EQ(answer, 0);  // no container document yet
    control.EnsureClientDoc(nullptr);
    CVlClientItem* item = control.GetClientDoc()->CreateItem();
    ASSERT_NE(item, nullptr);
    struct Case { int32_t state; int32_t answer; };
    // The answer returns to 0 in state 2 after the 1 of state 1, so the item's state is read anew
    // at each call.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 0}, Case{4, 0}}) {
        item->SetItemState(c.state);
        EXPECT_EQ(StatusCallback(Word(&control), 2, 0, Word(&answer)), 1);
        EXPECT_EQ(answer, c.answer) << c.state;
    }
}

TEST(StatusCallbackWithoutTiles, AnswersZeroForEveryViewCode) {
    CVireonControl control;
    for (const int32_t code : {40, 43, 46, 61, 80, 90}) {
        // Starting from -1 shows that the 0 was really written, not just left there.
        int32_t answer = -1;
        EXPECT_EQ(StatusCallback(Word(&control), code, 0, Word(&answer)), 1) << code;
        EXPECT_EQ(answer, 0) << code;
    }
    int32_t answer = -1;
    EXPECT_EQ(StatusCallback(Word(&control), 22, 0, Word(&answer)), 1);  // no edit object
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(StatusCallback(Word(&control), 4, 0, 0), 1);
}

}  // namespace
}  // namespace vlk
