#include "control/core/olebase/vl_control.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_block.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/com/ole_advise_holder.h"
#include "platform/com/ole_client_site.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"
#include "platform/gfx/metafile.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/windows.h"
#include "tests/platform/com/ole_test_doubles.h"
#include "tests/support/null_class_factory.h"

namespace {

using namespace plat;
using Bytes = std::vector<uint8_t>;

// The class that TestControl reports as its native one. The embed and link source tests look for
// it in the rendered data, and registering it gives a native save its user type name.
constexpr CLSID kNativeClass{0x5A5A0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// A derived control that records what the base asks of it.
class TestControl final : public vlk::CVlControl {
public:
    // Result of both native load hooks. Setting it to false makes a storage load fail after the
    // control has already chosen what to load.
    bool loadResult = true;
    bool saveNativeResult = true;
    // Four bytes, fewer than the ten that the foreign save test puts in the stream beforehand, so
    // a save that left the old tail in place would show.
    Bytes nativeData{1, 2, 3, 4};
    // Three bytes that are no picture. They are enough for the snapshot format, which returns them
    // unchanged, but they convert to no other picture form.
    Bytes page{9, 8, 7};
    // Empty means the document has no moniker, and then container monikers, link sources and
    // rename notices are refused or left out.
    std::u16string documentPath;

    // The counters go up on entry to each hook, before its result is decided, so a refused load or
    // save is counted as well.
    int nativeLoads = 0;
    int nativeSaves = 0;
    int pageRenders = 0;
    int closeCalls = 0;
    // Stays without a value until the data hook runs, which is how a test tells "not called" from
    // "called with nothing".
    std::optional<Bytes> loadedBlock;  // set by LoadNativeData: empty vector for a null block
    // Needed beside loadedBlock because a null block reads as an empty vector there, so the bytes
    // alone would not tell a null block from an empty one.
    bool loadedNullBlock = false;

    // Does by hand what the site's ambient property does on SetClientSite, for tests that give the
    // control no site.
    void EnablePersistence() { SetPersistenceEnabled(true); }
    void MarkOpen() { SetOpenFlag(true); }

    void RegisterNativeFormat(uint32_t* format) override { *format = RegisterClipboardFormat(u"Test Native Format"); }
    void GetNativeClassId(CLSID* clsid) override { *clsid = kNativeClass; }
    bool LoadNativeStorage(IStorage*) override {
        ++nativeLoads;
        return loadResult;
    }
    // Leaves an empty "Doc" stream as the trace of a native save. The embed source test looks for
    // that stream, so its name must match there.
    bool SaveNativeStorage(IStorage* storage) override {
        ++nativeSaves;
        if (!saveNativeResult) return false;
        ComPtr<IStream> stream;
        if (Failed(storage->CreateStream(u"Doc", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()))) {
            return false;
        }
        return true;
    }
    bool LoadNativeData(const GlobalBlock& block) override {
        loadedNullBlock = !block;
        loadedBlock = block.Bytes();
        return loadResult;
    }
    // Hands out a fresh copy each time, so the caller may free its block while the field keeps its
    // value for the next call.
    GlobalBlock GetNativeData() override { return GlobalBlock::CopyOf(nativeData); }
    GlobalBlock RenderFirstPage() override {
        ++pageRenders;
        return GlobalBlock::CopyOf(page);
    }
    // Answers null both for an empty path and for a moniker that cannot be made, so callers have a
    // single failure case to handle.
    ComPtr<IMoniker> GetDocumentMoniker() override {
        if (documentPath.empty()) return nullptr;
        ComPtr<IMoniker> moniker;
        if (Failed(CreateFileMoniker(documentPath.c_str(), moniker.Out()))) return nullptr;
        return moniker;
    }
    // Counts and then passes the call on, because the base does the real closing; without the
    // forward, tests that check state after Close would see nothing released.
    void OnCloseControl(uint32_t option) override {
        ++closeCalls;
        CVlControl::OnCloseControl(option);
    }

    // The cast is unchecked, so the template argument has to be the interface that the IID names.
    // The tests use the result as a borrowed pointer and do not release it.
    template <class Interface>
    Interface* Get(const IID& iid) {
        return static_cast<Interface*>(GetInterface(iid));
    }
};

// The control lives on the heap like any command target; the fixture drops the creator's reference.
class VlControlTest : public ::testing::Test {
protected:
    void SetUp() override { control = new TestControl(); }
    // The result of unregistering is dropped on purpose: only some tests register the class, and
    // for the others there is nothing to remove. Those that do must not pass their user type on to
    // the next test.
    void TearDown() override {
        control->ExternalRelease();
        static_cast<void>(TheClassRegistry().UnregisterClass(kNativeClass));
    }

    // Registers the native class with a user type, as its module does.
    static void RegisterNativeUserType(std::u16string userType) {
        // Static, because the registry is handed its address and the registration lasts until
        // TearDown, long after this helper has returned.
        static test_support::NullClassFactory factory;
        ClassDescription description;
        description.userType = std::move(userType);
        ASSERT_EQ(TheClassRegistry().RegisterClass(kNativeClass, u"", &factory, description), S_OK);
    }

    IPersistStorage* Persist() { return control->Get<IPersistStorage>(IID_IPersistStorage); }
    IOleObject* Ole() { return control->Get<IOleObject>(IID_IOleObject); }

    static ComPtr<IStorage> NewStorage() {
        ComPtr<IStorage> storage;
        // EXPECT rather than ASSERT, since a fatal googletest assertion returns without a value
        // and so cannot be used in a function that returns one.
        EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
        return storage;
    }
    // Creates the stream or replaces one of the same name. Empty bytes still leave a stream of
    // length zero, which the load test needs as a case distinct from no stream at all.
    static void PutStream(IStorage* storage, const char16_t* name, const Bytes& bytes) {
        ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), S_OK);
    }
    // No value means the stream could not be opened; an empty vector means it exists but holds
    // nothing. One read of up to 4096 bytes is made, so longer streams would come back cut.
    static std::optional<Bytes> StreamBytes(IStorage* storage, const char16_t* name) {
        ComPtr<IStream> stream;
        if (Failed(storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()))) return std::nullopt;
        Bytes bytes(4096);
        uint32_t read = 0;
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), S_OK);
        bytes.resize(read);
        return bytes;
    }
    // Writes the control's own clipboard format into the storage. That mark is what makes the
    // control treat a storage as native on load; a storage without it counts as foreign.
    void MarkNative(IStorage* storage) {
        uint32_t format = 0;
        control->RegisterNativeFormat(&format);
        ASSERT_EQ(WriteFmtUserTypeStg(storage, format, u"Test document"), S_OK);
    }

    // The helpers and TearDown act on whatever this points to at the time, so a test that puts
    // another control here must release the one it took out.
    TestControl* control = nullptr;
};

TEST_F(VlControlTest, InterfaceMapAnswersItsTwelveInterfacesAndNoClassOfItsOwn) {
    for (const IID* iid : {&IID_IOleObject, &IID_IPersistMemory, &IID_IPersistStreamInit, &IID_IPersistStorage,
                           &IID_IOleInPlaceObject, &IID_IOleInPlaceActiveObject, &IID_IOleWindow,
                           &IID_IOleInPlaceUIWindow, &IID_IOleInPlaceFrame, &IID_IDropTarget, &IID_IPersist,
                           &IID_IPersistFile}) {
        EXPECT_NE(control->GetInterface(*iid), nullptr) << iid->ToString();
    }
    // COM identity rests on this: every request for IUnknown on one object has to give the same
    // pointer, and here that is the IOleObject part.
    EXPECT_EQ(control->GetInterface(IID_IUnknown), control->GetInterface(IID_IOleObject));
    // IOleWindow is the control's in-place frame, not the framework's in-place object.
    EXPECT_EQ(control->GetInterface(IID_IOleWindow), control->GetInterface(IID_IOleInPlaceFrame));
    CLSID clsid{};
    EXPECT_EQ(Persist()->GetClassID(&clsid), E_UNEXPECTED);
}

TEST_F(VlControlTest, NullStorageIsAnInvalidArgumentForEveryStorageCall) {
    // With persistence on, the null storage is the only reason left for a refusal. Both values of
    // the same-as-load flag are tried because they lead to different ends of a save.
    control->EnablePersistence();
    EXPECT_EQ(Persist()->Save(nullptr, true), E_INVALIDARG);
    EXPECT_EQ(Persist()->Save(nullptr, false), E_INVALIDARG);
    EXPECT_EQ(Persist()->Load(nullptr), E_INVALIDARG);
    EXPECT_EQ(Persist()->InitNew(nullptr), E_INVALIDARG);
}

TEST_F(VlControlTest, ClientSiteAmbientTenSwitchesPersistence) {
    struct Case {
        std::optional<bool> ambient;
        bool expected;
    };
    // The third site does not know the property at all, and that must count as off, the same as an
    // explicit false.
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{std::nullopt, false}}) {
        TestControl* fresh = new TestControl();
        COleClientSiteStandIn::Setup setup;
        if (c.ambient) setup.ambients[vlk::kAmbientPersistence] = *c.ambient;
        auto site = COleClientSiteStandIn::Create(setup);
        EXPECT_EQ(fresh->Get<IOleObject>(IID_IOleObject)->SetClientSite(site.Get()), S_OK);
        EXPECT_EQ(fresh->IsPersistenceEnabled(), c.expected);
        // The in-place site is taken from the client site during the same call, so no activation
        // is needed before it is available.
        EXPECT_EQ(fresh->GetInPlaceSite(), static_cast<IOleInPlaceSite*>(site.Get()));
        fresh->ExternalRelease();
    }
}

TEST_F(VlControlTest, LoadPicksNativeStorageThenEachNativeDataStream) {
    struct Case {
        const char* name;
        bool native;
        std::optional<Bytes> dataStream;
        std::optional<Bytes> ole1Stream;
        bool expectNativeLoad;
        std::optional<Bytes> expectBlock;  // nullopt: a null block
    };
    // The rows fix the order of choice. The native storage also holds a data stream with {1},
    // which must be ignored; with both streams present {5, 6, 7} wins over {1, 1}; and a data
    // stream of length zero is passed on as a null block, just like no stream.
    const Case cases[] = {
        {"native storage", true, Bytes{1}, std::nullopt, true, std::nullopt},
        {"data stream", false, Bytes{5, 6, 7}, Bytes{1, 1}, false, Bytes{5, 6, 7}},
        {"OLE 1 stream", false, std::nullopt, Bytes{4, 3, 2, 1}, false, Bytes{4, 3, 2, 1}},
        {"neither", false, std::nullopt, std::nullopt, false, std::nullopt},
        {"empty data stream", false, Bytes{}, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestControl* fresh = new TestControl();
        // Persist and MarkNative work on the member, so the fresh control takes its place for this
        // round. It is swapped back before the release, which leaves the original for TearDown.
        std::swap(control, fresh);
        control->EnablePersistence();
        ComPtr<IStorage> storage = NewStorage();
        if (c.native) MarkNative(storage.Get());
        if (c.dataStream) PutStream(storage.Get(), vlk::kNativeDataStreamName, *c.dataStream);
        if (c.ole1Stream) PutStream(storage.Get(), vlk::kOle1NativeStreamName, *c.ole1Stream);

        EXPECT_EQ(Persist()->Load(storage.Get()), S_OK);
        EXPECT_EQ(control->nativeLoads, c.expectNativeLoad ? 1 : 0);
        EXPECT_EQ(control->IsStorageNative(), c.native);
        EXPECT_EQ(control->GetStorage(), storage.Get());
        // A native load never reaches the data hook, so loadedBlock has no value to check in that
        // case.
        if (!c.expectNativeLoad) {
            ASSERT_TRUE(control->loadedBlock.has_value());
            EXPECT_EQ(control->loadedNullBlock, !c.expectBlock.has_value());
            if (c.expectBlock) {
                EXPECT_EQ(*control->loadedBlock, *c.expectBlock);
            }
        }
        std::swap(control, fresh);
        fresh->ExternalRelease();
    }
}

TEST_F(VlControlTest, FailedLoadReportsOutOfMemoryAndClosesTheControl) {
    control->EnablePersistence();
    control->loadResult = false;
    ComPtr<IStorage> storage = NewStorage();
    // The storage has neither stream, so the data hook gets a null block and refuses it. The
    // control reports any such refusal as lack of memory, closes itself and does not keep the
    // storage.
    EXPECT_EQ(Persist()->Load(storage.Get()), E_OUTOFMEMORY);
    EXPECT_EQ(control->closeCalls, 1);
    EXPECT_EQ(control->GetStorage(), nullptr);
}

TEST_F(VlControlTest, LoadWithoutPersistenceLoadsNothingButSucceeds) {
    ComPtr<IStorage> storage = NewStorage();
    PutStream(storage.Get(), vlk::kNativeDataStreamName, {1});
    // With persistence off the call is accepted but has no effect: no hook runs and the storage is
    // not held, so a container that never enabled it sees no error.
    EXPECT_EQ(Persist()->Load(storage.Get()), S_OK);
    EXPECT_FALSE(control->loadedBlock.has_value());
    EXPECT_EQ(control->GetStorage(), nullptr);
}

TEST_F(VlControlTest, ForeignSaveWritesTheBlockAndCutsTheStreamToIt) {
    control->EnablePersistence();
    ComPtr<IStorage> storage = NewStorage();
    // Ten old bytes against a block of four. After the save the stream must hold exactly 1, 2, 3,
    // 4; without the cut, six bytes of 0xEE would follow and be loaded as data next time.
    PutStream(storage.Get(), vlk::kNativeDataStreamName, Bytes(10, 0xEE));
    ASSERT_EQ(Persist()->Load(storage.Get()), S_OK);
    control->SetModifiedFlag(true);

    // Saving to the storage it was loaded from clears the modified flag at once, without waiting
    // for SaveCompleted.
    EXPECT_EQ(Persist()->Save(storage.Get(), true), S_OK);
    EXPECT_EQ(StreamBytes(storage.Get(), vlk::kNativeDataStreamName), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(control->IsModified());
    EXPECT_TRUE(control->IsSaveSameAsLoad());
}

TEST_F(VlControlTest, ForeignSaveWithoutTheDataStreamFailsWithOutOfMemory) {
    control->EnablePersistence();
    ComPtr<IStorage> loaded = NewStorage();
    ASSERT_EQ(Persist()->Load(loaded.Get()), S_OK);  // neither stream: a foreign storage
    ComPtr<IStorage> target = NewStorage();
    control->SetModifiedFlag(true);

    // A foreign save opens the existing data stream and does not create one, so a target without
    // it makes the save fail and stays without it.
    EXPECT_EQ(Persist()->Save(target.Get(), false), E_OUTOFMEMORY);
    EXPECT_FALSE(StreamBytes(target.Get(), vlk::kNativeDataStreamName).has_value());
    // The control is not closed by a failed save, and keeps its own storage.
    EXPECT_EQ(control->closeCalls, 0);
    EXPECT_EQ(control->GetStorage(), loaded.Get());
    EXPECT_TRUE(control->IsModified());
}

TEST_F(VlControlTest, NativeSaveToAnotherStorageWritesFormatAndKeepsTheCurrentStorage) {
    control->EnablePersistence();
    ComPtr<IStorage> loaded = NewStorage();
    MarkNative(loaded.Get());
    ASSERT_EQ(Persist()->Load(loaded.Get()), S_OK);
    control->SetModifiedFlag(true);

    // No registered user type: the save still goes through, with no user type.
    ComPtr<IStorage> target = NewStorage();
    EXPECT_EQ(Persist()->Save(target.Get(), false), S_OK);
    uint32_t format = 0, native = 0;
    // Starts with text so that the empty user type read back proves the call wrote to it.
    std::u16string userType = u"stale";
    EXPECT_EQ(ReadFmtUserTypeStg(target.Get(), &format, &userType), S_OK);
    control->RegisterNativeFormat(&native);
    EXPECT_EQ(format, native);
    EXPECT_EQ(userType, u"");
    // Saving a copy elsewhere does not make that copy the document: the control stays on the
    // storage it loaded and its changes still count as unsaved.
    EXPECT_EQ(control->GetStorage(), loaded.Get());
    EXPECT_TRUE(control->IsModified());

    RegisterNativeUserType(u"Test document");
    // Saves into the same target a second time, so the user type now registered has to replace the
    // empty one written before.
    EXPECT_EQ(Persist()->Save(target.Get(), false), S_OK);
    EXPECT_EQ(ReadFmtUserTypeStg(target.Get(), &format, &userType), S_OK);
    EXPECT_EQ(userType, u"Test document");
}

TEST_F(VlControlTest, ConversionMarkIsSavedNativelyAndCleared) {
    control->EnablePersistence();
    ComPtr<IStorage> storage = NewStorage();
    PutStream(storage.Get(), vlk::kNativeDataStreamName, {1});
    // The storage itself is foreign, with a data stream and no native format. Only the conversion
    // mark turns the later save into a native one, and that save must clear the mark or the next
    // load would convert again.
    ASSERT_EQ(SetConvertStg(storage.Get(), true), S_OK);
    ASSERT_EQ(Persist()->Load(storage.Get()), S_OK);
    EXPECT_TRUE(control->IsConvertPending());

    EXPECT_EQ(Persist()->Save(storage.Get(), true), S_OK);
    EXPECT_EQ(control->nativeSaves, 1);
    EXPECT_FALSE(control->IsConvertPending());
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
}

TEST_F(VlControlTest, SaveCompletedAndHandsOffMoveTheCurrentStorage) {
    control->EnablePersistence();
    ComPtr<IStorage> first = NewStorage(), second = NewStorage();
    ASSERT_EQ(Persist()->InitNew(first.Get()), S_OK);
    EXPECT_EQ(control->GetStorage(), first.Get());
    EXPECT_EQ(Persist()->HandsOffStorage(), S_OK);
    EXPECT_EQ(control->GetStorage(), nullptr);
    control->SetModifiedFlag(true);
    test::NoticeLogSink sink;
    uint32_t connection = 0;
    ASSERT_EQ(Ole()->Advise(&sink, &connection), S_OK);
    // Completes the save on a new storage: the control adopts it, counts as unmodified and tells
    // its advise sinks. After HandsOffStorage it held none, so this call is what gives it one
    // again.
    EXPECT_EQ(Persist()->SaveCompleted(second.Get()), S_OK);
    EXPECT_EQ(control->GetStorage(), second.Get());
    EXPECT_FALSE(control->IsModified());
    EXPECT_EQ(sink.Count("save"), 1);
    // The sink lives on the stack, so the connection has to end before the test returns and the
    // sink goes away.
    EXPECT_EQ(Ole()->Unadvise(connection), S_OK);
}

TEST_F(VlControlTest, GetMonikerAnswersContainerAndFullOnly) {
    // A non-null junk value, so finding null afterwards proves that the failed call cleared the
    // output. It must never be followed or released.
    IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
    EXPECT_EQ(Ole()->GetMoniker(0, OLEWHICHMK_CONTAINER, nullptr), E_INVALIDARG);
    EXPECT_EQ(Ole()->GetMoniker(0, OLEWHICHMK_CONTAINER, &moniker), E_FAIL);  // no document path
    EXPECT_EQ(moniker, nullptr);

    control->documentPath = u"/docs/letter.doc";
    // The container's and the full moniker are both the document's own file moniker here; the
    // relative one is refused even though a path is set, and its output is cleared as well.
    for (uint32_t which : {OLEWHICHMK_CONTAINER, OLEWHICHMK_OBJREL, OLEWHICHMK_OBJFULL}) {
        moniker = reinterpret_cast<IMoniker*>(1);
        const HRESULT hr = Ole()->GetMoniker(0, which, &moniker);
        if (which == OLEWHICHMK_OBJREL) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(moniker, nullptr);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        std::u16string name;
        EXPECT_EQ(moniker->GetDisplayName(&name), S_OK);
        EXPECT_EQ(name, u"/docs/letter.doc");
        moniker->Release();
    }
}

TEST_F(VlControlTest, GetExtentChecksAspectAndSize) {
    control->SetExtent({320, 200});
    gfx::Size size;
    // The aspect is checked before anything is written, and an aspect other than content gets a
    // different error from a missing output pointer.
    EXPECT_EQ(Ole()->GetExtent(2, &size), E_NOTIMPL);
    EXPECT_EQ(Ole()->GetExtent(DVASPECT_CONTENT, nullptr), E_UNEXPECTED);
    EXPECT_EQ(Ole()->GetExtent(DVASPECT_CONTENT, &size), S_OK);
    EXPECT_EQ(size, (gfx::Size{320, 200}));
}

TEST_F(VlControlTest, DropTargetNeverAcceptsADrop) {
    auto* drop = control->Get<IDropTarget>(IID_IDropTarget);
    auto* data = reinterpret_cast<IDataObject*>(control->GetInterface(IID_IOleObject));  // any non-null object
    // Starts at a value other than DROPEFFECT_NONE, so that the checks below show the control
    // wrote the refusal itself. The calls return S_OK; it is the effect that says no drop is
    // possible.
    uint32_t effect = 7;
    EXPECT_EQ(drop->DragEnter(nullptr, 0, {}, &effect), E_INVALIDARG);
    EXPECT_EQ(drop->DragEnter(data, 0, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(drop->DragEnter(data, 0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = 7;
    EXPECT_EQ(drop->DragOver(0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(drop->DragOver(0, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(drop->Drop(data, 0, {}, nullptr), E_INVALIDARG);
    EXPECT_EQ(drop->DragLeave(), S_OK);
}

TEST_F(VlControlTest, SnapshotIsRenderedOnceUntilTheControlIsModified) {
    control->InitEngine();
    const FormatEtc format{control->Formats().snapShot32, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    for (int i = 0; i < 2; ++i) {
        StgMedium medium;
        ASSERT_TRUE(control->OnRenderData(format, &medium));
        EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
        // The block takes over the handle from the medium and frees it at the end of the round.
        // The second round still gets the full page, so each render hands out its own memory.
        GlobalBlock copy(medium.hGlobal);
        EXPECT_EQ(copy.Bytes(), control->page);
    }
    EXPECT_EQ(control->pageRenders, 1);

    // A modified control may no longer answer from the kept snapshot, so the next request renders
    // the page again and the count goes from 1 to 2.
    control->SetModifiedFlag(true);
    StgMedium medium;
    ASSERT_TRUE(control->OnRenderData(format, &medium));
    GlobalBlock copy(medium.hGlobal);
    EXPECT_EQ(control->pageRenders, 2);

    // Without a page there is nothing to render; a page that is no picture converts to nothing,
    // and without a store nothing converts.
    control->page.clear();
    EXPECT_FALSE(control->OnRenderData(format, &medium));
    control->page = {1};
    control->SetModifiedFlag(false);
    EXPECT_FALSE(control->OnRenderData({CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &medium));
    control->SetSnapShotStore(nullptr);
    EXPECT_FALSE(control->OnRenderData({CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &medium));
}

TEST_F(VlControlTest, ThePagePictureIsRenderedInEveryPictureForm) {
    control->InitEngine();
    // Three pixels wide and two rows high, with a different value in each row. DIB rows are
    // commonly stored bottom up, and a conversion that turned the image over would swap the two.
    const plat::gfx::ImagePixels pixels{3, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF}};
    control->page = plat::gfx::MakePictureBlock({21000, 14000}, plat::gfx::EncodePng(pixels));
    struct Case {
        uint32_t format;
        uint32_t tymed;
        bool renders;
    };
    const Case cases[] = {
        {CF_DIB, TYMED_HGLOBAL, true},
        {CF_METAFILEPICT, TYMED_MFPICT, true},
        {control->Formats().snapShot, TYMED_HGLOBAL, true},
        {CF_BITMAP, TYMED_GDI, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        StgMedium medium;
        // Fatal on purpose, because the branches below read the medium and it holds nothing useful
        // when rendering failed.
        ASSERT_EQ(control->OnRenderData({c.format, DVASPECT_CONTENT, -1, c.tymed}, &medium), c.renders);
        if (!c.renders) continue;
        EXPECT_EQ(medium.tymed, c.tymed);
        if (c.format == CF_DIB) {
            const std::optional<plat::gfx::ImagePixels> read = vlk::ReadDib(GlobalBytes(medium.hGlobal));
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->rgb, pixels.rgb);
        } else if (c.format == CF_BITMAP) {
            const auto bitmap = plat::gfx::GetBitmap(medium.gdiObject);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->rgb, pixels.rgb);
        } else if (c.format == CF_METAFILEPICT) {
            const std::optional<plat::gfx::MetafilePict> picture = plat::gfx::ReadMetafilePictBlock(medium.hGlobal);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->xExt, 21000);
            EXPECT_EQ(picture->yExt, 14000);
        } else {
            GlobalBlock block(medium.hGlobal);
            // The block now owns the handle, so the medium is emptied; otherwise ReleaseStgMedium
            // below would free the same memory a second time.
            medium = {};
            plat::gfx::Rect frame;
            EXPECT_TRUE(vlk::UnwrapPicture(block.Get(), &frame));
            // The page size is in hundredths of a millimetre: 21000 is 210 mm, which times 40
            // gives 8400, and 14000 is 140 mm, which gives 5600.
            EXPECT_EQ(frame, (plat::gfx::Rect{0, 0, 8400, 5600})) << "1/40 mm";
        }
        ReleaseStgMedium(&medium);
    }
}

TEST_F(VlControlTest, NotificationsDropAStaleSnapshotAndRenameThroughTheAdviseHolder) {
    control->InitEngine();
    StgMedium medium;
    ASSERT_TRUE(control->OnRenderData({control->Formats().snapShot32, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &medium));
    GlobalBlock copy(medium.hGlobal);
    control->NotifyContainer(OBJECTCODE_DATACHANGED);
    EXPECT_TRUE(control->HasSnapshot());  // not modified: kept
    // The same kind of notice drops the snapshot only once the control is modified, since until
    // then the kept picture still matches the document.
    control->SetModifiedFlag(true);
    control->NotifyContainer(OBJECTCODE_SAVEOBJECT);
    EXPECT_FALSE(control->HasSnapshot());

    test::NoticeLogSink sink;
    uint32_t connection = 0;
    ASSERT_EQ(Ole()->Advise(&sink, &connection), S_OK);
    control->NotifyContainer(OBJECTCODE_RENAMED);  // no document moniker: nothing sent
    EXPECT_EQ(sink.Count("rename"), 0);
    control->documentPath = u"/docs/a.doc";
    control->NotifyContainer(OBJECTCODE_RENAMED);
    EXPECT_EQ(sink.Count("rename"), 1);
    EXPECT_EQ(Ole()->Unadvise(connection), S_OK);
}

TEST_F(VlControlTest, EmbedAndLinkSourceCarryTheDocument) {
    control->InitEngine();
    RegisterNativeUserType(u"Test document");
    StgMedium medium;
    ASSERT_TRUE(control->OnRenderData({control->Formats().embedSource, DVASPECT_CONTENT, -1, TYMED_ISTORAGE}, &medium));
    ASSERT_EQ(medium.tymed, TYMED_ISTORAGE);
    // Takes over the reference that the medium carries, without adding one, so the medium must not
    // be released as well.
    ComPtr<IStorage> storage = ComPtr<IStorage>::Attach(medium.storage);
    CLSID clsid{};
    EXPECT_EQ(ReadClassStg(storage.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kNativeClass);
    EXPECT_TRUE(control->IsNativeStorage(storage.Get()));
    EXPECT_TRUE(StreamBytes(storage.Get(), u"Doc").has_value());

    // A document that cannot save gives no embed source, and no storage is left over.
    control->saveNativeResult = false;
    // The old pointer now belongs to the smart pointer above. Clearing it also gives the null
    // check after the failed render something to prove.
    medium = {};
    EXPECT_FALSE(control->OnRenderData({control->Formats().embedSource, DVASPECT_CONTENT, -1, TYMED_ISTORAGE}, &medium));
    EXPECT_EQ(medium.storage, nullptr);

    // A link needs the document's moniker.
    medium = {};
    const FormatEtc link{control->Formats().linkSource, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_FALSE(control->OnRenderData(link, &medium));
    control->documentPath = u"/docs/a.doc";
    ASSERT_TRUE(control->OnRenderData(link, &medium));
    ASSERT_EQ(medium.tymed, TYMED_ISTREAM);
    ComPtr<IStream> stream = ComPtr<IStream>::Attach(medium.stream);
    // Rendering leaves the stream wherever the last write ended, so it is wound back before
    // reading. A moniker saved to a stream begins with its own class.
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_FileMoniker);
    // The native class follows the moniker's data at the end.
    ASSERT_EQ(stream->Seek(-16, STREAM_SEEK_END, nullptr), S_OK);
    // Sixteen bytes from the end is exactly one CLSID: 4 + 2 + 2 + 8.
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kNativeClass);
}

TEST_F(VlControlTest, HostNamesAreKeptInTheAnsiCodePageAndFreedOnClose) {
    EXPECT_TRUE(control->StoreHostNames(u"Host \u65E5\u672C", nullptr));
    ASSERT_NE(control->GetHostAppName(), nullptr);
    // Each of the two Japanese characters becomes two bytes, 93 FA and 96 7B, while the ASCII part
    // is unchanged. The object name was passed as null and stays null instead of becoming an empty
    // string.
    EXPECT_EQ(*control->GetHostAppName(), "Host \x93\xFA\x96\x7B");
    EXPECT_EQ(control->GetHostObjName(), nullptr);
    EXPECT_EQ(Ole()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(control->GetHostAppName(), nullptr);
}

TEST_F(VlControlTest, PropertiesTravelThroughStreamsAndMemory) {
    auto* streamPersist = control->Get<IPersistStreamInit>(IID_IPersistStreamInit);
    auto* memoryPersist = control->Get<IPersistMemory>(IID_IPersistMemory);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateMemoryStream(stream.Out()), S_OK);
    control->SetModifiedFlag(true);
    EXPECT_EQ(streamPersist->IsDirty(), S_OK);
    EXPECT_EQ(streamPersist->Save(stream.Get(), true), S_OK);
    // Both persistence interfaces report one shared flag, so a save through the stream also makes
    // the memory interface clean.
    EXPECT_EQ(streamPersist->IsDirty(), S_FALSE);
    EXPECT_EQ(memoryPersist->IsDirty(), S_FALSE);

    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(streamPersist->Load(stream.Get()), S_OK);
    EXPECT_TRUE(control->IsInitialized());
    EXPECT_NE(control->Formats().snapShot32, 0);  // the engine was set up first
    EXPECT_EQ(control->closeCalls, 0);

    uint64_t sizeMax = 0;
    EXPECT_EQ(streamPersist->GetSizeMax(&sizeMax), E_NOTIMPL);
    EXPECT_EQ(memoryPersist->Save(nullptr, false, 0), E_NOTIMPL);

    // Too few bytes for the properties: the load fails and closes the control.
    const uint8_t shortState[2] = {1, 0};
    EXPECT_TRUE(Failed(memoryPersist->Load(shortState, sizeof shortState)));
    EXPECT_EQ(control->closeCalls, 1);
}

TEST_F(VlControlTest, FileLoadAndSaveGoToTheDerivedControl) {
    auto* file = control->Get<IPersistFile>(IID_IPersistFile);
    CLSID clsid{};
    EXPECT_EQ(file->GetClassID(&clsid), E_NOTIMPL);
    EXPECT_EQ(file->Load(nullptr, 0), E_INVALIDARG);
    // The base loads and saves nothing, which is a failure, not a success.
    EXPECT_EQ(file->Load(u"/docs/a.doc", 0), E_FAIL);
    EXPECT_EQ(file->Save(u"/docs/a.doc", true), E_FAIL);
    control->SetModifiedFlag(true);
    // The file interface reads the same modified flag as the stream and memory ones.
    EXPECT_EQ(file->IsDirty(), S_OK);
}

// An embedded object that notes the close options it is given.
class ClosingObject final : public test::StubOleObject {
public:
    // Options in the order they arrive, so a test can check how often the object was closed as
    // well as how.
    std::vector<uint32_t> closes;
    HRESULT Close(uint32_t option) override {
        closes.push_back(option);
        return S_OK;
    }
};

class ContainerControl final : public vlk::CVlControl {
public:
    // Supplying a client document is what makes a control a container. The base supplies none, so
    // asking a plain control for one throws, as the first lines of the test below show.
    std::unique_ptr<vlk::CVlClientDoc> CreateClientDoc() override { return std::make_unique<vlk::CVlClientDoc>(this); }
    using CVlControl::CloseRunningItems;
};

TEST(VlControlContainerTest, RunningItemsCloseOnHideAndAllItemsGoWithTheControl) {
    TestControl* plain = new TestControl();
    EXPECT_THROW(plain->EnsureClientDoc(nullptr), CMemoryException);
    plain->ExternalRelease();

    auto* control = new ContainerControl();
    control->EnsureClientDoc(nullptr);
    vlk::CVlClientDoc* doc = control->GetClientDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetOwnerControl(), control);

    struct Entry {
        int32_t state;
        int32_t type;
        bool closedWhenRunning;
    };
    // Closing depends on state and type together: UI active and open items are running and get
    // closed, a static item is spared even though its state is active, and a loaded item has
    // nothing running.
    const Entry entries[] = {
        {COleClientItem::kActiveUIState, 0, true},
        {COleClientItem::kOpenState, 0, true},
        {COleClientItem::kActiveState, vlk::CVlClientItem::kStaticType, false},
        {COleClientItem::kLoadedState, 0, false},
    };
    // Sized once and never grown, because the items are attached to the addresses of its elements.
    std::vector<ClosingObject> objects(std::size(entries));
    for (size_t i = 0; i < std::size(entries); ++i) {
        auto* item = new vlk::CVlClientItem();
        item->AttachObject(&objects[i]);
        item->SetItemType(entries[i].type);
        item->SetItemState(entries[i].state);
        ASSERT_TRUE(doc->AddItem(item));
    }
    // UI deactivation closes saving dirty objects; the closed items are then loaded.
    control->CloseRunningItems(false);
    // Closing changed the states, so they are put back; otherwise OnHide would find nothing
    // running and the test could not see its choice of option.
    for (size_t i = 0; i < std::size(entries); ++i) doc->GetClientItemAt(i)->SetItemState(entries[i].state);
    // Hiding closes without saving, once.
    control->OnHide();
    control->OnHide();
    for (size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(i);
        // The first two objects must hold one entry from the deactivation and one from the first
        // OnHide. A third entry would mean the second OnHide closed them again.
        EXPECT_EQ(objects[i].closes, entries[i].closedWhenRunning
                                         ? (std::vector<uint32_t>{OLECLOSE_SAVEIFDIRTY, OLECLOSE_NOSAVE})
                                         : std::vector<uint32_t>{});
    }

    (void)static_cast<IOleObject*>(control->GetInterface(IID_IOleObject))->Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_EQ(control->GetClientDoc(), nullptr);
    for (const ClosingObject& object : objects) {
        // Although the control is closed with the save-if-dirty option, that option must not reach
        // the items: the last one a closed object sees is still no-save.
        EXPECT_TRUE(object.closes.empty() || object.closes.back() == OLECLOSE_NOSAVE);
    }
    control->ExternalRelease();
}

// In-place activation in a container window, with the run-once guards.
class VlControlActivationTest : public VlControlTest {
protected:
    // The base fixture has to run first, since the site is set on the control it creates.
    void SetUp() override {
        VlControlTest::SetUp();
        containerWindow = win::CreateWindow({u"Container", 0, {0, 0, 400, 300}, true, win::DefaultWindowProc});
        ASSERT_NE(containerWindow, 0u);
        COleClientSiteStandIn::Setup setup;
        setup.window = containerWindow;
        setup.position = {10, 10, 210, 110};
        site = COleClientSiteStandIn::Create(setup);
        ASSERT_EQ(Ole()->SetClientSite(site.Get()), S_OK);
    }
    // Undoes SetUp in reverse: the control leaves its user interface and its site and is released
    // before the container window, its window's parent, is destroyed.
    void TearDown() override {
        // The container's frame lets go of the control's active object.
        (void)control->Get<IOleInPlaceObject>(IID_IOleInPlaceObject)->UIDeactivate();
        (void)Ole()->SetClientSite(nullptr);
        VlControlTest::TearDown();
        (void)win::DestroyWindow(containerWindow);
    }
    HRESULT Verb(int32_t verb) { return Ole()->DoVerb(verb, nullptr, site.Get(), 0, containerWindow, nullptr); }

    win::WindowHandle containerWindow = 0;
    ComPtr<COleClientSiteStandIn> site;
};

TEST_F(VlControlActivationTest, UIActivationMakesTheWindowAndKeepsTheFrameBare) {
    ASSERT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
    EXPECT_TRUE(control->IsInPlaceActive());
    EXPECT_TRUE(control->IsUIActive());
    const win::WindowHandle window = control->GetControlWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(win::GetParent(window), containerWindow);
    EXPECT_EQ(win::GetWindowRect(window), (gfx::Rect{10, 10, 210, 110}));
    // The whole sequence is compared, so order matters: the site is asked for permission and told
    // of the in-place activation before it is asked for its window, and the user interface comes
    // after that.
    EXPECT_EQ(site->Calls(), (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate",
                                                       "GetWindowContext", "OnUIActivate", "ShowObject"}));
    EXPECT_EQ(site->Frame().Calls(),
              (std::vector<std::string>{"SetActiveObject(object)", "SetBorderSpace(null)", "SetMenu(null)"}));

    // Both logs are emptied so that the comparisons below hold only what the deactivation itself
    // sends.
    site->ClearCalls();
    site->Frame().ClearCalls();
    auto* inPlace = control->Get<IOleInPlaceObject>(IID_IOleInPlaceObject);
    EXPECT_EQ(inPlace->UIDeactivate(), S_OK);
    EXPECT_FALSE(control->IsUIActive());
    EXPECT_EQ(site->Frame().Calls(), (std::vector<std::string>{"SetActiveObject(null)"}));
    EXPECT_EQ(site->Calls(), (std::vector<std::string>{"OnUIDeactivate"}));
}

TEST_F(VlControlActivationTest, OpenVerbIsRefusedAndOtherVerbsReArmTheRunOnceGuards) {
    ASSERT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), S_OK);
    auto* inPlace = control->Get<IOleInPlaceObject>(IID_IOleInPlaceObject);
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(Ole()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_TRUE(control->IsInPlaceDeactivated());
    EXPECT_TRUE(control->IsHidden());
    EXPECT_TRUE(control->IsClosing());
    EXPECT_EQ(control->closeCalls, 1);

    // Run once: a second close and a second deactivation do nothing.
    EXPECT_EQ(Ole()->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(control->closeCalls, 1);
    // Emptied so that any call at all from the second deactivation would show up.
    site->ClearCalls();
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_TRUE(site->Calls().empty());

    // The refusal must come before the guards are reset: a verb that does nothing may not make a
    // closed control look alive again.
    EXPECT_EQ(Verb(OLEIVERB_OPEN), E_NOTIMPL);
    EXPECT_TRUE(control->IsInPlaceDeactivated());
    EXPECT_TRUE(control->IsHidden());
    EXPECT_TRUE(control->IsClosing());

    EXPECT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_FALSE(control->IsInPlaceDeactivated());
    EXPECT_FALSE(control->IsHidden());
    EXPECT_FALSE(control->IsClosing());
    EXPECT_EQ(Ole()->Close(OLECLOSE_NOSAVE), S_OK);
    // The count reaches 2 only because the activation cleared the closing flag; with the guard
    // still set this Close would have been skipped.
    EXPECT_EQ(control->closeCalls, 2);
}

TEST_F(VlControlActivationTest, RefusedOrFailedActivationLeavesTheControlInactive) {
    site->Settings().canInPlaceActivate = S_FALSE;
    EXPECT_EQ(Verb(OLEIVERB_UIACTIVATE), E_NOTIMPL);  // no separate window to open in
    EXPECT_FALSE(control->IsInPlaceActive());

    site->Settings().canInPlaceActivate = S_OK;
    control->MarkOpen();
    // An object already open in its own right cannot also go in place, and this error differs from
    // the one for a site that says no.
    EXPECT_EQ(Verb(OLEIVERB_INPLACEACTIVATE), E_UNEXPECTED);
    EXPECT_FALSE(control->IsInPlaceActive());
    // MarkOpen can only set the flag, so a new control replaces this one. It goes into the member
    // before the old one is released, and needs the site set again because sites belong to a
    // control.
    TestControl* open = control;
    control = new TestControl();
    open->ExternalRelease();
    ASSERT_EQ(Ole()->SetClientSite(site.Get()), S_OK);

    site->Settings().windowContext = false;
    site->ClearCalls();
    EXPECT_EQ(Verb(OLEIVERB_UIACTIVATE), E_FAIL);
    EXPECT_FALSE(control->IsInPlaceActive());
    // The site had already been told of the activation when the window context failed, so it has
    // to hear of a deactivation to balance it. No user interface call appears, as that stage was
    // never reached.
    EXPECT_EQ(site->Calls(), (std::vector<std::string>{"CanInPlaceActivate", "OnInPlaceActivate", "GetWindowContext",
                                                       "OnInPlaceDeactivate"}));
}

TEST_F(VlControlActivationTest, InnerActiveObjectStandsInFrontOfTheControls) {
    ASSERT_EQ(Verb(OLEIVERB_UIACTIVATE), S_OK);
    auto* frame = control->Get<IOleInPlaceFrame>(IID_IOleInPlaceFrame);
    auto* own = control->Get<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);

    // An inner object: the control's frame passes the control's own active object on.
    class Inner final : public IOleInPlaceActiveObject {
    public:
        HRESULT QueryInterface(const IID&, void** out) override {
            *out = nullptr;
            // Counted so the test can tell that the question came here and was not answered by the
            // control itself.
            ++queries;
            return E_NOINTERFACE;
        }
        uint32_t AddRef() override { return ++refs; }
        // Only counts and never deletes, because the object lives on the stack.
        uint32_t Release() override { return --refs; }
        HRESULT GetWindow(OleWindow* out) override {
            *out = 77;
            return S_OK;
        }
        HRESULT ContextSensitiveHelp(bool) override { return S_OK; }
        HRESULT TranslateAccelerator(const OleMessage*) override { return S_OK; }
        HRESULT OnFrameWindowActivate(bool) override { return S_OK; }
        HRESULT OnDocWindowActivate(bool) override { return S_OK; }
        HRESULT ResizeBorder(const gfx::Rect*, IOleInPlaceUIWindow*, bool) override { return S_OK; }
        HRESULT EnableModeless(bool) override { return S_OK; }
        // Starts at 1 for the test's own reference; finding 1 again at the end shows that the
        // control gave back what it took.
        uint32_t refs = 1;
        int queries = 0;
    } inner;

    site->Frame().ClearCalls();
    EXPECT_EQ(frame->SetActiveObject(&inner, u"item"), S_OK);
    EXPECT_EQ(control->GetInnerActiveObject(), &inner);
    // The host's frame is given the control's active object, not the inner one, so the host keeps
    // a single partner whichever object inside is active.
    EXPECT_EQ(site->Frame().ActiveObject(), own);
    OleWindow window = 0;
    // The value 77 is the inner object's answer, which shows that the control's active object
    // passes the question inwards.
    EXPECT_EQ(own->GetWindow(&window), S_OK);
    EXPECT_EQ(window, 77u);
    void* out = nullptr;
    // The control does have IOleObject, yet this is refused, because while an inner object is
    // active its answer stands in for the control's.
    EXPECT_EQ(own->QueryInterface(IID_IOleObject, &out), E_NOINTERFACE);
    EXPECT_EQ(inner.queries, 1);

    EXPECT_EQ(frame->SetActiveObject(nullptr, nullptr), S_OK);
    EXPECT_EQ(control->GetInnerActiveObject(), nullptr);
    EXPECT_EQ(inner.refs, 1u);
    EXPECT_EQ(site->Frame().Calls(), (std::vector<std::string>{"SetActiveObject(object)", "SetActiveObject(null)"}));
}

}  // namespace
