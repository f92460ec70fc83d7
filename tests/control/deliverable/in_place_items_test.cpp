// The assembled control in place in a host, as the one container of its document's objects: an
// object added to a frame by its ProgID activates in place (verb -5) inside the control's
// window, where the sheet shows its frame, and with its user interface (the member's primary
// verb) goes to the host's frame through the control's. A link never activates in place.

#include <gtest/gtest.h>

#include <utility>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/ole_item_operations.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "platform/com/class_factory.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/gfx/colour.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/win/messages.h"
#include "platform/win/window_object.h"
#include "control/view/panes/view_settings.h"
#include "control/window/sheets/tile_sheet.h"
#include "control/window/tiles/pane_state_ops.h"
#include "control/window/tiles/tile_child.h"
#include "tests/control/deliverable/assembly_fixture.h"

namespace vlk {
namespace {

// The stand-in picture's panel colour (its first colour).
constexpr uint32_t kPanelRgb = 0x3C78D2;

// The host's record of xvlFrameUIActiveChanged: whether active, and the frame's object.
class UIActiveLog final : public IControlEventSink {
public:
    struct Fired {
        bool active;
        plat::ComPtr<kelto::CDispatchPart> frame;
    };
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kFrameUIActiveChanged || values.size() != 2) return;
        auto* frame = values[1].GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(values[1].GetObject())
                                                                        : nullptr;
        fired.push_back({values[0].ToBool(), plat::ComPtr<kelto::CDispatchPart>(frame)});
    }
    std::vector<Fired> fired;
};

class InPlaceItemsTest : public DeliverableAssemblyTest {
protected:
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        control = new CVireonControl();
        hostWindow = plat::win::CreateWindow({u"Host", 0, {0, 0, 640, 480}, true, plat::win::DefaultWindowProc});
        plat::COleClientSiteStandIn::Setup setup;
        setup.window = hostWindow;
        setup.position = {0, 0, 600, 440};
        setup.clip = {0, 0, 640, 480};
        host = plat::COleClientSiteStandIn::Create(setup);
        ASSERT_EQ(Ole()->SetClientSite(host.Get()), plat::S_OK);
        ASSERT_EQ(Ole()->DoVerb(plat::OLEIVERB_UIACTIVATE, nullptr, host.Get(), 0, hostWindow, nullptr), plat::S_OK);
        ASSERT_NE(control->GetControlWindow(), 0u);
        ASSERT_NE(GetDocumentModel(*control), nullptr);
    }
    void TearDown() override {
        if (auto* inPlace = static_cast<plat::IOleInPlaceObject*>(control->GetInterface(plat::IID_IOleInPlaceObject))) {
            static_cast<void>(inPlace->InPlaceDeactivate());
        }
        static_cast<void>(Ole()->Close(plat::OLECLOSE_NOSAVE));
        static_cast<void>(Ole()->SetClientSite(nullptr));
        control->ExternalRelease();
        static_cast<void>(plat::win::DestroyWindow(hostWindow));
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }
    plat::IOleObject* Ole() { return static_cast<plat::IOleObject*>(control->GetInterface(plat::IID_IOleObject)); }

    // Document.OleObjects.Add of the ProgID, its show verb run with activate: the frame's
    // IOleObject (kept by the test).
    kelto::CDispatchPart* Add(const char16_t* progId, bool activate = false) {
        kelto::CDispatchPart* objects = DispatchOf(*DispatchOf(*control->GetKeltoObject(), u"Document"), u"OleObjects");
        if (objects == nullptr) return nullptr;
        kelto::CMacroArgs args(activate ? 7 : 2);
        if (activate) args.GetItemAt(6)->SetBool(true);
        kelto::CMacroString name;
        name.AssignWide(u"");
        kelto::CMacroString prog;
        prog.AssignWide(progId);
        args.GetItemAt(0)->SetString(name);
        args.GetItemAt(0)->TakeOwnership();
        args.GetItemAt(1)->SetString(prog);
        args.GetItemAt(1)->TakeOwnership();
        objects->InvokeByDispid(objects->GetDispidOfName(u"Add"), u"Add", kelto::invoke_flag::kMethod, args, added_);
        return added_.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(added_.GetObject())
                                                              : nullptr;
    }
    static int32_t DoVerb(kelto::CDispatchPart& object, int32_t verb) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(verb);
        kelto::CMacroValue result;
        object.InvokeByDispid(object.GetDispidOfName(u"DoVerb"), u"DoVerb", kelto::invoke_flag::kMethod, args, result);
        return result.ToLong();
    }
    static kelto::CDispatchPart* DispatchOf(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue result;
        Get(object, name, result);
        return result.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(result.GetObject())
                                                              : nullptr;
    }
    // The pixels of the stand-in picture's panel colour in a rectangle of the active sheet,
    // painted afresh.
    int32_t PanelPixels(const plat::gfx::Rect& rect) const {
        const plat::win::WindowHandle sheet = control->GetActiveSheet();
        if (sheet == 0 || !plat::win::InvalidateRect(sheet, nullptr) || !plat::win::UpdateWindow(sheet)) return -1;
        const plat::gfx::SurfaceView view = plat::win::GetWindowSurface(sheet);
        if (view.surface == nullptr) return -1;
        view.surface->Flush();
        const plat::gfx::Colour panel = plat::gfx::ColourOfPixel(kPanelRgb);
        int32_t count = 0;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                const plat::gfx::Point at{view.offset.x + x, view.offset.y + y};
                const plat::gfx::Rect bounds = view.surface->Bounds();
                const bool inside = at.x >= bounds.left && at.x < bounds.right && at.y >= bounds.top && at.y < bounds.bottom;
                if (inside && view.surface->ColourAt(at) == panel) ++count;
            }
        }
        return count;
    }
    CVadFrameInfo* ItemOf(kelto::CDispatchPart& object) {
        return GetDocumentModel(*control)->GetFrameController()->GetFrameOleItem(GetLong(object, u"FrameID"));
    }

    CVireonControl* control = nullptr;
    plat::win::WindowHandle hostWindow = 0;
    plat::ComPtr<plat::COleClientSiteStandIn> host;
    kelto::CMacroValue added_;
};

TEST_F(InPlaceItemsTest, AFramesObjectActivatesInPlaceInsideTheControlWindow) {
    // One container: the frames' items are the control's.
    EXPECT_EQ(control->GetClientDoc(), GetDocumentModel(*control)->GetFrameTable()->GetClientDocument());
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    COleItemOperations operations(GetDocumentModel(*control)->GetFrameController(), *item);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    auto* picture = plat::objects::CTestPicture::FromUnknown(item->GetObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsInPlaceActive());
    EXPECT_FALSE(picture->IsOpen()) << "not in a window of its own";
    EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kInPlaceActive);
    EXPECT_EQ(picture->InPlaceParent(), control->GetControlWindow());
    plat::gfx::Rect frameRect;
    ASSERT_EQ(GetDocumentModel(*control)->GetFrameController()->GetFrameClientRect(item->GetFrameIndex(), frameRect), 1);
    EXPECT_EQ(picture->PositionRect().left, frameRect.left);
    EXPECT_EQ(picture->PositionRect().top, frameRect.top);
    EXPECT_EQ(control->GetClientDoc()->GetInPlaceActiveItem(0), item);
    // Without a window of its own the object is still drawn where its frame stands.
    EXPECT_GT(PanelPixels(frameRect), 0);

    // The member's primary verb activates it with its user interface: the host sees the control
    // as the active object.
    ASSERT_EQ(DoVerb(*object, -1), 0);
    EXPECT_TRUE(picture->IsUIActive());
    EXPECT_EQ(control->GetInnerActiveObject(), static_cast<plat::IOleInPlaceActiveObject*>(picture));
    EXPECT_EQ(host->Frame().ActiveObject(),
              static_cast<plat::IOleInPlaceActiveObject*>(control->GetInterface(plat::IID_IOleInPlaceActiveObject)));
    ASSERT_EQ(picture->UIDeactivate(), plat::S_OK);
    EXPECT_EQ(control->GetInnerActiveObject(), nullptr);
    EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kLoadedState);
}

TEST_F(InPlaceItemsTest, AnObjectThatAddActivatesInPlaceSwitchesTheControlToObjectEditing) {
    ASSERT_NE(control->GetFunctionMode(), 11);
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId, true);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsInPlaceActive());
    EXPECT_EQ(control->GetFunctionMode(), 11);
}

// The host hears when a frame's object takes and gives up the user interface; while it has it
// the control is in the object function mode.
TEST_F(InPlaceItemsTest, UIActivationIsToldToTheHostWithTheFrame) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    UIActiveLog log;
    control->SetEventSink(&log);
    ASSERT_EQ(DoVerb(*object, -1), 0);
    auto* picture = plat::objects::CTestPicture::FromUnknown(item->GetObject());
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsUIActive());
    EXPECT_EQ(control->GetFunctionMode(), 11);
    ASSERT_EQ(picture->UIDeactivate(), plat::S_OK);
    control->SetEventSink(nullptr);
    ASSERT_EQ(log.fired.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(log.fired[n].active, n == 0);
        ASSERT_TRUE(log.fired[n].frame);
        EXPECT_EQ(GetLong(*log.fired[n].frame, u"FrameID"), item->GetFrameIndex());
    }
    EXPECT_NE(control->GetFunctionMode(), 11);
}

TEST_F(InPlaceItemsTest, ActivationInPlaceNeedsAnUnturnedObjectAndAFrameOnThePage) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    CFrameController* controller = GetDocumentModel(*control)->GetFrameController();
    ASSERT_EQ(controller->PlaceOleFrameItem(item->GetFrameIndex()), 1);
    EXPECT_TRUE(item->CanActivate());
    item->SetRotated(true);
    EXPECT_FALSE(item->CanActivate()) << "a turned object is not activated in place";
    item->SetRotated(false);
    ASSERT_EQ(controller->TakeFrameOffLayout(item->GetFrameIndex()), 1);
    EXPECT_FALSE(item->CanActivate()) << "a frame that is not laid out shows no object";
}

// An object active in place that asks for a larger rectangle takes its frame with it; the
// object is then placed where the frame shows.
TEST_F(InPlaceItemsTest, AnActiveObjectsNewPositionResizesItsFrame) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    CFrameController* controller = GetDocumentModel(*control)->GetFrameController();
    COleItemOperations operations(controller, *item);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    plat::gfx::Rect before;
    ASSERT_EQ(controller->GetFrameClientRect(item->GetFrameIndex(), before), 1);
    CALayoutRect laidBefore;
    ASSERT_EQ(GetDocumentModel(*control)->GetLayoutManager()->GetFrameRect(item->GetFrameIndex(), laidBefore), 1);

    plat::gfx::Rect wanted = before;
    wanted.right += 20;
    wanted.bottom += 10;
    EXPECT_TRUE(item->OnChangeItemPosition(wanted));
    CALayoutRect laidAfter;
    ASSERT_EQ(GetDocumentModel(*control)->GetLayoutManager()->GetFrameRect(item->GetFrameIndex(), laidAfter), 1);
    EXPECT_GT(laidAfter.Width(), laidBefore.Width());
    EXPECT_GT(laidAfter.Height(), laidBefore.Height());
    EXPECT_EQ(laidAfter.Left, laidBefore.Left) << "an edge the object kept stays exactly";
    EXPECT_EQ(laidAfter.Top, laidBefore.Top);
    plat::gfx::Rect after;
    ASSERT_EQ(controller->GetFrameClientRect(item->GetFrameIndex(), after), 1);
    EXPECT_EQ(item->GetPositionRect(), after);

    plat::gfx::Rect inverted = after;
    std::swap(inverted.left, inverted.right);
    EXPECT_FALSE(item->OnChangeItemPosition(inverted)) << "a rectangle turned inside out is refused";
}

TEST_F(InPlaceItemsTest, AnObjectShownAsAnIconNeverActivatesInPlace) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->SetIconPresentation(nullptr), 1);
    COleItemOperations operations(GetDocumentModel(*control)->GetFrameController(), *item);
    static_cast<void>(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE));
    EXPECT_NE(item->GetItemState(), CVadFrameInfo::kInPlaceActive);
    EXPECT_EQ(control->GetClientDoc()->GetInPlaceActiveItem(0), nullptr);
}

// The items belong to the document, whose frames hold them: a close of the control closes the
// running object and leaves the item with its frame.
TEST_F(InPlaceItemsTest, ClosingTheControlClosesTheObjectAndKeepsTheItemWithItsFrame) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    COleItemOperations operations(GetDocumentModel(*control)->GetFrameController(), *item);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    ASSERT_EQ(Ole()->Close(plat::OLECLOSE_NOSAVE), plat::S_OK);
    EXPECT_EQ(ItemOf(*object), item);
    EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kLoadedState);
    EXPECT_EQ(control->GetClientDoc(), GetDocumentModel(*control)->GetFrameTable()->GetClientDocument());
}

// The stand-in picture's class asks, or stops asking, to be active whenever it is visible.
void SetActivateWhenVisible(bool on) {
    plat::ClassRegistry& registry = plat::TheClassRegistry();
    void* made = nullptr;
    ASSERT_EQ(registry.GetClassObject(plat::objects::kTestPictureClsid, plat::IID_IClassFactory, &made), plat::S_OK);
    const auto factory = plat::ComPtr<plat::IClassFactory>::Attach(static_cast<plat::IClassFactory*>(made));
    plat::ClassDescription description;
    static_cast<void>(registry.GetDescription(plat::objects::kTestPictureClsid, description));  // none: the defaults
    description.miscStatus = on ? description.miscStatus | plat::OLEMISC_ACTIVATEWHENVISIBLE
                                : description.miscStatus & ~plat::OLEMISC_ACTIVATEWHENVISIBLE;
    ASSERT_EQ(registry.RegisterClass(plat::objects::kTestPictureClsid, plat::objects::kTestPictureProgId, factory.Get(),
                                     description),
              plat::S_OK);
}

// The figure mode's start makes the object with the user interface give way: it is closed, and
// activated in place again only when it asks to be active whenever it is visible and shows.
TEST_F(InPlaceItemsTest, AnObjectWithTheUserInterfaceIsClosedAndActivatedAgainWhereItShows) {
    for (const bool whenVisible : {false, true}) {
        SCOPED_TRACE(whenVisible);
        kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
        ASSERT_NE(object, nullptr);
        CVadFrameInfo* item = ItemOf(*object);
        ASSERT_NE(item, nullptr);
        SetActivateWhenVisible(whenVisible);
        ASSERT_EQ(DoVerb(*object, -1), 0);
        ASSERT_EQ(control->GetFunctionMode(), 11);
        GetDocumentModel(*control)->GetFrameTable()->GetClientDocument()->ReactivateInPlaceItem();
        EXPECT_NE(item->GetItemState(), CVadFrameInfo::kUiActive);
        EXPECT_EQ(item->IsInPlaceActive(), whenVisible);
        EXPECT_NE(control->GetFunctionMode(), 11);
        added_.Clear();
    }
}

// The sweep after layout: an object that asks to be active whenever visible is activated in
// place while its frame shows and closed once it does not; other objects are left alone.
TEST_F(InPlaceItemsTest, ObjectsActiveWhenVisibleFollowTheirFramesIntoAndOutOfView) {
    kelto::CDispatchPart* shownObject = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(shownObject, nullptr);
    CVadFrameInfo* shown = ItemOf(*shownObject);
    // The item stays the document's when the test lets go of this object.
    added_.Clear();
    kelto::CDispatchPart* hiddenObject = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(hiddenObject, nullptr);
    CVadFrameInfo* hidden = ItemOf(*hiddenObject);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    CFrameController* controller = GetDocumentModel(*control)->GetFrameController();

    controller->ActivateVisibleItems();
    EXPECT_FALSE(shown->IsInPlaceActive()) << "the class does not ask for it";
    EXPECT_FALSE(hidden->IsInPlaceActive());

    SetActivateWhenVisible(true);
    COleItemOperations operations(controller, *hidden);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    ASSERT_EQ(hidden->GetItemState(), CVadFrameInfo::kInPlaceActive);
    // The second frame leaves the pages: its object is closed, the first one's activated where
    // its frame shows.
    ASSERT_EQ(controller->TakeFrameOffLayout(hidden->GetFrameIndex()), 1);
    controller->ActivateVisibleItems();
    EXPECT_EQ(hidden->GetItemState(), CVadFrameInfo::kLoadedState);
    ASSERT_EQ(shown->GetItemState(), CVadFrameInfo::kInPlaceActive);
    auto* picture = plat::objects::CTestPicture::FromUnknown(shown->GetObject());
    ASSERT_NE(picture, nullptr);
    plat::gfx::Rect frameRect;
    ASSERT_EQ(controller->GetFrameClientRect(shown->GetFrameIndex(), frameRect), 1);
    EXPECT_EQ(picture->PositionRect().left, frameRect.left);
    EXPECT_EQ(picture->PositionRect().top, frameRect.top);
    EXPECT_EQ(picture->InPlaceParent(), control->GetControlWindow());

    // A document that holds its items back activates none.
    ASSERT_EQ(shown->Close(plat::OLECLOSE_NOSAVE), plat::S_OK);
    GetDocumentModel(*control)->GetFrameTable()->GetClientDocument()->SetActivationSuppressed(true);
    controller->ActivateVisibleItems();
    EXPECT_FALSE(shown->IsInPlaceActive());
    GetDocumentModel(*control)->GetFrameTable()->GetClientDocument()->SetActivationSuppressed(false);
    SetActivateWhenVisible(false);
}

// A pane that scrolls sweeps again: an object active whenever visible that was closed while its
// frame stayed in view is activated in place once more.
TEST_F(InPlaceItemsTest, AScrolledPaneActivatesTheObjectsActiveWhenVisible) {
    SetActivateWhenVisible(true);
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    if (item->IsInPlaceActive()) ASSERT_EQ(item->Close(plat::OLECLOSE_NOSAVE), plat::S_OK);
    ASSERT_FALSE(item->IsInPlaceActive());
    auto* sheet = dynamic_cast<CTileSheet*>(plat::win::WindowObject::FromHandle(control->GetActiveSheet()));
    ASSERT_NE(sheet, nullptr);
    sheet->ScrollBy(0, 1, 1);
    EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kInPlaceActive);
    SetActivateWhenVisible(false);
}

// Ambient changes reach the controls that are active in place, and a change of the pane's
// background is one: the control reads its back colour from the pane.
TEST_F(InPlaceItemsTest, AmbientChangesReachTheControlsActiveInPlace) {
    constexpr plat::CLSID kAmbientControl{0x5A1D2E40, 0x7C11, 0x4E0B, {0x9A, 0x21, 0x3D, 0x44, 0x01, 0x8C, 0x77, 0x15}};
    ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(),
                                                  {kAmbientControl, u"Kelto.AmbientControl.1", u"Ambient Control",
                                                   plat::objects::PictureKind::kControl}),
              plat::S_OK);
    kelto::CDispatchPart* object = Add(u"Kelto.AmbientControl.1");
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    auto* picture = plat::objects::CTestPicture::FromUnknown(item->GetObject());
    ASSERT_NE(picture, nullptr);
    CVireClientDoc* items = GetDocumentModel(*control)->GetFrameTable()->GetClientDocument();
    if (item->IsInPlaceActive()) ASSERT_EQ(item->Close(plat::OLECLOSE_NOSAVE), plat::S_OK);

    EXPECT_FALSE(items->HasActiveItem());
    items->NotifyAmbientChange(plat::DISPID_AMBIENT_FORECOLOR);
    EXPECT_TRUE(picture->AmbientChanges().empty()) << "not active in place";

    COleItemOperations operations(GetDocumentModel(*control)->GetFrameController(), *item);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    ASSERT_EQ(item->GetItemState(), CVadFrameInfo::kInPlaceActive);
    EXPECT_TRUE(items->HasActiveItem());

    auto* tile = dynamic_cast<CTileChild*>(plat::win::WindowObject::FromHandle(plat::win::GetParent(control->GetActiveSheet())));
    ASSERT_NE(tile, nullptr);
    CViewSettings settings(*GetTileViewSettings(tile));
    constexpr uint32_t kBack = 0x00336699;
    settings.SetImageBackColorType(0, kTargetCurrent);
    settings.SetPaperColor(kBack, kTargetCurrent);
    settings.SetBackColorType(0, kTargetCurrent);
    settings.SetDraftBackColor(kBack, kTargetCurrent);
    ASSERT_NE(SetTileViewSettings(tile, settings), 0);
    EXPECT_EQ(picture->AmbientChanges(), std::vector<int32_t>{plat::DISPID_AMBIENT_BACKCOLOR});
    plat::Variant back;
    item->GetAmbientProperty(&back, plat::DISPID_AMBIENT_BACKCOLOR);
    EXPECT_EQ(back.vt, plat::VT_I4);
    EXPECT_EQ(static_cast<uint32_t>(back.intValue), kBack);
    // The same settings again change no colour and tell nothing.
    if (!item->IsInPlaceActive()) ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    ASSERT_NE(SetTileViewSettings(tile, settings), 0);
    EXPECT_EQ(picture->AmbientChanges().size(), 1u);

    if (item->IsInPlaceActive()) ASSERT_EQ(item->Close(plat::OLECLOSE_NOSAVE), plat::S_OK);
    EXPECT_FALSE(items->HasActiveItem());
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(kAmbientControl));
}

// The figure mode covers the pane with the drawing control: an object active in place is
// finished first, and none is left active.
TEST_F(InPlaceItemsTest, TheFigureModeFinishesTheObjectsActiveInPlace) {
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    COleItemOperations operations(GetDocumentModel(*control)->GetFrameController(), *item);
    ASSERT_EQ(operations.DoVerb(plat::OLEIVERB_INPLACEACTIVATE), 1);
    CVireClientDoc* items = GetDocumentModel(*control)->GetFrameTable()->GetClientDocument();
    ASSERT_TRUE(items->HasActiveItem());
    kelto::CDispatchPart* document = DispatchOf(*control->GetKeltoObject(), u"Document");
    ASSERT_NE(document, nullptr);
    const auto call = [&](const char16_t* name) {
        kelto::CMacroArgs args(0);
        kelto::CMacroValue result;
        document->InvokeByDispid(document->GetDispidOfName(name), name, kelto::invoke_flag::kMethod, args, result);
    };
    call(u"FigureStart");
    EXPECT_FALSE(items->HasActiveItem());
    EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kLoadedState);
    call(u"FigureEnd");
}

// A press of the left button while the stand-in picture (an object that does not take the
// mouse) has its user interface: on the object it stays the object's; beside the frame, on the
// page or off it, it ends the object's activity the way the frame's Deactivate does, told to
// the host.
TEST_F(InPlaceItemsTest, APressOnAnActiveObjectKeepsItAndOneBesideItsFrameEndsIt) {
    struct Case {
        const char* name;
        int32_t x;  // from the frame's left edge, or its right one
        bool fromRight;
        int32_t y;  // from the frame's top edge, or its bottom one
        bool fromBottom;
        bool staysActive;
    };
    constexpr Case kCases[] = {
        {"the middle", 8, false, 6, false, true},
        {"the top left corner", 0, false, 0, false, true},
        {"the last column and row", -1, true, -1, true, true},
        {"just right of the frame", 0, true, 10, false, false},
        {"just above the frame, off the page", 10, false, -1, false, false},
        {"below the frame", 4, false, 20, true, false},
    };
    kelto::CDispatchPart* object = Add(plat::objects::kTestPictureProgId);
    ASSERT_NE(object, nullptr);
    CVadFrameInfo* item = ItemOf(*object);
    ASSERT_NE(item, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DoVerb(*object, -1), 0);
        auto* picture = plat::objects::CTestPicture::FromUnknown(item->GetObject());
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->IsUIActive());
        ASSERT_EQ(control->GetFunctionMode(), 11);
        plat::gfx::Rect frame;
        ASSERT_EQ(GetDocumentModel(*control)->GetFrameController()->GetFrameClientRect(item->GetFrameIndex(), frame), 1);
        const plat::gfx::Point at{(c.fromRight ? frame.right : frame.left) + c.x, (c.fromBottom ? frame.bottom : frame.top) + c.y};
        UIActiveLog log;
        control->SetEventSink(&log);
        const plat::win::WindowHandle sheet = control->GetActiveSheet();
        ASSERT_NE(sheet, 0u);
        plat::win::SendMessage(sheet, plat::win::WM_LBUTTONDOWN, plat::win::MK_LBUTTON, plat::win::PackPointParam(at));
        plat::win::SendMessage(sheet, plat::win::WM_LBUTTONUP, 0, plat::win::PackPointParam(at));
        control->SetEventSink(nullptr);
        EXPECT_EQ(picture->IsUIActive(), c.staysActive);
        EXPECT_EQ(control->GetFunctionMode() == 11, c.staysActive);
        if (c.staysActive) {
            EXPECT_TRUE(log.fired.empty());
            ASSERT_EQ(picture->UIDeactivate(), plat::S_OK);
        } else {
            EXPECT_EQ(log.fired.size(), 1u);
            EXPECT_TRUE(!log.fired.empty() && !log.fired[0].active);
            EXPECT_EQ(item->GetItemState(), CVadFrameInfo::kLoadedState);
        }
    }
}

}  // namespace
}  // namespace vlk
