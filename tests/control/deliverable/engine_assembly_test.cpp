// A control built whole through the deliverable's engine assembly: the window's creation builds
// the engine and the window parts over the control's folders.

#include "control/deliverable/engine_assembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/control_container_link.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/document/vireon_panes.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "control/core/shell/control_class_identity.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/frames/client_document.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "platform/com/ole_interfaces.h"
#include "platform/storage/memory_storage.h"
#include "platform/win/windows.h"
#include "tests/control/deliverable/assembly_fixture.h"

namespace vlk {
namespace {

TEST_F(DeliverableAssemblyTest, TheControlsWindowBuildsItsEngineAndFirstTile) {
    CVireonControl control;
    EXPECT_NE(control.GetKeltoObject(), nullptr);
    EXPECT_NE(control.GetDocumentExchange(), nullptr);
    // The mode goes from 0 before the build to 1 after it, which the check further down relies on.
    EXPECT_EQ(control.GetFunctionMode(), 0);

    const plat::win::WindowHandle parent =
        plat::win::CreateWindow({u"container", 0, {0, 0, 400, 300}, true, &plat::win::DefaultWindowProc});
    ASSERT_NE(parent, 0u);
    const plat::gfx::Rect position{0, 0, 100, 50};
    // This one call builds the engine as well as the window; the test calls no InitEngine of its
    // own.
    ASSERT_TRUE(control.CreateControlWindow(parent, position, position));
    EXPECT_TRUE(control.IsEngineBuilt());
    EXPECT_TRUE(control.IsWindowCreated());
    EXPECT_EQ(control.GetWindow(), control.GetControlWindow());
    EXPECT_NE(control.GetClientDoc(), nullptr);
    EXPECT_NE(GetEditRoot(control), nullptr);
    EXPECT_EQ(control.GetFunctionMode(), 1);

    CPaneManager* manager = GetPaneManager(&control);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetTileCount(), 1);
    // The tile keeps the right and bottom edges of the 100 by 50 position but starts 140 to the
    // left and 90 above it, so it is 240 wide and 140 high, and its negative left and top are
    // expected.
    const std::optional<plat::gfx::Rect> tile = plat::win::GetWindowRect(manager->GetFirstTile()->GetHandle());
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(tile->left, -140);
    EXPECT_EQ(tile->top, -90);
    EXPECT_EQ(tile->right, 100);
    EXPECT_EQ(tile->bottom, 50);
}

TEST_F(DeliverableAssemblyTest, TheEditRootLendsTheContainerDocumentTheFrameItemBeingCreated) {
    CVireonControl control;
    // Builds the engine without a window, which is enough for the container document and the edit
    // root.
    control.InitEngine();
    auto* document = dynamic_cast<CVireClientDoc*>(control.GetClientDoc());
    CEditPublic* root = GetEditRoot(control);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), root);

    auto held = std::make_unique<CVadFrameInfo>(3);
    // Taken before the move, since `held` is null afterwards; it serves only to compare
    // identities.
    const CVireClientItem* heldItem = held.get();
    root->HoldItemBeingCreated(std::move(held));
    // The held item is handed over once: CreateItem answers that very object, and the root then
    // holds nothing, so the next call has to make its own.
    EXPECT_EQ(document->CreateItem(), heldItem);
    EXPECT_FALSE(root->HoldsItemBeingCreated());
    // Nothing held: a new frame item.
    const CVlClientItem* fresh = document->CreateItem();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, heldItem);
    // Both the lent item and the fresh one were entered in the document.
    EXPECT_EQ(document->GetItemCount(), 2);

    // An edit root that goes stops lending; the next one takes its place.
    control.SetEditRoot(nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), nullptr);
    // Asking for the edit root after it was set to null makes a new one, and that alone links it
    // to the document as its source.
    CEditPublic* next = GetEditRoot(control);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(document->GetFrameItemSource(), next);
    control.ClearDocument(false);
    // The root is asked for again instead of comparing with `next`, so the check holds whether or
    // not clearing replaced it.
    EXPECT_EQ(document->GetFrameItemSource(), GetEditRoot(control));
}

TEST_F(DeliverableAssemblyTest, TheControlAnswersItsClassAndANewStorageUnbindsItsFile) {
    CVireonControl control;
    plat::CLSID clsid{};
    EXPECT_EQ(control.GetClassID(&clsid), plat::S_OK);
    EXPECT_EQ(clsid, kControlClassId);
    // A null out pointer is refused with an error code, not written through.
    EXPECT_EQ(control.GetClassID(nullptr), plat::E_POINTER);
    EXPECT_EQ(control.GetMiscStatusBits(), kControlMiscStatus);

    // A new control starts bound to a file, so the false below is the work of InitNewStorage.
    EXPECT_TRUE(control.IsFileBound());
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    EXPECT_EQ(control.InitNewStorage(storage.Get()), plat::S_OK);
    EXPECT_FALSE(control.IsFileBound());
}

TEST_F(DeliverableAssemblyTest, IVLKeltoReachesTheDocumentAndPanesObjectsTheBuildMade) {
    CVireonControl control;
    CreateWindow(control);
    kelto::CDispatchPart* kelto = control.GetKeltoObject();
    ASSERT_NE(kelto, nullptr);

    ASSERT_NE(control.GetDocumentObject(), nullptr);
    // Identity is compared, not content: the property must answer the object the control keeps,
    // not one made for the read.
    EXPECT_EQ(GetObject(*kelto, u"Document"), control.GetDocumentObject());
    // The dispatch part is only a part of the document object; its outer object is the one that
    // knows the build's result and serves as the control's document site.
    auto* documentObject = dynamic_cast<CVireonDocument*>(control.GetDocumentObject()->GetOuterObject());
    ASSERT_NE(documentObject, nullptr);
    EXPECT_EQ(documentObject->InitResult(), file_result::kOk);
    EXPECT_EQ(control.GetDocumentSite(), documentObject);

    ASSERT_NE(control.GetPanesObject(), nullptr);
    EXPECT_EQ(GetObject(*kelto, u"Panes"), control.GetPanesObject());
    EXPECT_EQ(GetLong(*control.GetPanesObject(), u"Count"), 1);
    EXPECT_EQ(GetObject(*control.GetPanesObject(), u"Parent"), kelto);
}

TEST_F(DeliverableAssemblyTest, ABuildTriedAgainKeepsItsDocumentObjects) {
    CVireonControl control;
    // Called directly, with no window and no engine asked for first, so the second call below
    // meets objects that already exist. It must keep them, because a host may already hold
    // references to them.
    DeliverableEngineAssembly().BuildDocumentObjects(control);
    kelto::CDispatchPart* document = control.GetDocumentObject();
    kelto::CDispatchPart* panes = control.GetPanesObject();
    ASSERT_NE(document, nullptr);
    // Before the window: the panes collection counts no pane.
    EXPECT_EQ(GetLong(*panes, u"Count"), 0);
    DeliverableEngineAssembly().BuildDocumentObjects(control);
    EXPECT_EQ(control.GetDocumentObject(), document);
    EXPECT_EQ(control.GetPanesObject(), panes);
}

TEST_F(DeliverableAssemblyTest, DocumentAndPanesKeptAfterTheControlIsGoneAnswerNothing) {
    // Declared outside the inner block so that these references outlive the control, which is
    // destroyed at the block's end.
    plat::ComPtr<kelto::CDispatchPart> document;
    plat::ComPtr<kelto::CDispatchPart> panes;
    {
        CVireonControl control;
        CreateWindow(control);
        document = plat::ComPtr<kelto::CDispatchPart>(control.GetDocumentObject());
        panes = plat::ComPtr<kelto::CDispatchPart>(control.GetPanesObject());
        // Both members answer 1 while the control lives, so the empty results after the block come
        // from its going and not from a wrong name.
        EXPECT_EQ(GetLong(*panes, u"Count"), 1);
        EXPECT_EQ(GetLong(*document, u"IsEmpty"), 1);
    }
    kelto::CMacroValue result;
    Get(*panes, u"Count", result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    Get(*document, u"IsEmpty", result);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    // The last references go without the control.
    document.Reset();
    panes.Reset();
}

// Counts the container's save notices.
class SaveCountingSink final : public plat::IAdviseSink {
public:
    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    // Fixed counts, because the sink lives on the stack and no reference governs its lifetime.
    // Whoever registers it must unregister it before it goes out of scope.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    void OnDataChange(const plat::FormatEtc&, const plat::StgMedium&) override {}
    void OnViewChange(uint32_t, int32_t) override {}
    void OnRename(plat::IMoniker*) override {}
    void OnSave() override { ++saves; }
    void OnClose() override {}
    int saves = 0;
};

// An embedded item in a given state.
class StateItem final : public CVlClientItem {
public:
    // The state is set at construction, so an item can be put in the open state without running a
    // server.
    StateItem(int32_t state, bool blank) : blank_(blank) { SetItemState(state); }
    bool IsBlank() const override { return blank_; }

private:
    bool blank_;
};

TEST_F(DeliverableAssemblyTest, TheDocumentsContainerLinkIsTheControlsContainer) {
    CVireonControl control;
    CreateWindow(control);
    CControlContainerLink link(control);
    CVlClientDoc* items = control.GetClientDoc();
    ASSERT_NE(items, nullptr);

    // Only an item open in a window of its own refuses a save.
    struct Case {
        int32_t state;
        bool blank;
        uint32_t code;
    };
    // The last two rows differ only in blankness: an open item that is blank gives 0, while one
    // with content gives the editing code.
    const Case cases[] = {
        {plat::COleClientItem::kLoadedState, false, 0},
        {plat::COleClientItem::kActiveState, false, 0},
        {plat::COleClientItem::kActiveUIState, false, 0},
        {plat::COleClientItem::kOpenState, true, 0},
        {plat::COleClientItem::kOpenState, false, kEmbeddedItemEditingCode},
    };
    for (const Case& c : cases) {
        auto* item = new StateItem(c.state, c.blank);
        ASSERT_TRUE(items->AddItem(item));
        EXPECT_EQ(link.EditingEmbeddedItemCode(), c.code) << "state " << c.state << " blank " << c.blank;
        // Taken out before its reference is released, so the document keeps no pointer to it, and
        // each round starts without the previous item, whose state could otherwise decide the
        // code.
        ASSERT_TRUE(items->RemoveItem(item));
        item->ExternalRelease();
    }

    // The saved notice reaches the container's advise sinks.
    auto* ole = static_cast<plat::IOleObject*>(control.GetInterface(plat::IID_IOleObject));
    ASSERT_NE(ole, nullptr);
    SaveCountingSink sink;
    uint32_t connection = 0;
    ASSERT_EQ(ole->Advise(&sink, &connection), plat::S_OK);
    link.Notify(ContainerNotice::kSaved);
    EXPECT_EQ(sink.saves, 1);
    // The sink is destroyed before the control, being declared later, so the connection has to end
    // here or the control would keep a pointer to a dead object.
    EXPECT_EQ(ole->Unadvise(connection), plat::S_OK);
    // Compared with the control's own answer, not a fixed value: the link only passes it on.
    EXPECT_EQ(link.PersistenceEnabled(), control.IsPersistenceEnabled());
}

}  // namespace
}  // namespace vlk
