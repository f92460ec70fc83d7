// An embedded frame's item and its object through the frame controller: a size the object
// reports reaches the frame, and the object's notices (saved, closed, state, aspect) reach the
// document, the undo journal, the function mode and the frame; the ambient properties the item
// answers itself or asks of the control's own container.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/macro_enum.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/com/ole_client_site.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

class FrameItemNoticesTest : public testing::FrameControllerFixture {
protected:
    // The servers have to be registered before AddObject, which creates its object by ProgID. The
    // collection's dispatch is kept in objects because a test may call AddObject again.
    void SetUp() override {
        FrameControllerFixture::SetUp();
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        controller->SetCaretSite(std::make_unique<FakeCaretSite>());
        CFrameCollection* collection = controller->GetCollectionOfKind(CDocFrame::kEmbeddedObject);
        ASSERT_NE(collection, nullptr);
        objects = collection->GetCollectionDispatch();
        AddObject();
    }
    // A new object of the stand-in class in a frame on the page; it becomes the tested one.
    void AddObject() {
        // Add gets an empty first text and the ProgID, and the FrameID of the returned object
        // becomes slot. A failed assertion leaves only this function and not its caller, so the
        // test would go on with whatever object and slot hold by then.
        kelto::CMacroValue result;
        frame_calls::Call(*objects, u"Add", kMethod, {test::Text(u""), test::Text(plat::objects::kTestPictureProgId)}, result);
        object = ObjectOf(result);
        ASSERT_TRUE(object);
        slot = static_cast<int32_t>(Number(*object, u"FrameID"));
        // The type is set before the frame is laid out: type 2 anchors it to the page, where the
        // next line places it.
        frames->SetType(slot, 2);
        ASSERT_EQ(document.manager->PlaceTextFrame(slot, nullptr, 0, 0, 0, 0, 0), 1);
        ASSERT_NE(Item(), nullptr);
    }
    // The automation references go first, then the items, and the servers last, so no item is left
    // when its class is unregistered.
    void TearDown() override {
        object = nullptr;
        objects = nullptr;
        if (CVireClientDoc* items = frames->GetClientDocument()) items->DeleteAllItems();
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }

    // Gives a borrowed pointer found through slot. A test that deletes the frame has to fetch the
    // pointer beforehand, as the notices test does.
    CVadFrameInfo* Item() const { return controller->GetFrameOleItem(slot); }
    // Width and height start at 0, so a lookup that fills in nothing reads as an empty size and
    // fails the comparison.
    plat::gfx::Size FrameSize() const {
        int32_t width = 0;
        int32_t height = 0;
        frames->GetFrameSize(slot, width, height);
        return {width, height};
    }
    // The running object takes a new size of its own, as its user would give it.
    void ObjectTakesSize(plat::gfx::Size size) {
        plat::IOleObject* running = Item()->GetObject();
        ASSERT_NE(running, nullptr);
        // OLE allows an object to refuse SetExtent while it is not running, so it is started
        // first.
        ASSERT_EQ(plat::OleRun(running), plat::S_OK);
        ASSERT_EQ(running->SetExtent(plat::DVASPECT_CONTENT, &size), plat::S_OK);
        // The new size is fetched by this explicit call; the tests that use this helper do not
        // depend on the object sending a notice of its own.
        ASSERT_EQ(Item()->UpdateExtentFromObject(false, false, true), plat::S_OK);
    }
    CVireonControl& Control() { return document.control; }

    Object objects;
    Object object;
    int32_t slot = -1;
};

TEST_F(FrameItemNoticesTest, ASizeTheObjectReportsReachesItsFrame) {
    CVadFrameInfo* item = Item();
    // Copied before the object changes, as the expected sizes below are worked out from the old
    // extent.
    const plat::gfx::Size natural = item->GetNaturalExtent();
    // The frame shows the object at twice its width.
    item->SetExtents({2 * natural.width, natural.height}, {});
    ObjectTakesSize({natural.width + 1000, natural.height + 500});
    EXPECT_EQ(item->GetNaturalExtent(), (plat::gfx::Size{natural.width + 1000, natural.height + 500}));
    // The ratio of shown to natural size is kept for width and height apart. If the natural size
    // were 2000 x 1000, the item would show 4000 x 1000; the object grows to 3000 x 1500, and the
    // shown size becomes 6000 x 1500.
    const plat::gfx::Size shown{2 * (natural.width + 1000), natural.height + 500};
    EXPECT_EQ(item->GetSavedExtent(), shown) << "the presentation keeps its ratio to the object";
    EXPECT_EQ(FrameSize(), shown) << "the frame takes the presentation's size";

    // A size the frames gave the object themselves is not the object's own: nothing follows.
    ASSERT_TRUE(item->SetObjectExtent({0, 0, 4321, 1234}));
    // The fetch itself succeeds, so the unchanged frame below comes from the item knowing the size
    // as one it was given.
    ASSERT_EQ(item->UpdateExtentFromObject(false, false, true), plat::S_OK);
    EXPECT_EQ(FrameSize(), shown);

    // Right after its record was read the item waits for its frame to take it.
    item->SetRecordRead();
    // While the record-read mark is set, a size that really is the object's own must not reach the
    // frame either.
    ObjectTakesSize({3000, 3000});
    EXPECT_EQ(FrameSize(), shown);
    item->ClearRecordRead();
}

TEST_F(FrameItemNoticesTest, WithoutAControllerAReportedSizeStaysWithTheItem) {
    CVireClientDoc* items = frames->GetClientDocument();
    // Makes sure the controller was the item host to begin with; otherwise taking it away would
    // prove nothing.
    ASSERT_EQ(items->GetItemHost(), controller);
    items->SetItemHost(nullptr);
    const plat::gfx::Size before = FrameSize();
    ObjectTakesSize({5000, 2500});
    // The item takes the new extent without a host; only the step from the item to the frame is
    // left out.
    EXPECT_EQ(Item()->GetNaturalExtent(), (plat::gfx::Size{5000, 2500}));
    EXPECT_EQ(FrameSize(), before);
    // The host is put back so that TearDown deletes the items with the same wiring as in the other
    // tests.
    items->SetItemHost(controller);
}

TEST_F(FrameItemNoticesTest, NoticesReachTheDocumentJournalModeAndFrame) {
    // Bits, so that one case can name several effects. A bit that is left out is checked too: that
    // effect must not happen.
    enum Expect : uint32_t { kModified = 1, kJournalCleared = 2, kFrameGone = 4, kObjectMode = 8 };
    struct Case {
        const char* name;
        int32_t code;
        bool icon;
        bool blank;  // the object shows no extent
        bool uiActive;
        bool deleted;
        uint32_t expect;
    };
    // The icon flag holds back the effects on contents: saved as an icon changes nothing, and
    // closed blank as an icon keeps its frame. The journal is still cleared on closing, whether
    // icon or not. An item already marked deleted ignores the saved notice altogether.
    const Case cases[] = {
        {"saved", CVlClientItem::kSaved, false, false, false, false, kModified | kJournalCleared},
        {"saved as an icon", CVlClientItem::kSaved, true, false, false, false, 0},
        {"closed", CVlClientItem::kClosed, false, false, false, false, kJournalCleared},
        {"closed blank", CVlClientItem::kClosed, false, true, false, false, kModified | kJournalCleared | kFrameGone},
        {"closed blank as an icon", CVlClientItem::kClosed, true, true, false, false, kJournalCleared},
        {"state, UI-active", CVlClientItem::kStateChanged, false, false, true, false, kObjectMode},
        {"state, loaded", CVlClientItem::kStateChanged, false, false, false, false, 0},
        {"aspect changed", 5, false, false, false, false, kModified},
        {"aspect changed as an icon", 5, true, false, false, false, 0},
        {"renamed", CVlClientItem::kRenamed, false, false, false, false, 0},
        {"saved, item deleted", CVlClientItem::kSaved, false, false, false, true, 0},
    };
    CUndoJournal* journal = Control().GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because an earlier case may have lost its frame or had its
        // item marked deleted.
        AddObject();
        CVadFrameInfo* item = Item();
        if (c.blank) item->SetItemExtent({0, 0});
        // Checks the preparation both ways: a zero extent makes the object blank, and an object
        // left alone is not blank, so the closed cases really differ.
        ASSERT_EQ(item->IsBlankObject(), c.blank);
        // Puts a step in the journal, so that a count of 0 after the notice can only mean it was
        // cleared.
        ASSERT_EQ(journal->StoreUndoStep(), 1);
        ASSERT_GT(journal->GetUndoCount(), 0);
        // Comes after AddObject and the undo step, so that a change they made to the document is
        // not taken for an effect of the notice.
        Control().ClearModified();
        // Starts from mode 1, so that finding mode 11 after the notice shows the switch was made
        // by it.
        static_cast<void>(Control().SetFunctionMode(1));
        item->SetDisplayAsIconFlag(c.icon);
        if (c.uiActive) item->SetItemState(CVadFrameInfo::kUiActive);
        if (c.deleted) item->SetDeleted(true);

        // The notice is given to the item directly, as its object would cause it, with no server
        // involved.
        item->OnChange(c.code, 0);

        // The top bit of the state flags is read as the modified mark that ClearModified took away
        // above.
        EXPECT_EQ((Control().GetDocumentStateFlags() & 0x80000000u) != 0, (c.expect & kModified) != 0);
        EXPECT_EQ(journal->GetUndoCount() == 0, (c.expect & kJournalCleared) != 0);
        // Looks the frame up by slot, which gives null once the frame is deleted. The item is
        // still reached through the pointer taken before the notice.
        EXPECT_EQ(frames->GetFrame(slot) == nullptr, (c.expect & kFrameGone) != 0);
        EXPECT_EQ(Control().GetFunctionMode() == 11, (c.expect & kObjectMode) != 0);
        if ((c.expect & kFrameGone) != 0) {
            EXPECT_TRUE(item->IsDeleted()) << "the item of the deleted frame stays for undo, deleted";
        }
        // Takes the item out of the UI-active state, so that it does not still count as active
        // when the next case adds its object.
        if (c.uiActive) item->SetItemState(CVadFrameInfo::kLoadedState);
    }
}

TEST_F(FrameItemNoticesTest, ASavedObjectsFrameTakesThePresentationSize) {
    CVadFrameInfo* item = Item();
    // Only the item's extents are set and the object is not touched, so the frame can get 2400 x
    // 1800 only from the item when the notice comes.
    item->SetExtents({2400, 1800}, {});
    item->OnChange(CVlClientItem::kSaved, 0);
    EXPECT_EQ(FrameSize(), (plat::gfx::Size{2400, 1800}));
}

// Nothing is called here to pass the names on: the object must have received them while SetUp was
// creating it.
TEST_F(FrameItemNoticesTest, TheObjectLearnsTheContainersNames) {
    auto* picture = plat::objects::CTestPicture::FromUnknown(Item()->GetObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->HostApplication(), u"Kelto Ver.8");
    EXPECT_EQ(picture->HostObject(), u"文書") << "a document without a file";
}

TEST_F(FrameItemNoticesTest, WithoutThePrivateInterfaceTheStatusDecidesUIActivation) {
    CVadFrameInfo* item = Item();
    EXPECT_FALSE(item->GetPrivateControlInterface()) << "the stand-in object offers none";
    // Only OLEMISC_NOUIACTIVATE decides: alone or combined with another flag it forbids
    // activation, while the other flag on its own does not.
    const struct {
        uint32_t status;
        bool allowed;
    } cases[] = {{0, true}, {plat::OLEMISC_NOUIACTIVATE, false}, {plat::OLEMISC_RECOMPOSEONRESIZE, true},
                 {plat::OLEMISC_NOUIACTIVATE | plat::OLEMISC_RECOMPOSEONRESIZE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(item->CanUIActivate(&c.status), c.allowed);
    }
    EXPECT_EQ(item->CanUIActivate(nullptr), (item->GetMiscStatus() & plat::OLEMISC_NOUIACTIVATE) == 0)
        << "without a status given the object's own";
}

// The host's record of xvlDelegate: the frame's FrameID, the event's name, the count and the
// arguments read back through their collection.
class DelegateLog final : public IControlEventSink {
public:
    // The defaults mark what did not arrive: frame stays -1 when the first argument is not a
    // dispatch object of the expected class.
    struct Fired {
        int32_t frame = -1;
        std::u16string name;
        int32_t count = 0;
        std::vector<int32_t> arguments;
    };
    // Takes only the delegate event with exactly four arguments: frame, name, count and argument
    // collection. Other events end here, as this sink does not call the base.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue> values) override {
        if (event.dispid != event_id::kDelegate || values.size() != 4) return;
        Fired fired;
        if (auto* frame = dynamic_cast<kelto::CDispatchPart*>(values[0].GetObject())) {
            fired.frame = static_cast<int32_t>(Number(*frame, u"FrameID"));
        }
        kelto::CMacroString name;
        values[1].ToString(name);
        fired.name = std::u16string(name.View());
        fired.count = values[2].ToLong();
        plat::ComPtr<kelto::IMacroEnumVariant> list;
        // The collection is read through its IEnumVARIANT interface. If the object is missing or
        // lacks the interface, arguments stays empty and the event is logged all the same.
        if (values[3].GetObject() != nullptr &&
            plat::Succeeded(values[3].GetObject()->QueryInterface(kelto::IID_IEnumVARIANT, reinterpret_cast<void**>(list.Out())))) {
            kelto::CMacroValue next;
            // Next asks for one element and returns S_OK only when it delivered one, so the loop
            // ends at the first other result.
            while (list->Next(1, &next, nullptr) == plat::S_OK) {
                fired.arguments.push_back(next.ToLong());
                // A COM enumerator writes over the element without releasing what it held, so the
                // value is cleared before it is used again.
                next.Clear();
            }
        }
        fired_.push_back(std::move(fired));
    }
    const std::vector<Fired>& FiredEvents() const { return fired_; }

private:
    std::vector<Fired> fired_;
};

TEST_F(FrameItemNoticesTest, AnEmbeddedControlsEventReachesTheHostWithItsFrame) {
    DelegateLog log;
    Control().SetEventSink(&log);
    std::vector<plat::Variant> arguments(2);
    arguments[0].vt = plat::VT_I4;
    arguments[0].intValue = 5;
    int16_t byReference = 9;
    // Passed by reference, so the expected 9 shows that the value is read through the pointer;
    // byReference has to live until the event has been delivered.
    arguments[1].vt = plat::VT_I2 | plat::VT_BYREF;
    arguments[1].shortRef = &byReference;
    controller->OnItemControlEvent(slot, u"Clicked", arguments);
    // An event the item's table does not know is dropped.
    Item()->OnControlEvent(12345, arguments);
    // The log is a local, so the sink is detached before the first ASSERT, which could otherwise
    // leave the test with the control still pointing at it.
    Control().SetEventSink(nullptr);
    ASSERT_EQ(log.FiredEvents().size(), 1u);
    const DelegateLog::Fired& fired = log.FiredEvents()[0];
    EXPECT_EQ(fired.frame, slot);
    EXPECT_EQ(fired.name, u"Clicked");
    EXPECT_EQ(fired.count, 2);
    EXPECT_EQ(fired.arguments, (std::vector<int32_t>{5, 9}));
}

TEST_F(FrameItemNoticesTest, AmbientPropertiesAnsweredOrAskedOfTheControlsContainer) {
    plat::COleClientSiteStandIn::Setup setup;
    setup.ambients[plat::DISPID_AMBIENT_USERMODE] = false;
    // Any object will do as the font, because the test checks only that one comes back.
    const auto fontObject = plat::COleClientSiteStandIn::Create({});
    plat::Variant font;
    font.vt = plat::VT_DISPATCH;
    font.object = plat::ComPtr<plat::IUnknown>(static_cast<plat::IOleClientSite*>(fontObject.Get()));
    setup.values[plat::DISPID_AMBIENT_FONT] = font;
    plat::Variant name;
    name.vt = plat::VT_BSTR;
    name.text = u"host";
    setup.values[plat::DISPID_AMBIENT_DISPLAYNAME] = name;
    plat::Variant align;
    align.vt = plat::VT_I4;
    // Does not fit in 16 bits, so the width of the question shows in the answer: TEXTALIGN, asked
    // as 16 bits, gives the low half, 2, while FORECOLOR, asked as 32 bits, gives the full
    // 0x10002.
    align.intValue = 0x10002;
    setup.values[plat::DISPID_AMBIENT_TEXTALIGN] = align;
    setup.values[plat::DISPID_AMBIENT_FORECOLOR] = align;
    setup.values[plat::DISPID_AMBIENT_SCALEUNITS] = align;  // a number where text is asked for
    setup.values[plat::DISPID_AMBIENT_AUTOCLIP] = align;    // never asked
    const auto site = plat::COleClientSiteStandIn::Create(setup);
    ASSERT_EQ(Control().FrameworkOleObject().SetClientSite(site.Get()), plat::S_OK);

    struct Case {
        int32_t dispid;
        uint16_t vt;       // VT_EMPTY: left unanswered
        int32_t number;
        const char16_t* text;
    };
    // The true boolean is -1, as Automation's VARIANT_TRUE has all bits set. An entry marked
    // VT_EMPTY must leave the result untouched, with type empty and number 0.
    const Case cases[] = {
        {plat::DISPID_AMBIENT_SHOWHATCHING, plat::VT_BOOL, -1, u""},
        {plat::DISPID_AMBIENT_SHOWGRABHANDLES, plat::VT_BOOL, 0, u""},  // not the tool control
        {plat::DISPID_AMBIENT_USERMODE, plat::VT_BOOL, 0, u""},
        {plat::DISPID_AMBIENT_UIDEAD, plat::VT_EMPTY, 0, u""},          // the container does not know it
        {plat::DISPID_AMBIENT_TEXTALIGN, plat::VT_I2, 2, u""},          // asked as 16 bits
        {plat::DISPID_AMBIENT_FORECOLOR, plat::VT_I4, 0x10002, u""},
        {plat::DISPID_AMBIENT_DISPLAYNAME, plat::VT_BSTR, 0, u"host"},
        {plat::DISPID_AMBIENT_SCALEUNITS, plat::VT_EMPTY, 0, u""},
        {plat::DISPID_AMBIENT_FONT, plat::VT_DISPATCH, 0, u""},
        {plat::DISPID_AMBIENT_AUTOCLIP, plat::VT_EMPTY, 0, u""},
        {-700, plat::VT_EMPTY, 0, u""},
        {-717, plat::VT_EMPTY, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispid);
        // A new variant for each case, so an unanswered property cannot show the value of the one
        // before.
        plat::Variant result;
        Item()->GetAmbientProperty(&result, c.dispid);
        EXPECT_EQ(result.vt, c.vt);
        if (c.vt == plat::VT_BSTR) {
            EXPECT_EQ(result.text, c.text);
        } else if (c.vt == plat::VT_DISPATCH) {
            EXPECT_TRUE(result.object);
        } else {
            EXPECT_EQ(result.intValue, c.number);
        }
    }
    // Takes this test's site away from the control again before the fixture is torn down.
    EXPECT_EQ(Control().FrameworkOleObject().SetClientSite(nullptr), plat::S_OK);
}

}  // namespace
}  // namespace vlk
