// The client item as the container of an embedded control: the event table read from the
// control's default source interface, events and property notices through the item's sinks,
// the ambient-property dispatch of a plain item, and a spreadsheet's picture asked for the
// printer first and for the screen when the object cannot render for the printer.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/registry/registry.h"
#include "tests/control/core/olebase/client_item_fixture.h"
#include "tests/support/scoped_registry.h"

namespace {

// An item that records the control's events and refuses edits while asked to.
class RecordingControlItem final : public CVlClientItem {
public:
    // Throws before anything is stored, so an event raised while throwOnEvent is set leaves no
    // entry in events. Otherwise the arguments are kept in the order they arrive, and only their
    // intValue is read, which suits events with integer parameters.
    void OnControlEvent(int32_t memberId, std::span<const Variant> arguments) override {
        if (throwOnEvent) throw std::runtime_error("event");
        std::vector<int32_t> values;
        for (const Variant& argument : arguments) values.push_back(argument.intValue);
        events.emplace_back(memberId, values);
    }
    // The request is noted before the answer is chosen, so a refused edit still appears in
    // requests. The refusal is S_FALSE, which is a success code: whoever asks has to compare with
    // S_OK, as a test for failure would let the edit through.
    HRESULT OnControlRequestEdit(int32_t memberId) override {
        requests.push_back(memberId);
        return refuseEdits ? S_FALSE : S_OK;
    }
    HRESULT OnControlPropertyChanged(int32_t memberId) override {
        changes.push_back(memberId);
        return S_OK;
    }

    // Both flags are read on each call, so a test can flip them between two events of the same
    // control.
    bool throwOnEvent = false;
    bool refuseEdits = false;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> events;
    std::vector<int32_t> requests;
    std::vector<int32_t> changes;
};

class ItemControlTest : public ClientItemTest {
protected:
    // A class of the kind, registered as a control when asked.
    CLSID RegisterKind(objects::PictureKind kind, std::u16string progId, bool control) {
        // The last byte of the class id is the number of classes in extraClasses_, so each
        // registration gets its own id: with an empty list the first ends in 0 and the next in 1.
        // This works only because the id is appended below, and the byte would repeat after 256
        // classes.
        const CLSID clsid{0x4B454C54, 0x00FE, 0x4F42, {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(extraClasses_.size())}};
        EXPECT_EQ(objects::RegisterStandInClass(TheClassRegistry(), {clsid, std::move(progId), u"Probe", kind,
                                                                     OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE}),
                  S_OK);
        extraClasses_.push_back(clsid);
        // The mark of a control is the mere presence of a "Control" key under the class; no value
        // is written to it. The braced id is plain ASCII, so widening it character by character
        // gives the right key name.
        if (control) {
            const std::string braced = clsid.ToString();
            const std::u16string key = u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control";
            EXPECT_EQ(registry_.CreateKey(RegistryRoot::ClassesRoot, key), RegStatus::Success);
        }
        return clsid;
    }
    // The caller gets a plain pointer to an item the document has taken in. The tests use it
    // without deleting it.
    RecordingControlItem* NewRecordingItem() {
        auto* item = new RecordingControlItem();
        EXPECT_TRUE(document_.AddItem(item));
        return item;
    }

    // Must stay declared before scoped_, which is built from a reference to it. Members are
    // constructed in this order and destroyed in reverse, so the registry outlives the scope that
    // uses it.
    Registry registry_;
    test_support::ScopedRegistry scoped_{registry_};
};

TEST_F(ItemControlTest, ControlsAreConnectedToTheirEventsAndPropertyNotices) {
    const CLSID clsid = RegisterKind(objects::PictureKind::kControl, u"Kelto.ProbeControl.1", true);
    RecordingControlItem* item = NewRecordingItem();
    ASSERT_EQ(item->CreateFromClass(clsid, false), S_OK);
    EXPECT_TRUE(item->IsControl());
    EXPECT_TRUE(item->IsControlConnected());
    EXPECT_EQ(item->GetEventInterface(), objects::IID_KeltoTestControlEvents);
    ASSERT_EQ(item->GetEventTable().size(), 2u);
    // The entry's names start with the event's own name, followed by one for each parameter. That
    // is why a parameterCount of 2 goes with three names.
    const vlk::ControlEventEntry* clicked = item->FindEventEntry(objects::kClickedEventId);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->parameterCount, 2);
    EXPECT_EQ(clicked->names, (std::vector<std::u16string>{u"Clicked", u"x", u"y"}));
    // An id the table does not hold gives a null pointer, so callers have to check before reading
    // the entry.
    EXPECT_EQ(item->FindEventEntry(99), nullptr);

    CTestPicture& control = PictureOf(*item);
    control.FireClicked(3, 4);
    ASSERT_EQ(item->events.size(), 1u);
    EXPECT_EQ(item->events[0].first, objects::kClickedEventId);
    EXPECT_EQ(item->events[0].second, (std::vector<int32_t>{4, 3}));  // last argument first
    item->throwOnEvent = true;
    control.FireClicked(1, 1);  // the sink turns the hook's failure into its result
    item->throwOnEvent = false;

    // An edit passes through two hooks: first the request, then the change notice. The accepted
    // colour reaches both. The refused one stops after the request, leaving two requests, one
    // change and the control still at 0x112233.
    EXPECT_TRUE(control.ChangeColourProperty(0x112233));
    item->refuseEdits = true;
    EXPECT_FALSE(control.ChangeColourProperty(0x445566));
    EXPECT_EQ(item->requests, (std::vector<int32_t>{objects::kColourPropertyId, objects::kColourPropertyId}));
    EXPECT_EQ(item->changes, (std::vector<int32_t>{objects::kColourPropertyId}));
    EXPECT_EQ(control.Contents().colour, 0x112233u);

    // The event sink answers the control's event interface, and tells it.
    void* sink = nullptr;
    // A successful query hands out a counted reference, which the Release at the end of this block
    // gives back.
    ASSERT_EQ(item->ExternalQueryInterface(objects::IID_KeltoTestControlEvents, &sink), S_OK);
    auto* events = static_cast<IDispatch*>(sink);
    uint32_t count = 0;
    EXPECT_EQ(events->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(events->GetTypeInfo(0, 0, type.Out()), S_OK);
    TypeAttr attributes;
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes.guid, objects::IID_KeltoTestControlEvents);
    const char16_t* names[] = {u"Clicked"};
    int32_t ids[1] = {};
    // The sink is called by event id, so it offers no lookup by name, even for an event that is in
    // the table.
    EXPECT_EQ(events->GetIDsOfNames(names, 0, ids), E_NOTIMPL);
    events->Release();

    // Let go, the control's notices reach the item no more.
    item->Release(OLECLOSE_NOSAVE);
    EXPECT_FALSE(item->IsControlConnected());
    EXPECT_TRUE(item->GetEventTable().empty());
    // The same query succeeded while the control was connected. Now it hands out nothing, so there
    // is no reference to give back.
    EXPECT_EQ(item->ExternalQueryInterface(objects::IID_KeltoTestControlEvents, &sink), E_NOINTERFACE);
}

// Being a control and being connected are separate facts: the first follows the class's
// registration, the second what the object itself offers. The last two cases each have one without
// the other.
TEST_F(ItemControlTest, PlainObjectsAreNoControls) {
    struct Case {
        objects::PictureKind kind;
        bool registeredAsControl;
        bool isControl;
        bool connected;
    };
    const Case cases[] = {
        {objects::PictureKind::kEmbedded, false, false, false},
        {objects::PictureKind::kEmbedded, true, true, false},  // registered, but offers no connections
        {objects::PictureKind::kControl, false, false, true},  // connects, but is not registered as one
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        std::u16string progId = u"Kelto.Plain.";
        // The trace above takes n before this increment, so the traced number equals the digit
        // that ends the ProgID. One character is appended, which limits the table to ten cases.
        progId.push_back(static_cast<char16_t>(u'0' + n++));
        const CLSID clsid = RegisterKind(c.kind, progId, c.registeredAsControl);
        EXPECT_EQ(vlk::IsClassAControl(clsid), c.registeredAsControl);
        CVlClientItem* item = NewItem();
        ASSERT_EQ(item->CreateFromClass(clsid, false), S_OK);
        EXPECT_EQ(item->IsControl(), c.isControl);
        EXPECT_EQ(item->IsControlConnected(), c.connected);
        // The table's size goes with the connection and not with IsControl: a connected object
        // that is not registered as a control still has its two events.
        EXPECT_EQ(item->GetEventTable().size(), c.connected ? 2u : 0u);
    }
    EXPECT_FALSE(vlk::IsClassAControl(GUID_NULL));
}

// A plain item answers the dispatch calls politely but knows no property. The outputs are filled
// with odd values beforehand to tell what a call wrote from what it left alone.
TEST_F(ItemControlTest, AmbientPropertiesOfAPlainItemAreUnknown) {
    CVlClientItem* item = NewItem();
    void* out = nullptr;
    ASSERT_EQ(item->ExternalQueryInterface(IID_IDispatch, &out), S_OK);
    auto* ambient = static_cast<IDispatch*>(out);
    const char16_t* names[] = {u"BackColor", u"UserMode", nullptr};
    int32_t ids[3] = {7, 7, 7};
    // The call succeeds although no name is known, so a caller must look at the ids. All three
    // slots change from 7 to DISPID_UNKNOWN, the one for the null name included.
    EXPECT_EQ(ambient->GetIDsOfNames(names, 0, ids), S_OK);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 3), (std::vector<int32_t>{DISPID_UNKNOWN, DISPID_UNKNOWN, DISPID_UNKNOWN}));
    Variant result{VT_I4, 42, {}, {}};
    // Success here does not mean a value was delivered: the result still holds the 42 put there
    // before the call.
    EXPECT_EQ(ambient->Invoke(-709, 0, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.intValue, 42);
    uint32_t count = 9;
    EXPECT_EQ(ambient->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* type = nullptr;
    EXPECT_EQ(ambient->GetTypeInfo(0, 0, &type), E_NOTIMPL);
    ambient->Release();
}

TEST_F(ItemControlTest, SpreadsheetsThatCannotRenderForThePrinterAreAdvisedForTheScreen) {
    // The three ProgIDs differ in case, version and maker, and the same outcome is expected for
    // each.
    for (const std::u16string progId : {u"Excel.Sheet.8", u"EXCEL.SHEETS.5", u"Kelto.Sheet.1"}) {
        SCOPED_TRACE(std::string(progId.begin(), progId.end()));
        const CLSID clsid = RegisterKind(objects::PictureKind::kEmbedded, progId, false);
        CVlClientItem* item = NewItem();
        ASSERT_EQ(item->CreateNewItem(clsid, nullptr, false), S_OK);
        EXPECT_TRUE(item->SetDataAdvise());
        // No target device means the picture was asked for the screen. A printer rendering would
        // carry a device here.
        EXPECT_EQ(item->GetPresentationFormat().targetDevice, nullptr);
        // The advise holds: an edit reaches the item's picture.
        item->SetDirty(false);
        PictureOf(*item).Recolour();
        EXPECT_TRUE(item->IsDirty());
    }
}

}  // namespace
