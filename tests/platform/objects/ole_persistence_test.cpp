// Embedded pictures saved into storages and loaded back through the class registry: the round
// trip in memory and through a compound-file image, emulated classes, and damaged native data.

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/class_registry.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

class OlePersistenceTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a registry
    // without the classes.
    void SetUp() override { ASSERT_EQ(RegisterStandInServers(TheClassRegistry()), S_OK); }
    void TearDown() override { UnregisterStandInServers(TheClassRegistry()); }

    // ASSERT macros work only in functions returning void, so a failure is recorded with EXPECT
    // and the pointer is returned regardless.
    static ComPtr<IStorage> NewStorage() {
        ComPtr<IStorage> storage;
        EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
        return storage;
    }
    // The interface id must name the same interface as the ComPtr, since the result comes back
    // through an untyped pointer.
    static ComPtr<IOleObject> Create(const CLSID& clsid, IStorage* storage) {
        ComPtr<IOleObject> object;
        EXPECT_EQ(OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                            reinterpret_cast<void**>(object.Out())),
                  S_OK);
        return object;
    }
    // The reference from QueryInterface is handed to Attach, which releases it at the end. The
    // third argument of OleSave says that the target is the storage the object already lives in,
    // which holds for both callers. SaveCompleted ends the save even after a failure, and its null
    // storage means the object keeps the one it has; the result returned is that of OleSave.
    static HRESULT Save(IOleObject* object, IStorage* storage) {
        void* persist = nullptr;
        EXPECT_EQ(object->QueryInterface(IID_IPersistStorage, &persist), S_OK);
        const auto held = ComPtr<IPersistStorage>::Attach(static_cast<IPersistStorage*>(persist));
        const HRESULT hr = OleSave(held.Get(), storage, true);
        static_cast<void>(held->SaveCompleted(nullptr));
        return hr;
    }
    static HRESULT Load(IStorage* storage, ComPtr<IOleObject>& out) {
        return OleLoad(storage, IID_IOleObject, nullptr, reinterpret_cast<void**>(out.Out()));
    }
};

TEST_F(OlePersistenceTest, PictureKeepsItsEditsThroughACompoundFileImage) {
    const ComPtr<IStorage> storage = NewStorage();
    const ComPtr<IOleObject> object = Create(kTestPictureClsid, storage.Get());
    ASSERT_TRUE(object);
    CTestPicture* picture = CTestPicture::FromUnknown(object.Get());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(OleRun(object.Get()), S_OK);
    // A new picture measures 5000 x 3000, so a load that fell back to the defaults could not pass
    // with this extent.
    const gfx::Size extent{7000, 4200};
    ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
    picture->Recolour();
    ASSERT_EQ(Save(object.Get(), storage.Get()), S_OK);

    CLSID stored{};
    // OleSave wrote the class id along with the data, and OleLoad will choose the class from it.
    ASSERT_EQ(ReadClassStg(storage.Get(), &stored), S_OK);
    EXPECT_EQ(stored, kTestPictureClsid);
    std::vector<uint8_t> image;
    // Going through bytes gives the second object a storage of its own, so nothing can reach it
    // from the first except by way of the image.
    ASSERT_EQ(SaveStorageToBytes(storage.Get(), &image), S_OK);
    ComPtr<IStorage> reopened;
    ASSERT_EQ(OpenMemoryStorage(image, STGM_READWRITE, reopened.Out()), S_OK);

    ComPtr<IOleObject> loaded;
    ASSERT_EQ(Load(reopened.Get(), loaded), S_OK);
    const CTestPicture* copy = CTestPicture::FromUnknown(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Contents(), picture->Contents());
    // One edit is expected: Recolour counts as an edit and the change of extent does not.
    EXPECT_EQ(copy->Contents().edits, 1u);
    gfx::Size got;
    EXPECT_EQ(loaded->GetExtent(DVASPECT_CONTENT, &got), S_OK);
    EXPECT_EQ(got, extent);
    void* persist = nullptr;
    ASSERT_EQ(loaded->QueryInterface(IID_IPersistStorage, &persist), S_OK);
    const auto held = ComPtr<IPersistStorage>::Attach(static_cast<IPersistStorage*>(persist));
    // S_FALSE is a success code meaning "not dirty", so the exact value is compared; a success
    // test would accept both answers.
    EXPECT_EQ(held->IsDirty(), S_FALSE);
}

TEST_F(OlePersistenceTest, StorageOfAnEmulatedClassLoadsAsTheClassThatTreatsIt) {
    constexpr CLSID kRetired{0x4B454C54, 0x0002, 0x4F42, {0x8A, 0, 0, 0, 0, 0, 0, 0x09}};
    const ComPtr<IStorage> storage = NewStorage();
    const ComPtr<IOleObject> object = Create(kTestPictureClsid, storage.Get());
    ASSERT_EQ(Save(object.Get(), storage.Get()), S_OK);
    // This must follow the save, which writes the picture's own class id. The contents stay those
    // of a picture and only the class named for them changes.
    ASSERT_EQ(WriteClassStg(storage.Get(), kRetired), S_OK);

    ComPtr<IOleObject> loaded;
    EXPECT_EQ(Load(storage.Get(), loaded), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(loaded);
    // The same storage that was just refused now loads, so the only difference is the emulation
    // entry.
    ASSERT_EQ(TheClassRegistry().SetTreatAs(kRetired, kTestPictureClsid), S_OK);
    ASSERT_EQ(Load(storage.Get(), loaded), S_OK);
    CLSID clsid{};
    // The object reports the class that does the work, not the retired one still written in the
    // storage.
    EXPECT_EQ(loaded->GetUserClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kTestPictureClsid);
    // GUID_NULL takes the emulation away again, as the registry outlives this test.
    ASSERT_EQ(TheClassRegistry().SetTreatAs(kRetired, GUID_NULL), S_OK);
}

TEST_F(OlePersistenceTest, DamagedNativeDataFailsTheLoadAndLeavesNoObject) {
    // Each case overwrites bytes of a valid record (offset, value as 32 bits) or cuts it.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        size_t keep;  // bytes of the stream kept (0: all)
    };
    // The offsets show the record's layout: mark at 0, version at 4, width at 8, height at 12 and
    // name length at 24, which ends a fixed part of 28 bytes. 0xFFFFFFFD is -3 when read as
    // signed. The last case writes the correct mark over itself, so its only damage is the cut to
    // 27 bytes, one short of the fixed part.
    const Case cases[] = {
        {"wrong mark", 0, 0x58585858, 0},
        {"wrong version", 4, 2, 0},
        {"zero width", 8, 0, 0},
        {"negative height", 12, 0xFFFFFFFD, 0},
        {"extent beyond the largest", 8, 1000001, 0},
        {"name longer than allowed", 24, 261, 0},
        {"name longer than the stream", 24, 4, 0},
        {"fixed part cut short", 0, kContentsMark, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComPtr<IStorage> storage = NewStorage();
        // The contents are written directly here, without OleSave, so the class id has to be
        // written too; otherwise the load would stop at the missing class and never read the
        // record.
        ASSERT_EQ(WriteClassStg(storage.Get(), kTestPictureClsid), S_OK);
        ASSERT_EQ(WritePictureContents(storage.Get(), PictureContents{}), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(storage->OpenStream(kContentsStreamName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
        uint8_t bytes[4];
        StoreLittle<uint32_t>(bytes, c.value);
        ASSERT_EQ(stream->Seek(static_cast<int64_t>(c.offset), STREAM_SEEK_SET, nullptr), S_OK);
        ASSERT_EQ(stream->Write(bytes, 4, nullptr), S_OK);
        if (c.keep != 0) {
            ASSERT_EQ(stream->SetSize(c.keep), S_OK);
        }
        // The stream was opened for exclusive use and must be let go before the load opens it
        // again.
        stream.Reset();
        ComPtr<IOleObject> loaded;
        EXPECT_EQ(Load(storage.Get(), loaded), STG_E_DOCFILECORRUPT);
        EXPECT_FALSE(loaded);
    }
}

TEST_F(OlePersistenceTest, RunAndLoadFailuresOfTheOtherKinds) {
    const ComPtr<IStorage> storage = NewStorage();
    ComPtr<IOleObject> loaded;
    EXPECT_EQ(Load(storage.Get(), loaded), REGDB_E_CLASSNOTREG);  // the storage names no class
    ASSERT_EQ(WriteClassStg(storage.Get(), kTestPictureClsid), S_OK);
    EXPECT_EQ(Load(storage.Get(), loaded), STG_E_FILENOTFOUND);  // no "CONTENTS"

    // Creating the object does not start its server, so a class that refuses to run can still be
    // created. The temporary storage pointer is gone after this statement, and the object must
    // live on references of its own.
    const ComPtr<IOleObject> refusing = Create(kRefusingPictureClsid, NewStorage().Get());
    EXPECT_EQ(OleRun(refusing.Get()), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_FALSE(OleIsRunning(refusing.Get()));
    // Showing needs a running object, so the verb reports the same failure as OleRun.
    EXPECT_EQ(refusing->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, -1, 0, nullptr), CO_E_SERVER_EXEC_FAILURE);
    const ComPtr<IOleObject> picture = Create(kTestPictureClsid, NewStorage().Get());
    EXPECT_FALSE(OleIsRunning(picture.Get()));
    EXPECT_EQ(OleRun(picture.Get()), S_OK);
    EXPECT_TRUE(OleIsRunning(picture.Get()));
}

}  // namespace
}  // namespace plat::objects
