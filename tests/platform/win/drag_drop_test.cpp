/*
 * Runs the drag loop on queued input and checks which target calls it makes, in what order, and
 * the result and effect it gives back. The input is posted to the source window before DoDragDrop
 * starts, so the whole drag is already waiting. The loop asks PlainSource whether to go on, drop
 * or cancel, and calls the LoggingTarget registered for the window under the point. A registration
 * holds a reference to its target, so each test revokes it before the target on its stack goes
 * away.
 */
#include "platform/win/drag_drop.h"

#include <string>
#include <vector>

#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/virtual_keys.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

// A target that logs its calls and offers a fixed effect.
class LoggingTarget final : public IDropTarget {
public:
    explicit LoggingTarget(uint32_t offer) : offer_(offer) {}
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is only recorded: Release deletes nothing, because the targets live on the stack.
    // It starts at 1 for the test itself.
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    // The effect comes in as what is allowed and goes out cut down to the offer: copy and move
    // against an offer of move leaves move. DragOver and Drop do the same.
    HRESULT DragEnter(IDataObject*, uint32_t, gfx::Point point, uint32_t* effect) override {
        log.push_back("enter " + std::to_string(point.x));
        *effect &= offer_;
        return S_OK;
    }
    HRESULT DragOver(uint32_t, gfx::Point point, uint32_t* effect) override {
        log.push_back("over " + std::to_string(point.x));
        *effect &= offer_;
        return S_OK;
    }
    HRESULT DragLeave() override {
        log.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(IDataObject*, uint32_t keys, gfx::Point point, uint32_t* effect) override {
        log.push_back("drop " + std::to_string(point.x) + " keys " + std::to_string(keys));
        *effect &= offer_;
        return S_OK;
    }
    std::vector<std::string> log;
    uint32_t references = 1;

private:
    uint32_t offer_;
};

// Lives inside the fixture, so its reference counts are fixed answers and nothing is ever freed.
class PlainSource final : public IDropSource {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT QueryContinueDrag(bool escape, uint32_t keys) override {
        // Escape is looked at first, so it cancels even while the button is up. Otherwise the drag
        // lasts as long as MK_LBUTTON is among the keys.
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    // Leaves the cursor to the loop, which is why a test can read the drag cursor afterwards.
    HRESULT GiveFeedback(uint32_t) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Any object stands for the data: the loop only hands it on.
IDataObject* SomeData() { return reinterpret_cast<IDataObject*>(static_cast<uintptr_t>(0x1000)); }

class DragDropTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The source's corner is at the origin, so its client coordinates are also screen
        // coordinates. The windows leave a gap between x 100 and 200, where a point such as 150
        // meets neither.
        source_ = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
        target_ = MakeWindow(0, gfx::Rect{200, 0, 300, 100});
    }
    void Post(uint32_t message, uintptr_t keys, gfx::Point point) {
        ASSERT_TRUE(PostMessage(source_, message, keys, PackPointParam(point)));
    }
    WindowHandle source_ = 0;
    WindowHandle target_ = 0;
    PlainSource dropSource_;
};

TEST_F(DragDropTest, RegistrationIsOnePerLiveWindow) {
    LoggingTarget target(DROPEFFECT_MOVE);
    EXPECT_EQ(RegisterDragDrop(999, &target), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RegisterDragDrop(target_, nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterDragDrop(target_, &target), S_OK);
    EXPECT_EQ(target.references, 2u);
    // The refused second registration must not keep a reference: one revoke brings the count back
    // to 1.
    EXPECT_EQ(RegisterDragDrop(target_, &target), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RevokeDragDrop(target_), S_OK);
    EXPECT_EQ(target.references, 1u);
    EXPECT_EQ(RevokeDragDrop(target_), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(DragDropTest, QueuedMovesCarryTheDragToTheTargetAndTheReleaseDrops) {
    LoggingTarget target(DROPEFFECT_MOVE);
    ASSERT_EQ(RegisterDragDrop(target_, &target), S_OK);
    // Points in the source's client coordinates, as the captured mouse gives them.
    Post(WM_MOUSEMOVE, MK_LBUTTON, {50, 10});
    Post(WM_MOUSEMOVE, MK_LBUTTON, {210, 10});
    Post(WM_MOUSEMOVE, MK_LBUTTON, {220, 10});
    // The keys lack MK_LBUTTON, which makes PlainSource answer with a drop. MK_CONTROL is the 8 in
    // the target's log.
    Post(WM_LBUTTONUP, MK_CONTROL, {230, 10});
    // A value the loop would not give, so the check below proves that the effect was written.
    uint32_t effect = 99;
    EXPECT_EQ(DoDragDrop(SomeData(), &dropSource_, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    // The move to 50 is over the source and reaches no target. The release at 230 first gives one
    // more DragOver, then the drop.
    EXPECT_EQ(target.log, (std::vector<std::string>{"enter 210", "over 220", "over 230", "drop 230 keys 8"}));
    EXPECT_EQ(CursorId(GetCursor()), kDragMoveCursor);
    EXPECT_EQ(RevokeDragDrop(target_), S_OK);
}

TEST_F(DragDropTest, NoDropWithoutATargetThatTakesIt) {
    LoggingTarget refusing(DROPEFFECT_NONE);
    ASSERT_EQ(RegisterDragDrop(target_, &refusing), S_OK);
    struct Case {
        const char* name;
        std::vector<Message> input;
        std::vector<std::string> log;
    };
    // The window in each message is a placeholder: Post sends them all to the source. A release
    // over the refusing target ends in DragLeave and a cancel, although the source asked for a
    // drop. In the last case the loop must give up when no input is left, as waiting would hang
    // the test.
    const std::vector<Case> cases = {
        {"release outside every target", {{0, WM_LBUTTONUP, 0, PackPointParam({150, 10})}}, {}},
        {"release over a refusing target",
         {{0, WM_LBUTTONUP, 0, PackPointParam({250, 10})}},
         {"enter 250", "leave"}},
        {"escape", {{0, WM_MOUSEMOVE, MK_LBUTTON, PackPointParam({250, 10})}, {0, WM_KEYDOWN, VK_ESCAPE, 0}},
         {"enter 250", "leave"}},
        {"the queue runs dry with the button held", {{0, WM_MOUSEMOVE, MK_LBUTTON, PackPointParam({250, 10})}},
         {"enter 250", "leave"}},
    };
    for (const Case& c : cases) {
        refusing.log.clear();
        for (const Message& m : c.input) Post(m.message, m.wParam, UnpackPointParam(m.lParam));
        uint32_t effect = 99;
        EXPECT_EQ(DoDragDrop(SomeData(), &dropSource_, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL) << c.name;
        EXPECT_EQ(effect, DROPEFFECT_NONE) << c.name;
        EXPECT_EQ(refusing.log, c.log) << c.name;
        // The loop took all the input; only the windows' paints may wait.
        Message left;
        // Takes out the leftover paints, so the next case starts with its own input alone.
        while (PeekMessage(left, true)) {
            EXPECT_EQ(left.message, WM_PAINT) << c.name;
            static_cast<void>(DispatchMessage(left));
        }
    }
    uint32_t effect = 0;
    // Missing data is refused with an error, not reported as a cancelled drag.
    EXPECT_EQ(DoDragDrop(nullptr, &dropSource_, DROPEFFECT_MOVE, &effect), E_INVALIDARG);
    EXPECT_EQ(RevokeDragDrop(target_), S_OK);
}

}  // namespace
}  // namespace plat::win
