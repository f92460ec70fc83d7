/*
 * Checks how a client document keeps its embedded items: attaching the storage they live in,
 * finding the active ones, deactivating, activating and closing them, and telling the owner of
 * changes. The fixture joins a document to a fake owner, which supplies formats and a window, and
 * to items whose fake objects append their calls to one shared journal. A test puts items into a
 * chosen state, calls the document and compares the journal, so the order of calls is checked
 * across items as well as within one. The objects must outlive the document, which still refers to
 * them when it is destroyed.
 */
#include "control/core/olebase/vl_client_doc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_result.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace {

using namespace plat;
using vlk::CVlClientDoc;
using vlk::CVlClientItem;

class FakeOwner final : public vlk::IClientDocOwner {
public:
    // Seven different values, so that a field copied to the wrong place would make the comparison
    // fail.
    vlk::ItemClipboardFormats formats{1, 2, 3, 4, 5, 6, 7};
    win::WindowHandle window = 0;
    int modifiedCalls = 0;

    vlk::ItemClipboardFormats GetItemClipboardFormats() const override { return formats; }
    win::WindowHandle GetOwnerWindow() const override { return window; }
    void SetOwnerModified() override { ++modifiedCalls; }
};

// An embedded object that writes every call it gets into a shared journal; which of the
// in-place and storage interfaces it answers is chosen per object.
class FakeObject final : public test::StubOleObject,
                         public IOleInPlaceObject,
                         public IPersistStorage,
                         public IDataObject {
public:
    // The journal is held by reference and must outlive the object.
    FakeObject(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

    bool answersInPlace = true;
    bool answersPersist = true;
    // Starts at 1 for the test's own hold. Release only counts and never deletes, because the
    // fixture owns the object; a count back at 1 therefore means that the item gave up every
    // reference it took.
    uint32_t refs = 1;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = nullptr;
        // The object has several interface bases, each with its own IUnknown, so one of them has
        // to be picked for the identity. The casts matter throughout: a void pointer to the wrong
        // base would call through the wrong table.
        if (iid == IID_IUnknown || iid == IID_IOleObject) *out = static_cast<IOleObject*>(this);
        if (iid == IID_IOleInPlaceObject && answersInPlace) *out = static_cast<IOleInPlaceObject*>(this);
        if (iid == IID_IPersistStorage && answersPersist) *out = static_cast<IPersistStorage*>(this);
        if (iid == IID_IDataObject) *out = static_cast<IDataObject*>(this);
        if (*out == nullptr) return E_NOINTERFACE;
        ++refs;
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }

    HRESULT SetClientSite(IOleClientSite* site) override { return Log(site ? "site" : "site(null)"); }
    // The option is journaled as a number: 0 is OLECLOSE_SAVEIFDIRTY and 1 is OLECLOSE_NOSAVE.
    HRESULT Close(uint32_t option) override { return Log("close" + std::to_string(option)); }
    HRESULT DoVerb(int32_t verb, const OleMessage*, IOleClientSite*, int32_t, OleWindow, const gfx::Rect*) override {
        return Log("verb" + std::to_string(verb));
    }
    HRESULT Update() override { return Log("update"); }

    // Methods that answer E_NOTIMPL do not go through Log, so a call to one leaves no trace in the
    // journal.
    HRESULT GetWindow(OleWindow*) override { return E_NOTIMPL; }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override { return Log("deactivate"); }
    HRESULT UIDeactivate() override { return E_NOTIMPL; }
    HRESULT SetObjectRects(const gfx::Rect*, const gfx::Rect*) override { return E_NOTIMPL; }
    HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }

    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    // S_OK means changed since the last save, so a caller that asks first is still told to save.
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(IStorage*) override { return E_NOTIMPL; }
    HRESULT Load(IStorage*) override { return E_NOTIMPL; }
    HRESULT Save(IStorage*, bool) override { return Log("save"); }
    HRESULT SaveCompleted(IStorage*) override { return Log("completed"); }
    HRESULT HandsOffStorage() override { return E_NOTIMPL; }

    HRESULT GetData(const FormatEtc&, StgMedium*) override { return E_NOTIMPL; }
    HRESULT GetDataHere(const FormatEtc&, StgMedium*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(const FormatEtc&) override { return E_NOTIMPL; }
    HRESULT EnumFormats(std::vector<FormatEtc>*) override { return E_NOTIMPL; }
    HRESULT SetData(const FormatEtc&, StgMedium*, bool) override { return E_NOTIMPL; }

private:
    // Entries have the form name:call, and the result is S_OK so that the caller goes on to its
    // next step.
    HRESULT Log(const std::string& call) {
        journal_.push_back(name_ + ":" + call);
        return S_OK;
    }

    std::string name_;
    std::vector<std::string>& journal_;
};

// An item that reports itself blank. The tests give it a state or a place in the document that
// would make it count, to show that the document passes over it.
class BlankItem final : public CVlClientItem {
public:
    bool IsBlank() const override { return true; }
};

class ClientDocTest : public ::testing::Test {
protected:
    // Windows are kept outside the fixture, so they are cleared here to keep one test's window
    // from reaching the next.
    void TearDown() override { win::ResetWindows(); }

    // A new item of the document in the given state, with an object named name.
    CVlClientItem* AddItem(const std::string& name, int32_t state, FakeObject** object = nullptr) {
        CVlClientItem* item = doc_.CreateItem();
        EXPECT_NE(item, nullptr);
        objects_.push_back(std::make_unique<FakeObject>(name, journal_));
        item->AttachObject(objects_.back().get());
        // The state is set directly, without running a verb, so the journal is still empty when
        // the test begins.
        item->SetItemState(state);
        item->SetItemStorage(itemStorage_.Get());
        if (object) *object = objects_.back().get();
        return item;
    }

    ComPtr<IStorage> NewRoot() {
        ComPtr<IStorage> root;
        EXPECT_EQ(CreateMemoryStorage(root.Out()), S_OK);
        return root;
    }

    FakeOwner owner_;
    std::vector<std::string> journal_;
    std::vector<std::unique_ptr<FakeObject>> objects_;  // outlive the document's items
    ComPtr<IStorage> itemStorage_ = NewRoot();
    // Declared last and so destroyed first, while the owner, the objects and the journal its items
    // may still use are alive.
    CVlClientDoc doc_{&owner_};
};

TEST_F(ClientDocTest, AttachStorageOpensOrCreatesTheItemStorageOnce) {
    ComPtr<IStorage> root = NewRoot();
    doc_.AttachStorage(root.Get());
    IStorage* first = doc_.GetItemStorage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(doc_.GetClipboardFormats(), owner_.formats);

    // A second attach keeps the first storage and does not copy the formats again.
    owner_.formats.snapShot32 = 99;
    doc_.AttachStorage(NewRoot().Get());
    EXPECT_EQ(doc_.GetItemStorage(), first);
    EXPECT_EQ(doc_.GetClipboardFormats().snapShot32, 7);

    // The storage was made under the name "EmbedItems"; a new document opens it again.
    doc_.CloseAllItems(OLECLOSE_NOSAVE);
    EXPECT_EQ(doc_.GetItemStorage(), nullptr);
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"EmbedItems", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, sub.Out()), S_OK);
    ComPtr<IStream> marker;
    ASSERT_EQ(sub->CreateStream(u"Embedding 1", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, marker.Out()), S_OK);
    // Both holds are exclusive and have to go before the second document opens the storage. The
    // stream left inside proves that the document opened the existing storage and did not create a
    // new one over it.
    marker.Reset();
    sub.Reset();
    CVlClientDoc again(&owner_);
    again.AttachStorage(root.Get());
    ComPtr<IStream> found;
    EXPECT_EQ(again.GetItemStorage()->OpenStream(u"Embedding 1", STGM_READ | STGM_SHARE_EXCLUSIVE, found.Out()), S_OK);
}

TEST_F(ClientDocTest, AttachWithoutStorageCopiesTheFormatsOnly) {
    doc_.AttachStorage(nullptr);
    EXPECT_EQ(doc_.GetItemStorage(), nullptr);
    EXPECT_EQ(doc_.GetClipboardFormats(), owner_.formats);
}

TEST_F(ClientDocTest, AnItemStorageThatWillNotOpenIsRaisedNeverReplaced) {
    ComPtr<IStorage> root = NewRoot();
    ComPtr<IStream> stream;  // a stream in the way of the item storage
    ASSERT_EQ(root->CreateStream(u"EmbedItems", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
    stream.Reset();
    try {
        doc_.AttachStorage(root.Get());
        FAIL() << "no exception";
    } catch (const COleException& e) {
        // The error is that of a create refused because the name is taken, so the document does
        // not ask for an existing element to be replaced. The stream is opened again below to show
        // that it survived.
        EXPECT_EQ(e.GetCode(), STG_E_FILEALREADYEXISTS);
    }
    EXPECT_EQ(doc_.GetItemStorage(), nullptr);
    EXPECT_EQ(root->OpenStream(u"EmbedItems", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
}

TEST_F(ClientDocTest, ActiveItemLookupsFollowStateBlankAndHidden) {
    EXPECT_EQ(doc_.GetInPlaceActiveItem(0), nullptr);
    EXPECT_EQ(doc_.GetUIActiveItem(), nullptr);
    // Added first and marked UI-active, so either lookup would return this item if blank ones were
    // not skipped.
    auto* blank = new BlankItem();
    blank->SetItemState(COleClientItem::kActiveUIState);
    ASSERT_TRUE(doc_.AddItem(blank));
    AddItem("loaded", COleClientItem::kLoadedState);
    CVlClientItem* hidden = AddItem("hidden", COleClientItem::kActiveUIState);
    ASSERT_EQ(hidden->ExecuteVerb(OLEIVERB_HIDE), S_OK);
    EXPECT_TRUE(hidden->IsHidden());
    CVlClientItem* ui = AddItem("ui", COleClientItem::kActiveUIState);

    EXPECT_EQ(doc_.GetInPlaceActiveItem(0), hidden);  // hidden or not, it is active
    // The hidden item comes earlier and has the same state, but this lookup passes over it. Once
    // it is shown again below, it is found first by its place in the document.
    EXPECT_EQ(doc_.GetUIActiveItem(), ui);
    ASSERT_EQ(hidden->ExecuteVerb(OLEIVERB_SHOW), S_OK);
    EXPECT_FALSE(hidden->IsHidden());
    EXPECT_EQ(doc_.GetUIActiveItem(), hidden);
}

TEST_F(ClientDocTest, DeactivateActiveItemsSkipsUIActiveAndBusyItems) {
    AddItem("ui", COleClientItem::kActiveUIState);
    AddItem("busy", COleClientItem::kActiveState)->SetBusy(true);
    CVlClientItem* active = AddItem("active", COleClientItem::kActiveState);
    active->SetUpdateFlag(true);
    FakeObject* plain = nullptr;
    AddItem("plain", COleClientItem::kActiveState, &plain);
    // Without the in-place interface the object cannot be deactivated. It is still updated and
    // saved, but it is left out of the count, so the result below is 1 and not 2.
    plain->answersInPlace = false;

    EXPECT_EQ(doc_.DeactivateActiveItems(), 1);
    EXPECT_FALSE(active->GetUpdateFlag());
    // Each item is finished before the next one starts, and its object is saved before it is
    // deactivated.
    EXPECT_EQ(journal_, (std::vector<std::string>{"active:update", "active:save", "active:completed",
                                                   "active:deactivate", "plain:update", "plain:save",
                                                   "plain:completed"}));
    journal_.clear();
    CVlClientDoc empty(&owner_);
    EXPECT_EQ(empty.DeactivateActiveItems(), 0);
}

TEST_F(ClientDocTest, DeactivateUIItemSavesAndClosesWithoutSaving) {
    CVlClientItem* ui = AddItem("ui", COleClientItem::kActiveUIState);
    ui->SetUpdateFlag(true);
    EXPECT_EQ(doc_.DeactivateUIItem(), S_OK);
    // The object has just been saved, so it is closed with option 1, OLECLOSE_NOSAVE, and is not
    // asked to save a second time.
    EXPECT_EQ(journal_, (std::vector<std::string>{"ui:update", "ui:save", "ui:completed", "ui:close1"}));
    EXPECT_FALSE(ui->IsBusy());
    EXPECT_FALSE(ui->GetUpdateFlag());
    EXPECT_EQ(ui->GetItemState(), COleClientItem::kLoadedState);
    journal_.clear();
    EXPECT_EQ(doc_.DeactivateUIItem(), S_OK);  // nothing UI-active any more
    EXPECT_TRUE(journal_.empty());
}

TEST_F(ClientDocTest, ActivateAutoItemsRunsTheInPlaceVerb) {
    AddItem("off", COleClientItem::kLoadedState);
    AddItem("auto", COleClientItem::kLoadedState)->SetAutoActivate(1);
    CVlClientItem* orphan = AddItem("noobject", COleClientItem::kLoadedState);
    // With its object taken away the item is passed over despite its flag, while running a verb on
    // it directly gives E_UNEXPECTED.
    orphan->AttachObject(nullptr);
    orphan->SetAutoActivate(1);
    doc_.ActivateAutoItems();
    // -5 is OLEIVERB_INPLACEACTIVATE.
    EXPECT_EQ(journal_, (std::vector<std::string>{"auto:verb-5"}));
    EXPECT_EQ(orphan->ExecuteVerb(OLEIVERB_PRIMARY), E_UNEXPECTED);
}

TEST_F(ClientDocTest, UpdateOwnerHints) {
    EXPECT_EQ(doc_.UpdateOwner(2), 0);  // no window: nothing happens
    EXPECT_FALSE(doc_.IsModified());
    owner_.window = win::CreateWindow(win::WindowDescription{u"control", 0, gfx::Rect{0, 0, 50, 40}, true,
                                                              win::DefaultWindowProc});
    ASSERT_NE(owner_.window, 0u);
    // Clears whatever area the new window has waiting to be painted, so an update area found later
    // must come from UpdateOwner.
    static_cast<void>(win::ValidateRect(owner_.window, nullptr));

    // Hint 1 answers -1 and has no other effect: no repaint, no modified flag and no call to the
    // owner.
    EXPECT_EQ(doc_.UpdateOwner(1), -1);
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_EQ(owner_.modifiedCalls, 0);
    EXPECT_FALSE(win::GetUpdateRect(owner_.window).has_value());

    // Hint 0 asks for the whole window to be painted again. After hint 2 as well, the document is
    // modified and the owner has been told exactly once.
    EXPECT_EQ(doc_.UpdateOwner(0), 0);
    EXPECT_EQ(win::GetUpdateRect(owner_.window), (gfx::Rect{0, 0, 50, 40}));
    EXPECT_EQ(doc_.UpdateOwner(2), 0);
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_EQ(owner_.modifiedCalls, 1);
}

TEST_F(ClientDocTest, ItemInfoCountsTheCountedItems) {
    // The document holds three items, but this one is blank, so the written and read counts are
    // both 2.
    ASSERT_TRUE(doc_.AddItem(new BlankItem()));
    AddItem("a", COleClientItem::kLoadedState);
    AddItem("b", COleClientItem::kActiveState);
    EXPECT_EQ(doc_.GetItemStorageName(), u"EmbedItems");
    EXPECT_EQ(doc_.GetItemInfoStreamName(), u"EmbeddingInfo");

    ComPtr<IStream> stream;
    ASSERT_EQ(itemStorage_->CreateStream(u"EmbeddingInfo", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
    EXPECT_EQ(doc_.WriteItemInfo(stream.Get()), 2);
    StatStg stat;
    ASSERT_EQ(stream->Stat(&stat, 1), S_OK);
    EXPECT_EQ(stat.size, 16u);
    // Writing left the position at the end. The first read then uses up all 16 bytes, which is why
    // the second finds nothing and answers -1.
    ASSERT_EQ(stream->Seek(0, 0, nullptr), S_OK);
    EXPECT_EQ(doc_.ReadItemInfo(stream.Get()), 2);
    EXPECT_EQ(doc_.ReadItemInfo(stream.Get()), -1);  // nothing left: short
}

TEST_F(ClientDocTest, CloseAllItemsReleasesObjectsAndDropsTheDocumentsReferences) {
    ComPtr<IStorage> root = NewRoot();
    doc_.AttachStorage(root.Get());
    FakeObject* object = nullptr;
    CVlClientItem* active = AddItem("active", COleClientItem::kActiveState, &object);
    CVlClientItem* kept = AddItem("loaded", COleClientItem::kLoadedState);
    // Without this reference the item could be gone once the document lets go of it, and the
    // checks on it below would not be possible.
    kept->ExternalAddRef();  // someone else still holds this item
    auto* blank = new BlankItem();
    ASSERT_TRUE(doc_.AddItem(blank));

    doc_.CloseAllItems(OLECLOSE_SAVEIFDIRTY);
    // The active item is closed with 1, OLECLOSE_NOSAVE, although the caller passed
    // OLECLOSE_SAVEIFDIRTY; the loaded one gets the caller's 0. Each object loses its site only
    // after it has been closed.
    EXPECT_EQ(journal_, (std::vector<std::string>{"active:close1", "active:site(null)", "loaded:close0",
                                                   "loaded:site(null)"}));
    EXPECT_EQ(object->refs, 1u);  // the item's reference went with it
    // The document has dropped this item, so the pointer must not be followed any more; the cast
    // only marks the variable as used.
    static_cast<void>(active);
    EXPECT_EQ(doc_.GetItemCount(), 1u);  // the blank item stays
    EXPECT_EQ(doc_.GetItemAt(0), blank);
    EXPECT_EQ(kept->GetDocument(), nullptr);
    EXPECT_EQ(kept->ReferenceCount(), 1u);
    EXPECT_FALSE(kept->HasObject());
    // Gives back the last reference, so the item must not be touched after this.
    kept->ExternalRelease();
    EXPECT_EQ(doc_.GetItemStorage(), nullptr);
}

// No storage or a static item means there is nothing to save, and the answer is S_OK without a
// call to the object. An object lacking IPersistStorage gives E_FAIL, and an item with no object
// E_UNEXPECTED.
TEST_F(ClientDocTest, SaveObjectNeedsAStorageAndAPersistentObject) {
    FakeObject* object = nullptr;
    CVlClientItem* item = AddItem("x", COleClientItem::kLoadedState, &object);
    item->SetItemStorage(nullptr);
    EXPECT_EQ(item->SaveObject(), S_OK);
    EXPECT_TRUE(journal_.empty());
    item->SetItemStorage(itemStorage_.Get());
    item->SetItemType(CVlClientItem::kStaticType);
    EXPECT_EQ(item->SaveObject(), S_OK);
    EXPECT_TRUE(journal_.empty());
    item->SetItemType(0);
    object->answersPersist = false;
    EXPECT_EQ(item->SaveObject(), E_FAIL);
    // Belongs to no document and has no object, but does have a storage, so the missing object is
    // what SaveObject reports.
    CVlClientItem loose;
    loose.SetItemStorage(itemStorage_.Get());
    EXPECT_EQ(loose.SaveObject(), E_UNEXPECTED);
    EXPECT_EQ(loose.UpdatePresentation(0), E_UNEXPECTED);
}

}  // namespace
