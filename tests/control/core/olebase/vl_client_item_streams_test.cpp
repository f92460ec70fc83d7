// The client item in a single stream: its storage in the flat layout and back with its object,
// a static picture from the first OLE's metafile record, the members not built, and the trim of
// a static metafile object's "CONTENTS".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/core/olebase/flat_item_stream.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/static_picture.h"
#include "platform/objects/test_picture.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/registry/registry.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"
#include "tests/control/core/olebase/memory_stream.h"
#include "tests/support/scoped_registry.h"

namespace vlk {
namespace {

// The flags with which Trimmed creates its "CONTENTS" stream. Structured storage hands out a
// stream to one opener at a time, hence the exclusive sharing, so a stream opened with these flags
// must be released before it is opened again.
constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;

class ItemStreamsTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps gtest from running the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK);
        ASSERT_EQ(plat::CreateMemoryStorage(root_.Out()), plat::S_OK);
        document_.AttachStorage(root_.Get());
    }
    // The items are closed before the classes are unregistered, so no object outlives the
    // registration of its server. Closing with OLECLOSE_NOSAVE keeps the end of a test from asking
    // for a save.
    void TearDown() override {
        document_.CloseAllItems(plat::OLECLOSE_NOSAVE);
        plat::objects::UnregisterStandInServers(plat::TheClassRegistry());
    }
    // The item is added to the document at once, and the tests never delete it. The check is an
    // EXPECT because the ASSERT macros return without a value and so cannot stand in a function
    // that returns a pointer.
    CVlClientItem* NewItem() {
        auto* item = new CVlClientItem();
        EXPECT_TRUE(document_.AddItem(item));
        return item;
    }

    // Members are destroyed in reverse order, so the document goes first, while this reference
    // still holds the storage it is attached to. Swapping the two declarations would turn that
    // round.
    plat::ComPtr<plat::IStorage> root_;
    CVlClientDoc document_{nullptr};
};

TEST_F(ItemStreamsTest, AnItemInTheFlatLayoutLoadsAgainWithItsObjectAndPicture) {
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    item->CommitItemStorage();
    plat::ComPtr<plat::IStream> flat = test::StreamOf({});
    ASSERT_TRUE(item->SaveToFlatStream(flat.Get()));
    // Writing has left the stream's position behind the data. Without going back to the start, the
    // load would begin where the saved item ends.
    ASSERT_TRUE(plat::Succeeded(flat->Seek(0, plat::STREAM_SEEK_SET, nullptr)));

    // The copy goes into the same document as its source, so the two numbers can be compared: had
    // the load taken over the stored item's number, both would be equal.
    CVlClientItem* loaded = NewItem();
    ASSERT_TRUE(loaded->LoadFromFlatStream(flat.Get()));
    EXPECT_NE(loaded->GetItemNumber(), item->GetItemNumber()) << "numbered as a new item";
    ASSERT_TRUE(loaded->HasObject());
    plat::CLSID clsid{};
    ASSERT_EQ(loaded->GetObject()->GetUserClassID(&clsid), plat::S_OK);
    EXPECT_EQ(clsid, plat::objects::kTestPictureClsid);
    EXPECT_EQ(loaded->GetPresentationFormat().format, plat::CF_METAFILEPICT);
    EXPECT_NE(loaded->GetPresentation().tymed, plat::TYMED_NULL) << "the picture comes from the object";
    EXPECT_EQ(loaded->GetItemExtent(), item->GetItemExtent());
    // The picture stream stayed out of the flat copy.
    plat::ComPtr<plat::IStream> press;
    // The name comes from the source item, as that is the stream a plain copy of the whole storage
    // would have brought along. It is looked up in the storage of the loaded item and must be
    // missing there, though the loaded item has a presentation.
    EXPECT_EQ(loaded->GetItemStorage()->OpenStream(item->GetPressStreamName().c_str(),
                                                   plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, press.Out()),
              plat::STG_E_FILENOTFOUND);

    // A layout that does not read loads nothing.
    CVlClientItem* damaged = NewItem();
    EXPECT_FALSE(damaged->LoadFromFlatStream(test::StreamOf(std::vector<uint8_t>(100, 0)).Get()));
    EXPECT_FALSE(damaged->HasObject());
}

TEST_F(ItemStreamsTest, AnItemAsTheFirstOlesStreamLoadsAgainWithItsObjectAndPicture) {
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    // The edit marks the object for the round trip: it shows up as edits == 1 in the native data,
    // which is checked after the load.
    ASSERT_EQ(item->GetObject()->DoVerb(1, nullptr, nullptr, -1, 0, nullptr), plat::S_OK) << "recoloured";
    // The comparison further down reads the item's storage and not the running object, so the edit
    // is committed to the storage first.
    item->CommitItemStorage();
    plat::ComPtr<plat::IStream> ole1 = test::StreamOf({});
    ASSERT_TRUE(item->SaveToOle1Stream(ole1.Get()));
    const std::vector<uint8_t> bytes = test::AllBytes(ole1.Get());
    ASSERT_GT(bytes.size(), 12u);
    // The OLE 1.0 object header is little-endian: the version word at 0, the format word at 4, the
    // length of the class name at 8, and the name itself from 12 on.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), 0x0501u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data() + 4), 2u) << "an embedded object";
    // The name is stored with its closing zero: "Kelto.TestPicture.1" has 19 characters, so 20
    // bytes are taken. The expected string is built with the same explicit length, since without
    // it the constructor would stop at the zero and the two would differ in size.
    const std::string className(reinterpret_cast<const char*>(bytes.data() + 12), 20);
    EXPECT_EQ(className, std::string("Kelto.TestPicture.1", 20));

    ASSERT_TRUE(plat::Succeeded(ole1->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    CVlClientItem* loaded = NewItem();
    ASSERT_TRUE(loaded->LoadFromOle1Stream(ole1.Get()));
    ASSERT_TRUE(loaded->HasObject());
    EXPECT_EQ(loaded->GetItemType(), CVlClientItem::kEmbeddedType);
    EXPECT_NE(loaded->GetPresentation().tymed, plat::TYMED_NULL) << "the picture comes from the object";
    EXPECT_EQ(loaded->GetItemExtent(), item->GetItemExtent());
    // Both sides are read from storage with the same reader, so what is compared is the stored
    // data and not what two running objects report.
    plat::objects::PictureContents before;
    plat::objects::PictureContents after;
    ASSERT_EQ(plat::objects::ReadPictureContents(item->GetItemStorage(), &before), plat::S_OK);
    ASSERT_EQ(plat::objects::ReadPictureContents(loaded->GetItemStorage(), &after), plat::S_OK);
    EXPECT_EQ(after, before) << "the native data came across";
    EXPECT_EQ(after.edits, 1u);
    plat::ComPtr<plat::IStream> press;
    EXPECT_EQ(loaded->GetItemStorage()->OpenStream(item->GetPressStreamName().c_str(),
                                                   plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, press.Out()),
              plat::STG_E_FILENOTFOUND)
        << "the picture stream stays out";

    // A stream cut anywhere loads nothing, and the item keeps no object.
    for (const size_t cut : {size_t{0}, size_t{7}, size_t{30}, bytes.size() / 2, bytes.size() - 1}) {
        // The cuts fall into different parts of the record: 0 leaves an empty stream, 7 ends
        // inside the format word at 4, 30 ends inside the class name, which fills bytes 12 to 31,
        // and the last one drops a single byte. The trace tells which cut failed.
        SCOPED_TRACE(cut);
        // A new item for each cut, so an object left by one attempt could not be mistaken for the
        // result of the next.
        CVlClientItem* damaged = NewItem();
        EXPECT_FALSE(damaged->LoadFromOle1Stream(test::StreamOf({bytes.begin(), bytes.begin() + cut}).Get()));
        EXPECT_FALSE(damaged->HasObject());
    }
}

// SaveToOle1Stream writes an embedded object for an ordinary item, as the test above shows. For a
// control it writes a metafile record instead, so the result is read back with
// ReadOle1MetafileRecord and not loaded as an object.
TEST_F(ItemStreamsTest, AControlIsWrittenAsThePictureRecordOfItsPresentation) {
    const plat::CLSID controlClass{0x4B454C54, 0x0002, 0x4F42, {0x8A, 0, 0, 0, 0, 0, 0, 0x31}};
    plat::objects::StandInClass control{controlClass, u"Kelto.StreamControl.1", u"Stream Control",
                                        plat::objects::PictureKind::kControl, 0};
    ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(), control), plat::S_OK);
    // The registry is declared before the scope that refers to it, so it is destroyed after it.
    plat::Registry registry;
    const test_support::ScopedRegistry scoped(registry);
    const std::string braced = controlClass.ToString();
    // A "Control" subkey under the class's CLSID key is how COM marks a class as a control. The
    // CLSID text is plain ASCII, so it can be widened one character at a time.
    ASSERT_EQ(registry.CreateKey(plat::RegistryRoot::ClassesRoot,
                                 u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control"),
              plat::RegStatus::Success);
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateFromClass(controlClass, false), plat::S_OK);
    ASSERT_TRUE(item->IsControl());
    plat::ComPtr<plat::IStream> ole1 = test::StreamOf({});
    ASSERT_TRUE(item->SaveToOle1Stream(ole1.Get()));
    ASSERT_TRUE(plat::Succeeded(ole1->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    plat::GlobalBlock picture = ReadOle1MetafileRecord(ole1.Get());
    ASSERT_TRUE(picture);
    const std::optional<plat::gfx::MetafilePict> pict = plat::gfx::ReadMetafilePictBlock(picture.Get());
    ASSERT_TRUE(pict.has_value());
    // The record's extents are compared with the item's as they are, both being in the same unit,
    // so the picture keeps its size without conversion.
    EXPECT_EQ((plat::gfx::Size{pict->xExt, pict->yExt}), item->GetItemExtent());
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(controlClass));
}

// Two ways lead to a static object in the flat layout: SaveStaticToFlatStream for static items and
// the ordinary SaveToFlatStream for a control. Each result is checked twice, first taken apart
// with ReadFlatStream and then loaded as a new item.
TEST_F(ItemStreamsTest, StaticPicturesAndControlsAreWrittenFlatAsStaticObjectsOfTheirPicture) {
    const plat::CLSID controlClass{0x4B454C54, 0x0002, 0x4F42, {0x8A, 0, 0, 0, 0, 0, 0, 0x32}};
    ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(),
                                                  {controlClass, u"Kelto.FlatControl.1", u"Flat Control",
                                                   plat::objects::PictureKind::kControl, 0, {3000, 1500}}),
              plat::S_OK);
    plat::Registry registry;
    const test_support::ScopedRegistry scoped(registry);
    const std::string braced = controlClass.ToString();
    ASSERT_EQ(registry.CreateKey(plat::RegistryRoot::ClassesRoot,
                                 u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control"),
              plat::RegStatus::Success);
    CVlClientItem* control = NewItem();
    ASSERT_EQ(control->CreateFromClass(controlClass, false), plat::S_OK);
    ASSERT_TRUE(control->IsControl());
    // The data source is made directly, without an item or a storage, and serves both static
    // items. They differ only in the format they ask it for.
    const plat::ComPtr<plat::objects::CTestPicture> source = plat::objects::CTestPicture::Create(
        plat::objects::kTestPictureClsid, plat::objects::PictureKind::kEmbedded, {2540, 1270});
    const plat::FormatEtc dib{plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL};
    const plat::FormatEtc metafile{plat::CF_METAFILEPICT, plat::DVASPECT_CONTENT, -1, plat::TYMED_MFPICT};
    struct Case {
        const char* what;
        CVlClientItem* item;
        bool asStatic;  // SaveStaticToFlatStream, else SaveToFlatStream
        // The clipboard format expected in the first format record of the stream, and again as the
        // presentation format after loading.
        uint16_t headed;
    };
    CVlClientItem* staticMetafile = NewItem();
    ASSERT_EQ(staticMetafile->CreateStaticFromData(source.Get(), &metafile), plat::S_OK);
    CVlClientItem* staticDib = NewItem();
    ASSERT_EQ(staticDib->CreateStaticFromData(source.Get(), &dib), plat::S_OK);
    const Case cases[] = {
        {"a static metafile picture", staticMetafile, true, plat::CF_METAFILEPICT},
        {"a static DIB", staticDib, true, plat::CF_DIB},
        {"a control", control, false, plat::CF_METAFILEPICT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ComPtr<plat::IStream> flat = test::StreamOf({});
        // Only the chosen writer is called. The stream is made anew for each case, so nothing of
        // the case before can be read back.
        ASSERT_TRUE(c.asStatic ? c.item->SaveStaticToFlatStream(flat.Get()) : c.item->SaveToFlatStream(flat.Get()));
        ASSERT_TRUE(plat::Succeeded(flat->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        plat::ComPtr<plat::IStorage> storage;
        ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
        FlatFormatRecord formats[2];
        ASSERT_TRUE(ReadFlatStream(flat.Get(), storage.Get(), &formats));
        EXPECT_EQ(formats[0].format, c.headed);
        plat::CLSID recorded{};
        ASSERT_EQ(plat::ReadClassStg(storage.Get(), &recorded), plat::S_OK);
        // The recorded class is that of the static picture even for the control, whose own class
        // must not appear in the stored object.
        EXPECT_EQ(recorded, plat::objects::kStaticPictureClsid);
        plat::objects::StaticPicture picture;
        ASSERT_EQ(plat::objects::ReadStaticPicture(storage.Get(), &picture), plat::S_OK);
        EXPECT_EQ(picture.extent, c.item->GetItemExtent());
        EXPECT_EQ(FixContentsStream(storage.Get()), plat::S_OK) << "already of the size its header gives";

        // The static object loads again and shows the picture.
        ASSERT_TRUE(plat::Succeeded(flat->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
        // The stream was rewound a second time, because ReadFlatStream had moved its position.
        // This pass goes through the item, so the static object must also be created and give its
        // picture.
        CVlClientItem* loaded = NewItem();
        ASSERT_TRUE(loaded->LoadFromFlatStream(flat.Get()));
        ASSERT_TRUE(loaded->HasObject());
        EXPECT_EQ(loaded->GetPresentationFormat().format, c.headed);
        EXPECT_NE(loaded->GetPresentation().tymed, plat::TYMED_NULL);
        EXPECT_EQ(loaded->GetItemExtent(), c.item->GetItemExtent());
    }
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(controlClass));
}

TEST_F(ItemStreamsTest, AStaticPictureReadsTheFirstOlesMetafileRecord) {
    // Two PNG pixels are wrapped in a picture block, turned into a metafile and placed in a
    // METAFILEPICT. The size 800 by 400 is given to both layers, and it is the extent the item
    // must report after reading the record.
    plat::GlobalHandle pict = MakeMetafilePictOf(
        SetMetafileBits(plat::gfx::MakePictureBlock({800, 400}, plat::gfx::EncodePng({2, 1, {0xFF0000, 0x0000FF}}))), {800, 400});
    plat::ComPtr<plat::IStream> record = test::StreamOf({});
    ASSERT_TRUE(WriteOle1MetafileRecord(record.Get(), pict));
    // The record has been written to the stream by now, so the test can free the handle it made.
    // What is loaded below comes from the stream alone.
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(pict));
    ASSERT_TRUE(plat::Succeeded(record->Seek(0, plat::STREAM_SEEK_SET, nullptr)));

    CVlClientItem* item = NewItem();
    // The type is set before the load because it decides how the stream is read: a new item
    // without it reads an object, as in the test of the first OLE's stream, while a static one
    // takes the metafile record as its picture.
    item->SetItemType(CVlClientItem::kStaticType);
    ASSERT_TRUE(item->LoadFromOle1Stream(record.Get()));
    EXPECT_EQ(item->GetPresentation().tymed, plat::TYMED_MFPICT);
    EXPECT_EQ(item->GetItemExtent(), (plat::gfx::Size{800, 400}));

    // Neither a static item of another picture nor an item that holds its object reads a
    // record; a static item is written in neither of the object layouts, an embedded one not as
    // a static object.
    CVlClientItem* dib = NewItem();
    dib->SetItemType(CVlClientItem::kStaticType);
    dib->SetPresentationFormat({plat::CF_DIB, plat::DVASPECT_CONTENT, -1, plat::TYMED_HGLOBAL});
    // The same good record is rewound before each refusal, so the load fails because of the item
    // and not because the stream is at its end.
    ASSERT_TRUE(plat::Succeeded(record->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    EXPECT_FALSE(dib->LoadFromOle1Stream(record.Get()));
    CVlClientItem* embedded = NewItem();
    ASSERT_EQ(embedded->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
    ASSERT_TRUE(plat::Succeeded(record->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    EXPECT_FALSE(embedded->LoadFromOle1Stream(record.Get()));
    // One stream takes all three refused writes. Its size is checked once at the end, so a writer
    // that put out a header before refusing would be noticed.
    plat::ComPtr<plat::IStream> out = test::StreamOf({});
    EXPECT_FALSE(item->SaveToOle1Stream(out.Get())) << "a static item";
    EXPECT_FALSE(embedded->SaveStaticToFlatStream(out.Get()));
    EXPECT_FALSE(item->SaveToFlatStream(out.Get())) << "a static item";
    EXPECT_EQ(GetStreamSize(out.Get()), 0u);
}

// The size of "CONTENTS" after the trim, for a stream of `size` bytes whose word at 28 is
// `words`; nullopt when the trim failed.
std::optional<uint64_t> Trimmed(size_t size, uint32_t words, plat::HRESULT* result) {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> contents;
    EXPECT_EQ(storage->CreateStream(u"CONTENTS", kCreate, contents.Out()), plat::S_OK);
    std::vector<uint8_t> bytes(size, 0x11);
    // The word takes bytes 28 to 31, so it is written only if the stream has at least 32. A
    // shorter stream keeps its filler.
    if (size >= 32) plat::StoreLittle<uint32_t>(bytes.data() + 28, words);
    uint32_t written = 0;
    EXPECT_EQ(contents->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), plat::S_OK);
    // The stream is open exclusively, so it must be let go before FixContentsStream can open it by
    // name.
    contents.Reset();
    *result = FixContentsStream(storage.Get());
    if (plat::Failed(*result)) return std::nullopt;
    EXPECT_EQ(storage->OpenStream(u"CONTENTS", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out()), plat::S_OK);
    return GetStreamSize(contents.Get());
}

TEST(ContentsFixTest, TheStreamIsTrimmedToWhatItsHeaderSaysAndNeverGrown) {
    struct Case {
        const char* what;
        size_t size;
        uint32_t words;
        plat::HRESULT result;
        uint64_t after;
    };
    // The expected size is a header of 40 bytes plus two bytes for each counted word: 40 + 2 * 50
    // = 140. So 200 bytes are cut to 140, and 100 bytes are too few. The count 0xFFFFFFF0 needs
    // arithmetic wider than 32 bits: wrapped, it would come to 8, which looks like a valid trim.
    // With 39 bytes the header itself cannot be read in full.
    const Case cases[] = {
        {"trimmed", 200, 50, plat::S_OK, 140},
        {"already of its size", 140, 50, plat::S_OK, 140},
        {"a header asking for more", 100, 50, plat::STG_E_DOCFILECORRUPT, 0},
        {"a forged count", 100, 0xFFFFFFF0, plat::STG_E_DOCFILECORRUPT, 0},
        {"shorter than its header", 39, 0, plat::STG_E_READFAULT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::HRESULT result = plat::S_OK;
        const std::optional<uint64_t> size = Trimmed(c.size, c.words, &result);
        EXPECT_EQ(result, c.result);
        // The size is compared only on success. After a failure Trimmed returns nullopt, and the 0
        // in the table is just a filler.
        if (c.result == plat::S_OK) EXPECT_EQ(size, c.after);
    }
    // A storage without the stream has nothing to trim.
    plat::ComPtr<plat::IStorage> empty;
    ASSERT_EQ(plat::CreateMemoryStorage(empty.Out()), plat::S_OK);
    EXPECT_EQ(FixContentsStream(empty.Get()), plat::S_OK);
}

}  // namespace
}  // namespace vlk
