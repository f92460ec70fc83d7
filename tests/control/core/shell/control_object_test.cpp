// The control object: the live list, the flags of a new control, the engine build and the window
// creation through the engine assembly, the function-mode events, the modified state, the
// run-time libraries, the window procedure, the idle timer and the container's commands.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "control/core/shell/control_instance_key.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/runtime/runtime_library_table.h"
#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/engine_assembly.h"
#include "control/core/shell/text_services_context.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"
#include "platform/modules/module_table.h"
#include "platform/win/drag_drop.h"
#include "platform/win/windows.h"
#include "tests/control/core/shell/counter_undo_owner.h"
#include "tests/control/core/shell/fake_undo_control_site.h"
#include "tests/control/core/shell/probe_document_model.h"
#include "tests/control/core/shell/stub_engine_assembly.h"

namespace vlk {
namespace {

using test::ProbeModel;

// Turns each event into one line of text, so that a test checks kinds, values and order in a
// single vector comparison.
struct RecordingSink final : IControlEventSink {
    std::vector<std::string> events;
    std::vector<std::u16string> clickedTags;

    int32_t InquireInstruction(uint32_t messageCode, int32_t buttonSet, uintptr_t) override {
        events.push_back("inquire " + std::to_string(messageCode) + " " + std::to_string(buttonSet));
        return 1;
    }
    void FunctionOut(int32_t mode) override { events.push_back("out " + std::to_string(mode)); }
    void FunctionIn(int32_t mode) override { events.push_back("in " + std::to_string(mode)); }
    void DocumentButtonClicked(std::u16string_view tagText, int32_t tagType, int32_t reserved) override {
        events.push_back("clicked " + std::to_string(tagType) + " " + std::to_string(reserved));
        clickedTags.emplace_back(tagText);
    }
};

// The least that the control needs as an edit root. Caret calls are logged as 1 for hidden and 0
// for shown, but only when a test has set log.
struct StubEditRoot final : IEditRootLink {
    std::vector<int32_t>* log = nullptr;
    bool SwitchCaretMode(int32_t) override { return true; }
    void HoldCaretHidden(bool hidden) override {
        if (log != nullptr) log->push_back(hidden ? 1 : 0);
    }
};

// A drop target that takes nothing and counts the references held on it.
class CountedDropTarget final : public plat::IDropTarget {
public:
    plat::HRESULT QueryInterface(const plat::IID&, void** out) override {
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    // Only counts and never deletes, as the target lives on the stack. The count starts at 0, so 1
    // means that the window holds the only reference.
    uint32_t Release() override { return --references; }
    plat::HRESULT DragEnter(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect = plat::DROPEFFECT_NONE;
        return plat::S_OK;
    }
    plat::HRESULT DragOver(uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect = plat::DROPEFFECT_NONE;
        return plat::S_OK;
    }
    plat::HRESULT DragLeave() override { return plat::S_OK; }
    plat::HRESULT Drop(plat::IDataObject*, uint32_t, plat::gfx::Point, uint32_t* effect) override {
        *effect = plat::DROPEFFECT_NONE;
        return plat::S_OK;
    }
    uint32_t references = 0;
};

// An automation object without members: what the control answers its automation interfaces with.
class EmptyAutomation final : public kelto::CAutomationObject<EmptyAutomation> {
public:
    static const kelto::MemberTableDesc kMembers;
};
constexpr plat::IID kEmptyAutomationIid{0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};
const kelto::MemberTableDesc EmptyAutomation::kMembers{&kEmptyAutomationIid, 1, nullptr, 0, nullptr, 0, nullptr, 0};

// Records what the control asks of the parts above it, in order.
class RecordingAssembly final : public test::StubEngineAssembly {
public:
    // ProbeModel::Make is handed on as the model factory, so an engine built through this assembly
    // runs on a ProbeModel.
    RecordingAssembly() : StubEngineAssembly(&ProbeModel::Make) {}

    // Not owned: valid only while someone holds a reference that came from MakeKeltoAutomation.
    kelto::CDispatchPart* kelto = nullptr;  // the last IVLKelto object made
    std::vector<std::string> steps;
    // Set to false to make BuildViewParts fail, which makes the control refuse its window.
    bool makeEditRoot = true;
    plat::gfx::Rect tile;

    void BuildDocumentObjects(CVireonControl&) override { steps.push_back("document objects"); }
    bool BuildViewParts(CVireonControl& control) override {
        steps.push_back("view parts");
        if (!makeEditRoot) return false;
        control.SetEditRoot(std::make_unique<StubEditRoot>());
        return true;
    }
    void CreateFirstTile(CVireonControl& control, const plat::gfx::Rect& rect, bool) override {
        tile = rect;
        // The mode goes into the text because the order of mode switch and window steps is what is
        // checked: mode 0 here, mode 1 when announced.
        steps.push_back("tile, mode " + std::to_string(control.GetFunctionMode()));
    }
    void ConnectInputMethod(CVireonControl&) override { steps.push_back("input method"); }
    void AnnounceWindow(CVireonControl& control) override {
        steps.push_back("announce, mode " + std::to_string(control.GetFunctionMode()));
    }
    plat::ComPtr<kelto::CDispatchPart> MakeKeltoAutomation(CVireonControl&) override {
        // AdoptDispatch takes over the reference of the new object, so returning made passes
        // ownership to the caller while kelto keeps a bare pointer for comparison.
        plat::ComPtr<kelto::CDispatchPart> made = kelto::AdoptDispatch(new EmptyAutomation);
        kelto = made.Get();
        return made;
    }
};

class ControlObjectTest : public ::testing::Test {
protected:
    ControlObjectTest() {
        // These are static in ProbeModel, so a value that one test sets would carry over into the
        // next.
        ProbeModel::result = 1;
        ProbeModel::outOfMemory = false;
        SetEngineAssembly(&assembly);
    }
    ~ControlObjectTest() override {
        // The assembly is a member of this fixture and must be taken out before it dies; windows
        // are process-wide and would otherwise stay for later tests.
        SetEngineAssembly(nullptr);
        plat::win::ResetWindows();
    }

    RecordingAssembly assembly;
    RecordingSink sink;
};

TEST_F(ControlObjectTest, SerialsFollowTheLastLiveControl) {
    // The serials and list ends below hold only if no control was left alive by an earlier test.
    ASSERT_EQ(CVireonControl::FirstLiveControl(), nullptr);
    auto first = std::make_unique<CVireonControl>();
    auto second = std::make_unique<CVireonControl>();
    auto third = std::make_unique<CVireonControl>();
    EXPECT_EQ(first->GetSerial(), 1u);
    EXPECT_EQ(second->GetSerial(), 2u);
    EXPECT_EQ(third->GetSerial(), 3u);
    EXPECT_EQ(second->GetPrevControl(), first.get());
    EXPECT_EQ(second->GetNextControl(), third.get());

    // Removing the head makes second the new first, with no neighbour before it.
    first.reset();
    EXPECT_EQ(CVireonControl::FirstLiveControl(), second.get());
    EXPECT_EQ(second->GetPrevControl(), nullptr);
    auto fourth = std::make_unique<CVireonControl>();
    // The last live control has serial 3, so the new one gets 4; the freed 1 is not used again.
    EXPECT_EQ(fourth->GetSerial(), 4u);
    EXPECT_EQ(CVireonControl::LastLiveControl(), fourth.get());

    // A control from the middle leaves its neighbours joined.
    third.reset();
    EXPECT_EQ(second->GetNextControl(), fourth.get());
    EXPECT_EQ(fourth->GetPrevControl(), second.get());

    // The clipboard's key of a control: its serial and this process.
    const ControlInstanceKey key = GetInstanceKey(*fourth);
    EXPECT_EQ(key.serial, 4u);
    EXPECT_EQ(key.process, static_cast<uint32_t>(getpid()));
    EXPECT_FALSE(key == GetInstanceKey(*second));
}

TEST_F(ControlObjectTest, ANewControlHasExactlyItsSevenStatusFlagsAndNoMode) {
    CVireonControl control;
    std::vector<int32_t> set;
    // Flags are numbered from 1, so the count itself is the last valid number.
    for (int32_t flag = 1; flag <= CVireonControl::kStatusFlagCount; ++flag) {
        if (control.TestStatusFlag(flag)) set.push_back(flag);
    }
    // Compares the whole set, so a flag that is set by mistake fails as well as one that is
    // missing.
    EXPECT_EQ(set, (std::vector<int32_t>{8, 25, 28, 38, 39, 59, 64}));
    EXPECT_EQ(control.GetFunctionMode(), 0);
    EXPECT_FALSE(control.IsEngineBuilt());
    EXPECT_FALSE(control.IsWindowCreated());
}

// Right and bottom stay at the given size; a side that is too short grows past 0 to the left or
// top. For 100 by 50, left is 100 - 240 = -140 and top is 50 - 140 = -90. The last two cases fall
// one short on one side each, which moves just that edge to -1.
TEST_F(ControlObjectTest, FirstTileIsNeverSmallerThan240By140) {
    struct Case {
        int32_t width, height;
        plat::gfx::Rect tile;
    };
    const Case cases[] = {
        {100, 50, {-140, -90, 100, 50}},
        {300, 200, {0, 0, 300, 200}},
        {239, 140, {-1, 0, 239, 140}},
        {240, 139, {0, -1, 240, 139}},
    };
    for (const Case& c : cases) {
        const plat::gfx::Rect tile = CVireonControl::FirstTileRect(c.width, c.height);
        EXPECT_EQ(tile.left, c.tile.left) << c.width << "x" << c.height;
        EXPECT_EQ(tile.top, c.tile.top) << c.width << "x" << c.height;
        EXPECT_EQ(tile.right, c.tile.right) << c.width << "x" << c.height;
        EXPECT_EQ(tile.bottom, c.tile.bottom) << c.width << "x" << c.height;
    }
}

TEST_F(ControlObjectTest, WindowCreationBuildsTheEngineOnceThenEntersMode1) {
    CVireonControl control;
    control.SetEventSink(&sink);
    // Zero lets the window be made; -1, in the tests below, refuses it.
    EXPECT_EQ(control.OnCreate(100, 50), 0);
    EXPECT_TRUE(control.IsEngineBuilt());
    EXPECT_TRUE(control.IsWindowCreated());
    EXPECT_EQ(ProbeModel::openedOn, &control);
    ASSERT_NE(control.GetUndoJournal(), nullptr);
    EXPECT_EQ(assembly.tile.left, -140);
    EXPECT_EQ(assembly.tile.top, -90);
    EXPECT_EQ(assembly.tile.right, 100);
    EXPECT_EQ(assembly.tile.bottom, 50);
    // The engine parts come before the tile, and the mode changes only after the input method is
    // connected, so the tile still sees mode 0 and the announcement sees 1.
    EXPECT_EQ(assembly.steps, (std::vector<std::string>{"document objects", "view parts",
                                                        "tile, mode 0", "input method", "announce, mode 1"}));
    EXPECT_EQ(control.GetFunctionMode(), 1);
    // Leaving mode 0 fires nothing, so there is no out event before this one.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"in 1"}));
    EXPECT_TRUE(control.TestStatusFlag(18));
    EXPECT_NE(control.GetClientDoc(), nullptr);
    ASSERT_NE(control.GetTextServices(), nullptr);
    EXPECT_FALSE(control.GetTextServices()->HasFont(CTextServicesContext::FontKind::kScreen));  // made on first use

    // A second build does nothing.
    assembly.steps.clear();
    control.InitEngine();
    EXPECT_TRUE(assembly.steps.empty());
}

TEST_F(ControlObjectTest, TheWindowsCreationMessageCreatesItsContentsOverTheClientArea) {
    CVireonControl control;
    const auto create = [&control] {
        // The window keeps a procedure that refers to control, so control has to outlive the
        // window. The bounds run from 10 to 110 and from 10 to 60, a client area of 100 by 50.
        return plat::win::CreateWindow({u"control", 0, {10, 10, 110, 60}, true,
                                        [&control](const plat::win::Message& m) { return control.WindowProc(m); }});
    };
    assembly.makeEditRoot = false;
    EXPECT_EQ(create(), 0u);  // refused: no engine
    // A refused creation must not leave the control holding a handle.
    EXPECT_EQ(control.GetWindow(), 0u);

    assembly.makeEditRoot = true;
    const plat::win::WindowHandle window = create();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(control.GetWindow(), window);
    // The tile depends on the size, not the position: left is 100 - 240 = -140, and the bottom is
    // the height 50.
    EXPECT_EQ(assembly.tile.left, -140);
    EXPECT_EQ(assembly.tile.bottom, 50);
    EXPECT_EQ(control.GetFunctionMode(), 1);
    CountedDropTarget target;
    ASSERT_EQ(plat::win::RegisterDragDrop(window, &target), plat::S_OK);
    ASSERT_EQ(target.references, 1u);
    ASSERT_TRUE(plat::win::DestroyWindow(window));
    EXPECT_EQ(control.GetWindow(), 0u);
    EXPECT_EQ(target.references, 0u) << "the window's drop target went with it";
    EXPECT_EQ(plat::win::RevokeDragDrop(window), plat::DRAGDROP_E_NOTREGISTERED);
}

// A failed build must not leave the control half built, since the next creation starts from the
// beginning on the same object.
TEST_F(ControlObjectTest, AWindowOverNoEngineIsRefusedAndTheNextCreationBuildsAgain) {
    CVireonControl control;
    assembly.makeEditRoot = false;
    EXPECT_EQ(control.OnCreate(300, 200), -1);
    EXPECT_FALSE(control.IsEngineBuilt());
    EXPECT_FALSE(control.IsWindowCreated());

    assembly.makeEditRoot = true;
    EXPECT_EQ(control.OnCreate(300, 200), 0);
    EXPECT_TRUE(control.IsEngineBuilt());

    // A model that cannot be opened refuses the window too.
    CVireonControl failing;
    ProbeModel::outOfMemory = true;
    EXPECT_EQ(failing.OnCreate(300, 200), -1);
    EXPECT_FALSE(failing.IsEngineBuilt());

    SetEngineAssembly(nullptr);
    CVireonControl unassembled;
    EXPECT_EQ(unassembled.OnCreate(300, 200), -1);
}

TEST_F(ControlObjectTest, AHelperEngineIsBuiltWithoutAWindow) {
    // owner is declared first and so outlives the helper that points to it.
    CVireonControl owner;
    CVireonControl helper;
    helper.BuildHelperEngine(2, &owner);
    EXPECT_TRUE(helper.IsEngineBuilt());
    EXPECT_FALSE(helper.IsWindowCreated());
    EXPECT_EQ(helper.GetAuxiliaryMode(), 2);
    EXPECT_EQ(helper.GetAuxiliaryOwner(), &owner);
    // The helper has a built engine but stays in mode 0, since the switch to mode 1 comes with
    // window creation.
    EXPECT_EQ(helper.GetFunctionMode(), 0);
}

// Mode 0 has no events of its own: 0 to 1 fires only the entry, 1 to 0 only the exit. A switch to
// the current mode fires nothing, yet still answers 1. From 1 to 5 the exit comes before the
// entry.
TEST_F(ControlObjectTest, ModeSwitchesFireOutForTheModeLeftAndInForTheModeEntered) {
    struct Case {
        int32_t from, to;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, 1, {"in 1"}},
        {1, 0, {"out 1"}},
        {1, 1, {}},
        {0, 0, {}},
        {1, 5, {"out 1", "in 5"}},
    };
    for (const Case& c : cases) {
        CVireonControl control;
        control.SetEditRoot(std::make_unique<StubEditRoot>());
        ASSERT_EQ(control.SetFunctionMode(c.from), 1);
        // Attached only after the starting mode is set, so that reaching it fires nothing into the
        // sink.
        control.SetEventSink(&sink);
        sink.events.clear();
        EXPECT_EQ(control.SetFunctionMode(c.to), 1) << c.from << "->" << c.to;
        EXPECT_EQ(sink.events, c.events) << c.from << "->" << c.to;
        EXPECT_EQ(control.GetFunctionMode(), c.to);
    }
}

TEST_F(ControlObjectTest, ClearingTheModifiedStateKeepsBits30And27) {
    CVireonControl control;
    control.SetModified();
    EXPECT_TRUE(control.IsModified());
    control.ClearModified();
    EXPECT_FALSE(control.IsModified());
    // 0x48000000 is 0x40000000 for bit 30 plus 0x08000000 for bit 27; clearing must take out the
    // modified state without touching these two.
    EXPECT_EQ(control.GetDocumentStateFlags(), 0x48000000u);
}

TEST_F(ControlObjectTest, TheLastControlToGoFreesTheRunTimeLibraries) {
    static constexpr plat::ModuleDefinition kFigures{"reruv.dll", {}};
    static constexpr plat::ModuleDefinition kGif{"vlgif.dll", {}};
    ASSERT_TRUE(plat::TheModuleTable().Register(kFigures));
    ASSERT_TRUE(plat::TheModuleTable().Register(kGif));
    const auto loadedCount = [] {
        int count = 0;
        for (const auto handle : RuntimeLibraryHandles()) count += handle != nullptr ? 1 : 0;
        return count;
    };

    auto first = std::make_unique<CVireonControl>();
    auto second = std::make_unique<CVireonControl>();
    LoadRuntimeLibrary(1);
    LoadRuntimeLibrary(11);
    ASSERT_EQ(loadedCount(), 2);
    // One control is still alive, so both libraries must stay loaded.
    first.reset();
    EXPECT_EQ(loadedCount(), 2);
    second.reset();
    EXPECT_EQ(loadedCount(), 0);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("reruv.dll"), 0u);

    // A later control loads them again on use.
    CVireonControl later;
    LoadRuntimeLibrary(1);
    EXPECT_EQ(plat::TheModuleTable().LoadCount("reruv.dll"), 1u);
    // The control named later is still alive here, so nothing has freed its library; that is done
    // by hand before the modules are unregistered.
    FreeRuntimeLibraries();
    EXPECT_TRUE(plat::TheModuleTable().Unregister(kFigures.name));
    EXPECT_TRUE(plat::TheModuleTable().Unregister(kGif.name));
}

// A control that records the messages its window procedure passes on.
class RecordingControl final : public CVireonControl {
public:
    static constexpr uint32_t kFailingMessage = plat::win::WM_USER + 1;
    // The host lets the control go while the message is answered.
    static constexpr uint32_t kReleasingMessage = plat::win::WM_USER + 2;

    std::vector<uint32_t> passed;
    // Must be set before kReleasingMessage is sent, as OnMessage reads through it then. The flag
    // has to outlive the control, whose destructor writes to it.
    bool* destroyed = nullptr;

    ~RecordingControl() override {
        if (destroyed != nullptr) *destroyed = true;
    }

protected:
    intptr_t OnMessage(const plat::win::Message& message) override {
        passed.push_back(message.message);
        if (message.message == kFailingMessage) throw plat::CMemoryException();
        if (message.message == kReleasingMessage) {
            // Gives up the only reference. The object must still exist on return, because this
            // method and WindowProc are still running on it.
            ExternalRelease();
            EXPECT_FALSE(*destroyed);
        }
        return 7;
    }
};

TEST_F(ControlObjectTest, HelpNeverReachesTheBaseAndOtherMessagesShowThePendingError) {
    RecordingControl control;
    control.SetEventSink(&sink);
    EXPECT_EQ(control.WindowProc({0, 0x53, 1, 2}), 0);
    EXPECT_TRUE(control.passed.empty());

    control.SetLastError(1234);
    EXPECT_EQ(control.WindowProc({0, plat::win::WM_USER, 5, 0}), 7);
    EXPECT_EQ(control.passed, (std::vector<uint32_t>{plat::win::WM_USER}));
    // The pending error is shown once, with code 1234 and button set 100, and then cleared to 0;
    // the message keeps its own answer 7.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"inquire 1234 100"}));
    EXPECT_EQ(control.GetLastError(), 0);

    // A class-library exception answers wParam.
    EXPECT_EQ(control.WindowProc({0, RecordingControl::kFailingMessage, 9, 0}), 9);

    // A control released during its message lives until the message is answered.
    bool destroyed = false;
    // Created with new and not deleted here: the release during the message ends its life.
    auto* released = new RecordingControl;
    released->destroyed = &destroyed;
    EXPECT_EQ(released->WindowProc({0, RecordingControl::kReleasingMessage, 0, 0}), 7);
    EXPECT_TRUE(destroyed);
}

// QueueButtonClick stores the click and posts a message with its id in lParam; the text is looked
// up when the message arrives. Firing takes the click out, so a repeated message finds nothing and
// answers 0.
TEST_F(ControlObjectTest, APostedClickFiresOnceByItsId) {
    RecordingControl control;
    control.SetEventSink(&sink);
    // Without a window nothing is queued.
    EXPECT_EQ(control.QueueButtonClick(3, u"none"), 0u);

    const plat::win::WindowHandle window =
        plat::win::CreateWindow({u"test", 0, {0, 0, 100, 50}, true, &plat::win::DefaultWindowProc});
    ASSERT_NE(window, 0u);
    // The window uses the default procedure, so the test takes the posted message from the queue
    // and hands it to the control itself.
    control.SetWindow(window);
    const uint32_t id = control.QueueButtonClick(3, u"tag text");
    ASSERT_NE(id, 0u);
    plat::win::Message posted;
    ASSERT_TRUE(plat::win::PeekMessage(posted, true));
    EXPECT_EQ(posted.message, control.GetPostFireEventMessage());
    EXPECT_EQ(posted.wParam, 34u);

    EXPECT_EQ(control.WindowProc(posted), 1);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"clicked 3 0"}));
    EXPECT_EQ(sink.clickedTags, (std::vector<std::u16string>{u"tag text"}));
    // The same message again, an id never queued, another kind: nothing fires.
    EXPECT_EQ(control.WindowProc(posted), 0);
    EXPECT_EQ(control.WindowProc({window, posted.message, 34, 0x7FFF}), 0);
    // This id is valid, but the message carries 35 in wParam instead of 34, and that alone must
    // stop it.
    const uint32_t other = control.QueueButtonClick(4, u"other");
    EXPECT_EQ(control.WindowProc({window, posted.message, 35, static_cast<intptr_t>(other)}), 0);
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_TRUE(control.passed.empty());
}

struct CountingDocumentSite final : IControlDocumentSite {
    int pauses = 0;
    int resumes = 0;
    std::vector<bool> resets;  // keepFile of each reset
    void ResetForEmptyDocument(bool keepFile) override { resets.push_back(keepFile); }
    std::u16string DocumentPath() const override { return {}; }
    void PausePassedTime() override { ++pauses; }
    void ResumePassedTime() override { ++resumes; }
};

TEST_F(ControlObjectTest, TheInputMethodUndoStopsWhenNothingIsLeft) {
    test::FakeUndoControlSite site;
    CVireonControl control;
    ASSERT_EQ(control.CreateEngine(site, &ProbeModel::Make), 1);
    CUndoJournal& journal = *control.GetUndoJournal();
    // The journal exists only once the engine does, so the site gets it afterwards.
    site.journal = &journal;
    test::CounterOwner owner;
    ASSERT_TRUE(journal.RegisterReplayHandler(test::CounterOwner::kCode, test::CounterOwner::kCode, owner));
    for (const int32_t delta : {5, 7, 11}) {
        // Opens a new step before each change, which makes 5, 7 and 11 three steps that are undone
        // one by one. The value is then 23.
        journal.StoreUndoStep();
        owner.Change(journal, delta);
    }
    std::vector<int32_t> caret;
    auto root = std::make_unique<StubEditRoot>();
    root->log = &caret;
    control.SetEditRoot(std::move(root));
    CountingDocumentSite document;
    control.SetDocumentSite(&document);

    // wParam is the number of steps: undoing 11 and 7 takes 23 down to 5.
    const plat::win::Message undo{0, CVireonControl::InputMethodUndoMessage(), 2, 0};
    EXPECT_EQ(control.WindowProc(undo), 1);
    EXPECT_EQ(owner.value, 5);
    // Far more steps than the journal holds: it stops once the journal is empty.
    EXPECT_EQ(control.WindowProc({0, undo.message, UINTPTR_MAX, 0}), 1);
    EXPECT_EQ(owner.value, 0);
    EXPECT_EQ(journal.GetUndoCount(), 0);
    // One pause and one resume for each message, not for each step.
    EXPECT_EQ(document.pauses, 2);
    EXPECT_EQ(document.resumes, 2);
    // For each message the caret is hidden once and then let go once, however many steps are
    // undone.
    EXPECT_EQ(caret, (std::vector<int32_t>{1, 0, 1, 0}));
    // owner is destroyed before control, so the journal must stop referring to it first.
    journal.UnregisterReplayHandler(owner);
}

TEST_F(ControlObjectTest, ClearingTellsTheHostOfTheNewNameUnlessTheViewIsKeptAndResettingNever) {
    struct RenameSink final : IControlEventSink {
        int renames = 0;
        void Renamed(std::u16string_view) override { ++renames; }
    };
    struct Case {
        const char* name;
        void (*empty)(CVireonControl&);
        bool keepFile;
        int renames;
    };
    const Case cases[] = {
        {"clear", [](CVireonControl& c) { c.ClearDocument(false); }, false, 1},
        {"clear keeping the view", [](CVireonControl& c) { c.ClearDocument(true); }, true, 0},
        {"reset", [](CVireonControl& c) { c.ResetDocument(); }, false, 0},
    };
    for (const Case& c : cases) {
        test::FakeUndoControlSite site;
        CVireonControl control;
        RenameSink renames;
        CountingDocumentSite document;
        control.SetEventSink(&renames);
        control.SetDocumentSite(&document);
        c.empty(control);  // without an engine: nothing
        EXPECT_TRUE(document.resets.empty()) << c.name;
        ASSERT_EQ(control.CreateEngine(site, &ProbeModel::Make), 1);
        // Starts from 5 so that the return to mode 1 is visible.
        ASSERT_EQ(control.SetFunctionMode(5), 1);
        c.empty(control);
        EXPECT_EQ(control.GetFunctionMode(), 1) << c.name;
        // Exactly one reset: ClearDocument hands its argument on, and ResetDocument gives false.
        EXPECT_EQ(document.resets, std::vector<bool>{c.keepFile}) << c.name;
        // Counts both calls of this case, so the one without an engine must not have told the host
        // either.
        EXPECT_EQ(renames.renames, c.renames) << c.name;
    }
}

TEST_F(ControlObjectTest, TheIdleTimerStartsOnceAndOnlyWhenWanted) {
    CVireonControl control;
    const plat::win::WindowHandle window =
        plat::win::CreateWindow({u"test", 0, {0, 0, 100, 50}, true, &plat::win::DefaultWindowProc});
    control.SetWindow(window);
    EXPECT_EQ(control.StartIdleTimer(2000), 0u);
    control.SetIdleTimerEnabled(true);
    EXPECT_EQ(control.StartIdleTimer(2000), 15u);
    // A running timer is neither stopped nor re-armed.
    EXPECT_EQ(control.StartIdleTimer(0), 15u);

    CVireonControl windowless;
    windowless.SetIdleTimerEnabled(true);
    // Being wanted is not enough: without a window no timer starts and the id stays 0.
    EXPECT_EQ(windowless.StartIdleTimer(2000), 0u);
    EXPECT_EQ(windowless.GetIdleTimerId(), 0u);
}

// Setting fail makes the sheet refresh throw before it counts, to test how an exception leaves the
// interface.
struct CountingPanes final : IControlPanes {
    int rulers = 0;
    int sheets = 0;
    bool fail = false;
    void OnDocumentReset() override {}
    void RefreshActiveRulers() override { ++rulers; }
    void RefreshAllSheets() override {
        if (fail) throw plat::CMemoryException();
        ++sheets;
    }
};

TEST_F(ControlObjectTest, SiteCommandsRefreshRulersOrSheetsThroughTheNotificationInterface) {
    CVireonControl control;
    auto panes = std::make_unique<CountingPanes>();
    // The control takes ownership, so the test keeps a reference, valid as long as the control
    // holds the panes.
    CountingPanes& counts = *panes;
    control.SetPanes(std::move(panes));
    struct Case {
        int32_t code, result, rulers, sheets;
    };
    // The counts run on from row to row: 11 and 13 each refresh the rulers and 14 the sheets,
    // while 20 and 0 refresh nothing and differ only in their answers, 6 and -14.
    const Case cases[] = {{11, 0, 1, 0}, {13, 0, 2, 0}, {14, 0, 2, 1}, {20, 6, 2, 1}, {0, -14, 2, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(control.SiteCommand(c.code), c.result) << c.code;
        EXPECT_EQ(counts.rulers, c.rulers) << c.code;
        EXPECT_EQ(counts.sheets, c.sheets) << c.code;
    }

    void* found = nullptr;
    ASSERT_EQ(control.ExternalQueryInterface(CVireonControl::CSiteNotify::kIid, &found), plat::S_OK);
    // found holds an IUnknown pointer as void*, so it has to go back to IUnknown before the cast
    // down to CSiteNotify; a direct cast could give a wrong address.
    auto* notify = static_cast<CVireonControl::CSiteNotify*>(static_cast<plat::IUnknown*>(found));
    EXPECT_EQ(notify, &control.SiteNotify());
    // The interface shares the control's count: its reference is taken on the control, 1 plus 1,
    // and given back by the Release below.
    EXPECT_EQ(control.ReferenceCount(), 2u);
    // Command gives S_OK although SiteCommand answers 6 for the same code.
    EXPECT_EQ(notify->Command(20), plat::S_OK);
    EXPECT_EQ(notify->Second(0), plat::E_NOTIMPL);
    EXPECT_EQ(notify->Third(0), plat::E_NOTIMPL);
    counts.fail = true;
    // An exception must not cross a COM call, so the memory exception comes back as E_OUTOFMEMORY.
    EXPECT_EQ(notify->Command(14), plat::E_OUTOFMEMORY);
    notify->Release();
    EXPECT_EQ(control.ReferenceCount(), 1u);
}

TEST_F(ControlObjectTest, TheAutomationInterfacesAreTheKeltoObjectsAndTheIdentityIsTheBases) {
    CVireonControl control;
    const plat::IID kelto{0x300FACF1, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
    const plat::IID runtime{0x22E5FCA0, 0x03B6, 0x11CF, {0x96, 0xD6, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
    for (const plat::IID* iid : {&kelto, &plat::IID_IDispatch, &runtime}) {
        void* found = nullptr;
        ASSERT_EQ(control.ExternalQueryInterface(*iid, &found), plat::S_OK);
        // Both sides are compared as IUnknown addresses, since a class with several bases can have
        // a different address for each.
        EXPECT_EQ(found, static_cast<void*>(static_cast<plat::IUnknown*>(assembly.kelto)));
        static_cast<plat::IUnknown*>(found)->Release();
    }
    void* identity = nullptr;
    void* oleObject = nullptr;
    ASSERT_EQ(control.ExternalQueryInterface(plat::IID_IUnknown, &identity), plat::S_OK);
    ASSERT_EQ(control.ExternalQueryInterface(plat::IID_IOleObject, &oleObject), plat::S_OK);
    // COM tells objects apart by their IUnknown, so the control keeps its own here even though its
    // automation interfaces belong to another object.
    EXPECT_EQ(identity, oleObject);
    EXPECT_NE(identity, static_cast<plat::IUnknown*>(assembly.kelto));
    static_cast<plat::IUnknown*>(identity)->Release();
    static_cast<plat::IUnknown*>(oleObject)->Release();

    // Without an IVLKelto object the control answers none of the three.
    SetEngineAssembly(nullptr);
    CVireonControl bare;
    // Starts non-null, so the null below proves that the failed query wrote to it.
    void* none = &bare;
    EXPECT_EQ(bare.ExternalQueryInterface(kelto, &none), plat::E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace vlk
