/*
 * Tests the binding between window objects and their windows, then the window tree and redraw
 * switching beneath it. Creating a window binds the object before the first message, messages then
 * go through its virtual WindowProc, and the end of the window unbinds it and calls
 * OnFinalRelease, where a self-owned object deletes itself. Most of the care goes to teardown,
 * where procedures destroy windows or delete objects while a destruction is already under way.
 */
#include "platform/win/window_object.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win/system_settings.h"
#include "platform/win/windows.h"
#include "tests/platform/win/window_fixture.h"

namespace plat::win {
namespace {

class WindowObjectTest : public WindowTest {};

// Logs what its window receives; a self-owned one deletes itself when its window goes.
class LoggingObject : public WindowObject {
public:
    // The log and the released flag belong to the test and must outlive the object, since both are
    // read after it has deleted itself. A createAnswer of -1 makes the window's creation fail.
    LoggingObject(std::vector<uint32_t>& log, bool ownsItself, intptr_t createAnswer = 0, bool* released = nullptr)
        : log_(log), ownsItself_(ownsItself), createAnswer_(createAnswer), released_(released) {}

protected:
    intptr_t WindowProc(const Message& m) override {
        log_.push_back(m.message);
        if (m.message == WM_CREATE) {
            // Looked up inside WM_CREATE to show that the handle already leads to the object
            // before CreateWindowObject returns.
            seenAtCreate_ = FromHandle(m.window);
            return createAnswer_;
        }
        return WindowObject::WindowProc(m);
    }
    void OnFinalRelease() override {
        // The flag is set before the delete, as no member may be touched after it.
        if (released_) *released_ = true;
        if (ownsItself_) delete this;
    }

public:
    WindowObject* seenAtCreate_ = nullptr;

private:
    std::vector<uint32_t>& log_;
    bool ownsItself_;
    intptr_t createAnswer_;
    bool* released_;
};

// Two kinds of ownership are compared: the top object lives on the stack and must not delete
// itself, while the child is on the heap and goes with its window.
TEST_F(WindowObjectTest, ObjectsAreBoundFromCreationAndChildrenDeleteThemselvesWithTheirWindow) {
    std::vector<uint32_t> topLog, childLog;
    LoggingObject top(topLog, false);
    ASSERT_TRUE(top.CreateWindowObject(u"top", kStyleVisible, gfx::Rect{0, 0, 200, 100}, 0, 0));
    EXPECT_EQ(top.seenAtCreate_, &top);
    EXPECT_EQ(WindowObject::FromHandle(top.GetHandle()), &top);
    // An object holds one window at a time, so a second creation is refused and the first window
    // stays.
    EXPECT_FALSE(top.CreateWindowObject(u"top", 0, gfx::Rect{0, 0, 10, 10}, 0, 0));  // already has one

    bool released = false;
    auto* child = new LoggingObject(childLog, true, 0, &released);
    ASSERT_TRUE(child->CreateWindowObject(u"child", kStyleChild | kStyleVisible, gfx::Rect{0, 0, 10, 10},
                                          top.GetHandle(), 404));
    const WindowHandle childWindow = child->GetHandle();
    EXPECT_EQ(child->GetId(), 404);
    EXPECT_EQ(GetWindowStyle(childWindow), kStyleChild | kStyleVisible);

    // The child pointer is dangling from here on, which is why the handle was copied beforehand.
    ASSERT_TRUE(DestroyWindow(childWindow));  // deletes the child object (the sanitizer sees leaks)
    EXPECT_TRUE(released);
    EXPECT_EQ(childLog, (std::vector<uint32_t>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(WindowObject::FromHandle(childWindow), nullptr);
    EXPECT_EQ(WindowObject::FromHandle(0), nullptr);

    ASSERT_TRUE(top.DestroyWindowObject());
    EXPECT_EQ(top.GetHandle(), 0u);
    // With its window gone the object has nothing to destroy, so the second call answers false.
    EXPECT_FALSE(top.DestroyWindowObject());
}

// OnFinalRelease must not run in either case. After a refusal the creator still owns the object,
// and an object being deleted by its owner must not be released a second time.
TEST_F(WindowObjectTest, RefusedCreationLeavesTheObjectToItsCreatorAndDeletingAnObjectDestroysItsWindow) {
    std::vector<uint32_t> log;
    bool released = false;
    {
        LoggingObject refused(log, false, -1, &released);
        EXPECT_FALSE(refused.CreateWindowObject(u"x", kStyleVisible, gfx::Rect{0, 0, 10, 10}, 0, 0));
        EXPECT_EQ(refused.GetHandle(), 0u);
        EXPECT_FALSE(released);
    }
    WindowHandle window = 0;
    {
        LoggingObject scoped(log, false, 0, &released);
        ASSERT_TRUE(scoped.CreateWindowObject(u"x", kStyleVisible, gfx::Rect{0, 0, 10, 10}, 0, 0));
        // The handle is kept because the object's destructor, at the end of this block, destroys
        // the window.
        window = scoped.GetHandle();
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowObject::FromHandle(window), nullptr);
    EXPECT_FALSE(released);
}

// A self-owned child whose procedure destroys its parent window and then goes on using itself.
class ParentDestroyer : public WindowObject {
public:
    explicit ParentDestroyer(std::vector<std::string>& log) : log_(log) {}

protected:
    intptr_t WindowProc(const Message& m) override {
        if (m.message != WM_USER) return WindowObject::WindowProc(m);
        (void)DestroyWindow(GetParent(m.window));
        // The parent's destruction has taken this window with it, so the handle is already 0.
        // Reading the members is still valid because the release waits until this procedure has
        // returned.
        log_.push_back(GetHandle() == 0 ? "window gone, object alive" : "window still there");
        return 7;
    }
    void OnFinalRelease() override {
        log_.push_back("released");
        delete this;
    }

private:
    std::vector<std::string>& log_;
};

// The release is put off while a call into the object is running. If it came with the window's
// end, the rest of the procedure would use a deleted object.
TEST_F(WindowObjectTest, AnObjectWhoseProcedureDestroysItsParentIsReleasedOnlyAfterItsProcedureReturns) {
    std::vector<std::string> log;
    const WindowHandle parent = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    auto* child = new ParentDestroyer(log);
    ASSERT_TRUE(child->CreateWindowObject(u"child", kStyleChild, gfx::Rect{0, 0, 10, 10}, parent, 1));
    const WindowHandle childWindow = child->GetHandle();
    // The answer 7 still gets back to the sender although the window was destroyed during the
    // call.
    EXPECT_EQ(SendMessage(childWindow, WM_USER, 0, 0), 7);
    // The order is the point: the procedure's own entry comes before the release.
    EXPECT_EQ(log, (std::vector<std::string>{"window gone, object alive", "released"}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_EQ(WindowObject::FromHandle(childWindow), nullptr);
}

// Deletes another window object when its own window is destroyed.
class DeletesOnDestroy : public WindowObject {
public:
    explicit DeletesOnDestroy(WindowObject* victim) : victim_(victim) {}

protected:
    intptr_t WindowProc(const Message& m) override {
        // The pointer is cleared as the object is deleted, so a repeated WM_DESTROY would delete
        // null, which does nothing.
        if (m.message == WM_DESTROY) delete std::exchange(victim_, nullptr);
        return WindowObject::WindowProc(m);
    }

private:
    WindowObject* victim_;
};

// Destroying the parent dooms both children before the second has had its messages. Deleting the
// second's object in between must unbind it, or its WM_DESTROY would go to freed memory.
TEST_F(WindowObjectTest, AnObjectDeletedWhileItsWindowAwaitsDestructionIsNoLongerReached) {
    std::vector<uint32_t> victimLog;
    const WindowHandle parent = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    // It does not own itself, so the deleter's delete is the only one.
    auto* victim = new LoggingObject(victimLog, false);
    DeletesOnDestroy deleter(victim);
    // Creation order matters: this child is destroyed first, while the victim's window still waits
    // its turn.
    ASSERT_TRUE(deleter.CreateWindowObject(u"first", kStyleChild, gfx::Rect{0, 0, 10, 10}, parent, 1));
    ASSERT_TRUE(victim->CreateWindowObject(u"second", kStyleChild, gfx::Rect{0, 0, 10, 10}, parent, 2));
    const WindowHandle victimWindow = victim->GetHandle();
    // The first child goes first and deletes the second's object, whose window is already going.
    ASSERT_TRUE(DestroyWindow(parent));
    // Nothing after WM_CREATE was logged, so neither WM_DESTROY nor WM_NCDESTROY reached the
    // deleted object.
    EXPECT_EQ(victimLog, (std::vector<uint32_t>{WM_CREATE}));
    EXPECT_FALSE(IsWindow(victimWindow));
    EXPECT_EQ(WindowObject::FromHandle(victimWindow), nullptr);
}

// The child's procedure tries to destroy itself, destroy its parent and create a child, all during
// its own WM_DESTROY. Each attempt must be refused, or messages would come twice and a new window
// would be left under a dead parent.
TEST_F(WindowObjectTest, WindowsBeingDestroyedGetTheirMessagesOnceAndTakeNoNewChildren) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    std::vector<std::pair<WindowHandle, uint32_t>> seen;
    // Starts at 1, so the 0 expected at the end can only come from a refused creation, not from a
    // handler that never ran.
    WindowHandle lateChild = 1;
    const WindowHandle child = CreateWindow(WindowDescription{
        u"child", top, gfx::Rect{0, 0, 10, 10}, true, [&](const Message& m) -> intptr_t {
            seen.emplace_back(m.window, m.message);
            if (m.message == WM_DESTROY) {
                EXPECT_FALSE(DestroyWindow(m.window));  // already going
                EXPECT_FALSE(DestroyWindow(top));       // its parent is going too
                lateChild = CreateWindow(WindowDescription{u"late", m.window, gfx::Rect{0, 0, 5, 5}, true,
                                                           [](const Message&) -> intptr_t { return 0; }});
            }
            return 0;
        }});
    ASSERT_NE(child, 0u);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_EQ(seen, (std::vector<std::pair<WindowHandle, uint32_t>>{{child, WM_CREATE},
                                                                    {child, WM_DESTROY},
                                                                    {child, WM_NCDESTROY}}));
    EXPECT_EQ(lateChild, 0u);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(top));
    std::vector<Message> topLog = TakeLog();
    // The nested attempt on the top window was refused, so it too got WM_DESTROY just once.
    EXPECT_EQ(std::count_if(topLog.begin(), topLog.end(), [](const Message& m) { return m.message == WM_DESTROY; }), 1);
}

TEST_F(WindowObjectTest, ControlIdsAndSiblingOrder) {
    const WindowHandle parent = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    std::vector<WindowHandle> kids;
    // The ids are out of numeric order, so the checks below show that siblings follow creation
    // order and not their ids.
    for (int32_t id : {400, 404, 403}) {
        WindowDescription d{u"pane", parent, gfx::Rect{0, 0, 10, 10}, true, [](const Message&) { return 0; }, id};
        kids.push_back(CreateWindow(d));
        ASSERT_NE(kids.back(), 0u);
    }
    // One level deeper, to show that IsChild looks through the whole line of ancestors and not
    // just at the direct parent.
    const WindowHandle grandchild = MakeWindow(kids[1], gfx::Rect{0, 0, 5, 5});
    EXPECT_EQ(GetTopChild(parent), kids[0]);
    EXPECT_EQ(GetNextSibling(kids[0]), kids[1]);
    EXPECT_EQ(GetNextSibling(kids[2]), 0u);
    EXPECT_EQ(GetPrevSibling(kids[2]), kids[1]);
    EXPECT_EQ(GetPrevSibling(kids[0]), 0u);
    EXPECT_EQ(GetNextSibling(parent), 0u);  // a top-level window has no siblings here
    EXPECT_EQ(GetTopChild(grandchild), 0u);
    EXPECT_EQ(GetDlgItem(parent, 404), kids[1]);
    EXPECT_EQ(GetDlgItem(parent, 405), 0u);
    EXPECT_EQ(GetDlgItem(999, 404), 0u);
    EXPECT_EQ(GetDlgCtrlID(kids[2]), 403);
    EXPECT_EQ(GetDlgCtrlID(999), 0);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_TRUE(IsChild(kids[1], grandchild));
    EXPECT_FALSE(IsChild(kids[0], grandchild));
    EXPECT_FALSE(IsChild(grandchild, parent));
    EXPECT_FALSE(IsChild(0, parent));
    ASSERT_TRUE(DestroyWindow(kids[1]));
    // The siblings on both sides of a destroyed window become neighbours.
    EXPECT_EQ(GetNextSibling(kids[0]), kids[2]);
}

// The switch acts on a whole subtree: a child counts as off while an ancestor is off, even if its
// own switch is on. Regions gathered earlier are kept, while new ones are not recorded.
TEST_F(WindowObjectTest, RedrawSwitchedOffStopsInvalidationAndPaintingOfTheWindowAndItsChildren) {
    const WindowHandle top = MakeWindow(0, gfx::Rect{0, 0, 100, 100});
    const WindowHandle child = MakeWindow(top, gfx::Rect{10, 10, 60, 60});
    // Paints due since creation are dispatched first, so that later looks into the queue find only
    // what this test causes.
    Message m;
    while (PeekMessage(m, true)) DispatchMessage(m);
    EXPECT_TRUE(IsRedrawOn(child));

    // A region gathered before drawing went off is kept, not painted into nothing and dropped.
    ASSERT_TRUE(InvalidateRect(child, nullptr));
    DefaultWindowProc(Message{child, WM_SETREDRAW, 0, 0});
    TakeLog();
    // Succeeds without sending a paint, and the region waits for drawing to be switched on again.
    ASSERT_TRUE(UpdateWindow(child));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(GetUpdateRect(child));
    DefaultWindowProc(Message{child, WM_SETREDRAW, 1, 0});
    // Clears the kept region, which would otherwise spoil the checks for the top window below.
    ASSERT_TRUE(ValidateRect(child, nullptr));

    DefaultWindowProc(Message{top, WM_SETREDRAW, 0, 0});
    EXPECT_FALSE(IsRedrawOn(top));
    EXPECT_FALSE(IsRedrawOn(child));
    // Both calls report success although nothing is recorded, as the empty update regions below
    // show.
    ASSERT_TRUE(InvalidateRect(child, nullptr));
    ASSERT_TRUE(InvalidateRect(top, nullptr));
    EXPECT_FALSE(GetUpdateRect(child));
    EXPECT_FALSE(GetUpdateRect(top));
    EXPECT_EQ(GetWindowSurface(child).bounds, gfx::Rect{});  // drawing lands nowhere
    EXPECT_FALSE(PeekMessage(m, false));

    DefaultWindowProc(Message{top, WM_SETREDRAW, 1, 0});
    EXPECT_TRUE(IsRedrawOn(child));
    EXPECT_FALSE(PeekMessage(m, false));  // switching on repaints nothing by itself
    ASSERT_TRUE(InvalidateRect(child, nullptr));
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.window, child);
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_FALSE(IsRedrawOn(999));
}

// Resetting the windows is not counted on to restore these settings, so the test resets them
// before reading defaults and again after its change.
TEST_F(WindowObjectTest, ScrollBarMetricsAndIconTitleFont) {
    ResetSystemSettings();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetIconTitleFontHeight(), 12);
    SetIconTitleFontHeight(15);
    EXPECT_EQ(GetIconTitleFontHeight(), 15);
    ResetSystemSettings();
    EXPECT_EQ(GetIconTitleFontHeight(), 12);
}

}  // namespace
}  // namespace plat::win
