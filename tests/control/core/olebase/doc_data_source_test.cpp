// The OLE transfer formats: what offered data can become, and a data source's embedding offer
// with its object descriptor and "Embed Source" renderings.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/doc_data_source.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/gdi_picture_conversions.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/picture_conversions.h"
#include "control/core/olebase/snapshot_store.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/com/clipboard_formats.h"
#include "platform/gfx/picture_block.h"
#include "platform/com/class_registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"
#include "tests/support/null_class_factory.h"

namespace vlk {
namespace {

// Two groups of tests share one pattern: a source derived from CDocDataSource is given something
// to offer, formats are then requested from it, and the filled medium is taken apart. The fixture
// tests need kDocClass in the class registry, because the user type and status they expect come
// from that registration. The picture tests need no registration: PicturedItem builds an item
// holding its picture in one chosen format, SetItem hands that item to a source, and the rendered
// or offered formats are compared with tables. Media and handles are owned by whoever holds them
// last, so the order of release calls matters throughout.
constexpr plat::CLSID kDocClass{0x78597001, 0x1D84, 0x11CF, {0x97, 0x13, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

// A source of the registered document class whose native format is 0xC0DE.
class ClassSource final : public CDocDataSource {
public:
    bool GetClassId(plat::CLSID* classId) override {
        *classId = kDocClass;
        return true;
    }
    // An arbitrary value that nothing else here uses, so finding 0xC0DE in the copied storage
    // shows that it came through this override.
    bool GetNativeFormat(uint32_t* format) override {
        *format = 0xC0DE;
        return true;
    }
    // Succeeds with an empty name, which is not the same as failing: the descriptor is still made,
    // and its source of copy is then expected to be the user type.
    bool GetSourceOfCopy(std::u16string* name) override {
        name->clear();
        return true;
    }
};

// The registry is shared by the whole process, so each test registers the class in SetUp and takes
// it out again in TearDown. The factory is registered by address and is a member for that reason:
// TearDown runs before the fixture's members are destroyed, so the registry does not keep a
// dangling pointer.
class DocDataSourceTest : public testing::Test {
protected:
    void SetUp() override {
        plat::ClassDescription description;
        description.userType = u"Kelto Document";
        // Comes back unchanged as the descriptor's miscStatus; the two numbers have to be edited
        // together.
        description.miscStatus = 0x211;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a class
        // that was not registered.
        ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kDocClass, u"", &factory_, description), plat::S_OK);
    }
    void TearDown() override { static_cast<void>(plat::TheClassRegistry().UnregisterClass(kDocClass)); }

    // Uses EXPECT and not ASSERT because a gtest ASSERT can only stand in a function returning
    // void. The stream "Contents" is created but left empty; the tests look for its presence, not
    // for its bytes.
    static plat::ComPtr<plat::IStorage> ItemStorage() {
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->CreateStream(u"Contents", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                        stream.Out()),
                  plat::S_OK);
        return storage;
    }

private:
    test_support::NullClassFactory factory_;
};

TEST_F(DocDataSourceTest, EmbeddingOfferGivesTheStorageAndADescriptorOnRequest) {
    // Attach takes over the reference the new object starts with and adds none, so the ComPtr's
    // release destroys the source once nobody else holds it.
    plat::ComPtr<ClassSource> source = plat::ComPtr<ClassSource>::Attach(new ClassSource());
    plat::ComPtr<plat::IStorage> item = ItemStorage();
    const plat::gfx::Point position{5, 6};
    // The position returns in the descriptor, where x is 5. Nothing is passed as the last
    // argument, and the descriptor's width is expected to be 0.
    ASSERT_TRUE(source->OfferEmbedding(item.Get(), false, true, &position, nullptr));

    CClipDataObject data;
    data.Attach(source.Get());
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kEmbedding), 1);
    // The answer rests on which formats are offered and not on whether they can be rendered: a
    // link counts as possible here, although fetching "Link Source" fails at the end of this test.
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kLink), 1);
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kStaticPicture), 0);
    // A number used for none of the three kinds above is answered with 0, like a kind that is not
    // available.
    EXPECT_EQ(data.CanCreateFrom(7), 0);

    // The copy carries the class, the native format and the user type.
    plat::StgMedium medium;
    ASSERT_TRUE(data.GetData(data.EmbedSourceFormat(), &medium));
    // The kind is asserted first because the storage field is only meaningful for a medium of this
    // kind.
    ASSERT_EQ(medium.tymed, plat::TYMED_ISTORAGE);
    plat::CLSID classId;
    ASSERT_EQ(plat::ReadClassStg(medium.storage, &classId), plat::S_OK);
    EXPECT_EQ(classId, kDocClass);
    uint32_t format = 0;
    std::u16string userType;
    ASSERT_EQ(plat::ReadFmtUserTypeStg(medium.storage, &format, &userType), plat::S_OK);
    EXPECT_EQ(format, 0xC0DEu);
    EXPECT_EQ(userType, u"Kelto Document");
    // Released here because the same variable is passed to GetData again at the end; without this
    // the reference to the storage would be lost.
    plat::ReleaseStgMedium(&medium);

    // An empty source of copy: the user type name stands twice.
    const plat::GlobalHandle block = data.GetGlobalData(data.ObjectDescriptorFormat());
    ASSERT_NE(block, 0u);
    // The block is the caller's to free. It is parsed first and freed straight after, so the
    // descriptor has to hold its own copies of the values compared below.
    const std::optional<ObjectDescriptor> descriptor = ReadObjectDescriptor(plat::GlobalBytes(block));
    EXPECT_TRUE(plat::GlobalFree(block));
    ASSERT_TRUE(descriptor.has_value());
    EXPECT_EQ(descriptor->classId, kDocClass);
    EXPECT_EQ(descriptor->miscStatus, 0x211u);
    EXPECT_EQ(descriptor->x, 5);
    EXPECT_EQ(descriptor->width, 0);
    EXPECT_EQ(descriptor->userType, u"Kelto Document");
    EXPECT_EQ(descriptor->sourceOfCopy, u"Kelto Document");

    // The moniker of a link is not saved here: "Link Source" is not available.
    EXPECT_FALSE(data.GetData(data.LinkSourceFormat(), &medium));
}

// A source whose object is a file moniker: "Link Source" is the moniker saved into a stream,
// followed by the source's class.
class LinkedSource final : public CDocDataSource {
public:
    bool GetClassId(plat::CLSID* classId) override {
        *classId = kDocClass;
        return true;
    }
    // Supplies the object whose moniker gets saved. ClassSource has no such override, which is why
    // its "Link Source" request fails while this source can serve one.
    bool GetSaveObject(plat::ComPtr<plat::IMoniker>* object) override {
        return plat::Succeeded(plat::CreateFileMoniker(u"C:\\docs\\linked.qkd", object->Out()));
    }
};

TEST_F(DocDataSourceTest, LinkSourceIsTheObjectsMonikerFollowedByTheClass) {
    plat::ComPtr<LinkedSource> source = plat::ComPtr<LinkedSource>::Attach(new LinkedSource());
    // Attached to no source; it is only asked for the number of the "Link Source" format.
    const CClipDataObject formats;
    plat::StgMedium medium;
    // An index of -1 asks for the whole content, as is usual in OLE, and the medium kind asks for
    // a stream, the form in which a moniker saves itself.
    const plat::FormatEtc linkSource{formats.LinkSourceFormat(), plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTREAM};
    // Calls the renderer directly with no offer made beforehand, so the test covers the rendering
    // and not the list of formats.
    ASSERT_TRUE(source->RenderOleData(&linkSource, &medium));
    ASSERT_EQ(medium.tymed, plat::TYMED_ISTREAM);
    // With no release object, the receiver itself owns the stream, and the ReleaseStgMedium at the
    // end is what frees it.
    EXPECT_EQ(medium.releaseObject, nullptr);
    plat::StatStg stat;
    ASSERT_EQ(medium.stream->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
    // A class identifier takes 16 bytes. Two of them make 32, so a size above that proves the
    // moniker also wrote data of its own between them.
    ASSERT_GT(stat.size, 32u) << "the moniker's class and data, then the source's class";
    // Goes to the last 16 bytes by absolute position, since rendering may leave the stream
    // anywhere. A stream of 100 bytes would be read from 84.
    ASSERT_EQ(medium.stream->Seek(static_cast<int64_t>(stat.size) - 16, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    plat::CLSID written{};
    ASSERT_EQ(plat::ReadClassStm(medium.stream, &written), plat::S_OK);
    EXPECT_EQ(written, kDocClass);
    plat::ReleaseStgMedium(&medium);
}

// Covers the case where the caller brings the storage to be filled, in contrast to GetData above,
// which hands out a storage of its own.
TEST_F(DocDataSourceTest, EmbedSourceFillsAGivenStorageAndLeavesTheMediumAsItWas) {
    plat::ComPtr<ClassSource> source = plat::ComPtr<ClassSource>::Attach(new ClassSource());
    plat::ComPtr<plat::IStorage> item = ItemStorage();
    plat::ComPtr<plat::IStorage> given = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    // The medium only borrows the pointer that `given` owns. It is therefore not passed to
    // ReleaseStgMedium, which would drop a reference that `given` drops again.
    plat::StgMedium medium{plat::TYMED_ISTORAGE, 0, 0, nullptr, given.Get(), nullptr};
    ASSERT_TRUE(source->RenderEmbedSource(item.Get(), &medium));
    // The same pointer must still be there: the renderer writes into the storage it was given and
    // does not replace it.
    EXPECT_EQ(medium.storage, given.Get());
    plat::ComPtr<plat::IStream> contents;
    EXPECT_EQ(given->OpenStream(u"Contents", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out()), plat::S_OK);
    plat::StgMedium global{plat::TYMED_HGLOBAL, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_FALSE(source->RenderEmbedSource(item.Get(), &global)) << "a medium of another kind is not written";
    // Without an item storage there is nothing to copy, and the call reports failure even though
    // the medium is of the right kind.
    EXPECT_FALSE(source->RenderEmbedSource(nullptr, &medium));
}

// Each row offers a set of format names and asks for one kind. Links and embeddings need their
// descriptor next to the data, so one name gives 0 and the pair gives 1, while a static picture is
// satisfied by the snapshot format alone.
TEST(ClipDataObjectTest, HalfAnOfferBecomesNothing) {
    struct Case {
        std::vector<const char16_t*> names;
        int32_t kind;
        int32_t expected;
    };
    const Case cases[] = {
        {{kLinkSourceFormatName}, CClipDataObject::kLink, 0},
        {{kLinkSourceFormatName, kLinkSourceDescriptorFormatName}, CClipDataObject::kLink, 1},
        {{kEmbeddedObjectFormatName}, CClipDataObject::kEmbedding, 0},
        {{kEmbeddedObjectFormatName, kObjectDescriptorFormatName}, CClipDataObject::kEmbedding, 1},
        {{kSnapShot32FormatName}, CClipDataObject::kStaticPicture, 1},
    };
    for (const Case& c : cases) {
        // A plain COleDataSource is enough, because CanCreateFrom only has to find the offered
        // formats.
        plat::ComPtr<plat::COleDataSource> source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
        for (const char16_t* name : c.names) {
            plat::FormatEtc description;
            MakeFormatEtc(&description, RegisteredFormat(name), plat::DVASPECT_CONTENT);
            // Promises the format without supplying data, which keeps the rows independent of any
            // renderer.
            source->DelayRenderData(description.format, &description);
        }
        CClipDataObject data;
        data.Attach(source.Get());
        // The message prints the kind and the number of names offered, which together tell the
        // rows apart.
        EXPECT_EQ(data.CanCreateFrom(c.kind), c.expected) << c.kind << " " << c.names.size();
    }
    // A plain bitmap offered as a GDI object is a static picture.
    plat::ComPtr<plat::COleDataSource> bitmap = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    plat::FormatEtc description;
    MakeFormatEtc(&description, plat::CF_BITMAP, plat::DVASPECT_CONTENT);
    // MakeFormatEtc picks the medium kind from the format: a bitmap travels as a GDI handle. The
    // static picture answer below relies on this description.
    EXPECT_EQ(description.tymed, plat::TYMED_GDI);
    bitmap->DelayRenderData(plat::CF_BITMAP, &description);
    CClipDataObject data;
    data.Attach(bitmap.Get());
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kStaticPicture), 1);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// A picture of 2 x 1 pixels, red then blue, at 2000 x 1000 hundredths of a millimetre.
std::vector<uint8_t> ItemPicture() {
    // Two different colours side by side make a swap of colour channels or of pixel order visible
    // in the comparisons below.
    const plat::gfx::ImagePixels pixels{2, 1, {0xFF0000, 0x0000FF}};
    return plat::gfx::MakePictureBlock({2000, 1000}, plat::gfx::EncodePng(pixels));
}

// An item whose storage holds "Contents" and the picture stream, shown by a picture of `format`.
std::unique_ptr<CVlClientItem> PicturedItem(uint32_t format) {
    // Starts from a snapshot of ItemPicture and converts it to the wanted format by one of three
    // routes: bitmaps and enhanced metafiles by way of a DIB, the 32-bit snapshot as it is, the
    // others through the store. Whichever medium ends up as the presentation belongs to the item;
    // any other has to be released here.
    const CSnapShotStore store;
    auto item = std::make_unique<CVlClientItem>();
    item->SetItemType(CVlClientItem::kEmbeddedType);
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    // The second name is written as two literals because a hexadecimal escape takes in as many
    // digits as follow: without the break, the E of "EmbeddedPress" would be read as part of the
    // character number.
    for (const char16_t* name : {u"Contents", u"\x0003" u"EmbeddedPress"}) {
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out()),
                  plat::S_OK);
    }
    // The local pointer lets go of the storage on return, so the item needs a reference of its own
    // for the later tests that copy from it.
    item->SetItemStorage(storage.Get());
    const plat::FormatEtc recordedFormat = store.DescriptionOf(store.SnapShot32Format());
    plat::StgMedium recorded{plat::TYMED_HGLOBAL};
    // Release passes the handle from the GlobalBlock to the medium, which from then on has to be
    // released or handed over.
    recorded.hGlobal = plat::GlobalBlock::CopyOf(ItemPicture()).Release();
    plat::FormatEtc description;
    plat::StgMedium medium;
    if (format == plat::CF_BITMAP || format == plat::CF_ENHMETAFILE) {
        const plat::GlobalBlock dib = SnapShot32ToDib(ItemPicture());
        // Assigning just the kind resets the other fields, so only the handle set on the next line
        // is valid.
        medium = {format == plat::CF_BITMAP ? plat::TYMED_GDI : plat::TYMED_ENHMF};
        // The metafile is made with no palette handle; the palette test depends on the same call
        // giving a metafile without entries.
        medium.gdiObject = format == plat::CF_BITMAP ? DibToBitmap(dib.Bytes()) : DibToEnhMetafile(dib.Bytes(), 0);
        EXPECT_NE(medium.gdiObject, 0u);
        // This route does not use the snapshot medium, so it is freed before the early return.
        plat::ReleaseStgMedium(&recorded);
        item->SetPresentationFormat(store.DescriptionOf(format));
        // Not released afterwards: the item now holds the handle.
        item->SetPresentation(medium);
        return item;
    }
    // The snapshot medium itself becomes the presentation here and must not be released.
    if (format == store.SnapShot32Format()) {
        item->SetPresentationFormat(recordedFormat);
        item->SetPresentation(recorded);
        return item;
    }
    // The DIB case is a lambda called on the spot, so that its several statements yield a bool
    // like the two store calls. The older snapshot format takes the last branch.
    const bool made = format == plat::CF_METAFILEPICT ? store.RenderAsMetafilePict(recordedFormat, recorded, &description, &medium)
                      : format == plat::CF_DIB        ? [&] {
                            description = store.DescriptionOf(plat::CF_DIB);
                            medium = {plat::TYMED_HGLOBAL};
                            medium.hGlobal = SnapShot32ToDib(ItemPicture()).Release();
                            return medium.hGlobal != 0;
                        }()
                                                      : store.ToOle1Presentation(recordedFormat, recorded, &description, &medium);
    EXPECT_TRUE(made);
    // The conversions made a medium of their own and only read the snapshot, so it is freed
    // whether or not they succeeded.
    plat::ReleaseStgMedium(&recorded);
    item->SetPresentationFormat(description);
    item->SetPresentation(medium);
    return item;
}

// The using declaration makes the base class's renderer callable from the tests, which can then
// ask for formats that the source does not offer.
class PictureSource final : public CDocDataSource {
public:
    using CDocDataSource::RenderPresentation;
};

// Each kept picture renders in the formats it can become: the snapshot forms only from a
// snapshot, metafile pictures, DIBs and device bitmaps from any.
TEST(DocDataSourcePictureTest, TheKeptPictureRendersByTheTableOfFormats) {
    const CSnapShotStore store;
    const uint32_t s32 = store.SnapShot32Format();
    const uint32_t s = store.SnapShotFormat();
    const uint32_t requested[] = {s32, s, plat::CF_METAFILEPICT, plat::CF_DIB, plat::CF_BITMAP};
    struct Row {
        uint32_t held;
        std::vector<bool> renders;  // in the order of `requested`
    };
    // The two false columns are the point of the table: once a picture is held as a metafile, DIB
    // or bitmap, no snapshot is made from it again.
    const Row rows[] = {
        {s32, {true, true, true, true, true}},
        {s, {true, true, true, true, true}},
        {plat::CF_METAFILEPICT, {false, false, true, true, true}},
        {plat::CF_DIB, {false, false, true, true, true}},
        {plat::CF_BITMAP, {false, false, true, true, true}},
        {plat::CF_ENHMETAFILE, {false, false, true, true, true}},
    };
    for (const Row& row : rows) {
        // The source gets a raw pointer to the item. Declaring the item first means it is
        // destroyed last and outlives the source.
        std::unique_ptr<CVlClientItem> item = PicturedItem(row.held);
        plat::ComPtr<PictureSource> source = plat::ComPtr<PictureSource>::Attach(new PictureSource);
        ASSERT_TRUE(source->SetItem(item.get()));
        for (size_t i = 0; i < std::size(requested); ++i) {
            SCOPED_TRACE(std::to_string(row.held) + " as " + std::to_string(requested[i]));
            plat::StgMedium medium;
            // False is an expected result in six of the cells, so the value is compared with the
            // table and not merely asserted to be true.
            ASSERT_EQ(source->RenderPresentation(store.DescriptionOf(requested[i]), &medium), row.renders[i]);
            if (!row.renders[i]) continue;
            EXPECT_EQ(medium.releaseObject, nullptr);
            // A metafile is drawn again at its extent's pixels; the other forms keep the image's.
            const bool redrawn = row.held == plat::CF_METAFILEPICT || row.held == plat::CF_ENHMETAFILE;
            if (requested[i] == plat::CF_DIB) {
                const std::optional<plat::gfx::ImagePixels> pixels = ReadDib(plat::GlobalBytes(medium.hGlobal));
                ASSERT_TRUE(pixels.has_value());
                // The exact two pixels are only required where the image was carried over; a
                // metafile redrawn at its extent can have another pixel count.
                if (!redrawn) EXPECT_EQ(pixels->rgb, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
            } else if (requested[i] == plat::CF_BITMAP) {
                EXPECT_EQ(medium.tymed, plat::TYMED_GDI);
                ASSERT_NE(plat::gfx::GetBitmap(medium.gdiObject), nullptr);
                if (!redrawn) EXPECT_EQ(plat::gfx::GetBitmap(medium.gdiObject)->rgb, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
            }
            plat::ReleaseStgMedium(&medium);
        }
    }
}

// The palette of the kept picture: a DIB's colour table, an enhanced metafile's own entries; a
// picture without one falls back on the screen's default palette, which a screen of 24 bits
// does not have.
TEST(DocDataSourcePictureTest, ThePaletteComesFromThePictureOrTheScreen) {
    const CSnapShotStore store;
    // Builds the smallest useful DIB with a colour table by hand: a standard info header with
    // width 1, height 1, one plane and 8 bits per pixel. The fields left at zero include the
    // colour count, which by the DIB convention means the full 256 entries.
    std::vector<uint8_t> indexed(kDibInfoHeaderSize, 0);
    plat::StoreLittle<uint32_t>(indexed.data(), kDibInfoHeaderSize);
    plat::StoreLittle<int32_t>(indexed.data() + 4, 1);
    plat::StoreLittle<int32_t>(indexed.data() + 8, 1);
    plat::StoreLittle<uint16_t>(indexed.data() + 12, 1);
    plat::StoreLittle<uint16_t>(indexed.data() + 14, 8);
    // 256 entries of 4 bytes, then one row padded to 4 bytes, make 1028 bytes. The fill value 0x40
    // also gives the pixel index 64, which lies inside the table.
    indexed.resize(indexed.size() + 256 * 4 + 4, 0x40);
    // Has 20 entries where the DIB has 256, so the size alone tells which of the two palettes was
    // rendered.
    const plat::gfx::GdiPictureHandle given = CreateDefaultPalette(4);
    struct Case {
        const char* what;
        plat::FormatEtc format;
        plat::StgMedium medium;
        size_t entries;  // 0: no palette rendered
    };
    plat::StgMedium dib{plat::TYMED_HGLOBAL};
    dib.hGlobal = plat::GlobalBlock::CopyOf(indexed).Release();
    plat::StgMedium withPalette{plat::TYMED_ENHMF};
    // Made from the 256-colour DIB but with the 20-entry palette; the expected 20 shows that the
    // palette given to the metafile wins over the DIB's table.
    withPalette.gdiObject = DibToEnhMetafile(indexed, given);
    plat::StgMedium withoutPalette{plat::TYMED_ENHMF};
    withoutPalette.gdiObject = DibToEnhMetafile(SnapShot32ToDib(ItemPicture()).Bytes(), 0);
    plat::StgMedium selecting{plat::TYMED_MFPICT};
    selecting.hGlobal = DibToMetafilePict(indexed).Release();
    const Case cases[] = {
        {"DIB of 256 colours", store.DescriptionOf(plat::CF_DIB), dib, 256},
        {"metafile picture that selects the DIB's", store.DescriptionOf(plat::CF_METAFILEPICT), selecting, 256},
        {"enhanced metafile with a palette", store.DescriptionOf(plat::CF_ENHMETAFILE), withPalette, 20},
        {"enhanced metafile without", store.DescriptionOf(plat::CF_ENHMETAFILE), withoutPalette, 0},
    };
    // Deleted before anything is rendered, so the 20 entries expected below can only come from
    // what the metafile kept for itself.
    static_cast<void>(plat::gfx::DeleteGdiPicture(given));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = std::make_unique<CVlClientItem>();
        item->SetItemType(CVlClientItem::kStaticType);
        item->SetPresentationFormat(c.format);
        // The cases hold plain copies of the handles, and each handle passes to exactly one item
        // here; releasing it in this test too would free it twice.
        item->SetPresentation(c.medium);
        plat::ComPtr<PictureSource> source = plat::ComPtr<PictureSource>::Attach(new PictureSource);
        ASSERT_TRUE(source->SetItem(item.get()));
        plat::StgMedium medium;
        // The call has to fail in the row with 0 entries, not succeed with an empty palette.
        ASSERT_EQ(source->RenderPresentation({plat::CF_PALETTE, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}, &medium),
                  c.entries != 0);
        if (c.entries != 0) EXPECT_EQ(plat::gfx::GetPalette(medium.gdiObject)->size(), c.entries);
        plat::ReleaseStgMedium(&medium);
    }
}

// The formats offered, in order.
std::vector<uint32_t> OfferedFormats(CDocDataSource& source) {
    std::vector<uint32_t> offered;
    for (const plat::FormatEtc& format : source.OfferedFormats()) offered.push_back(format.format);
    return offered;
}

// The entries of the palette a source renders; empty when it renders none.
plat::gfx::PaletteEntries RenderedPalette(PictureSource& source) {
    plat::StgMedium medium;
    if (!source.RenderPresentation({plat::CF_PALETTE, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}, &medium)) return {};
    const auto entries = plat::gfx::GetPalette(medium.gdiObject);
    // Copied before the release, because the entries belong to the palette that the medium is
    // about to free.
    plat::gfx::PaletteEntries copy = entries ? *entries : plat::gfx::PaletteEntries{};
    plat::ReleaseStgMedium(&medium);
    return copy;
}

TEST(DocDataSourcePictureTest, AnItemsPaletteTravelsWithItsPictureFormats) {
    // Registering a name that is already known returns its existing number, so this equals the
    // number the source uses.
    const uint32_t embedded = plat::RegisterClipboardFormat(u"Embedded Object");
    const plat::gfx::GdiPictureHandle given = CreateDefaultPalette(4);
    const plat::gfx::PaletteEntries entries = *plat::gfx::GetPalette(given);

    // A device bitmap offers its palette at once.
    std::unique_ptr<CVlClientItem> bitmap = PicturedItem(plat::CF_BITMAP);
    // The item gets a copy, which leaves `given` to the test for further copies and for the
    // deletion at the end.
    bitmap->SetPalette(CopyPalette(given));
    plat::ComPtr<PictureSource> bitmapSource = plat::ComPtr<PictureSource>::Attach(new PictureSource);
    ASSERT_TRUE(bitmapSource->SetItem(bitmap.get()));
    EXPECT_EQ(OfferedFormats(*bitmapSource), (std::vector<uint32_t>{embedded, plat::CF_PALETTE, plat::CF_BITMAP}));
    plat::StgMedium medium;
    // Goes through GetData, the way a receiver would, so the palette has to be both offered and
    // renderable.
    ASSERT_EQ(bitmapSource->GetData({plat::CF_PALETTE, plat::DVASPECT_CONTENT, -1, plat::TYMED_GDI}, &medium), plat::S_OK);
    ASSERT_NE(plat::gfx::GetPalette(medium.gdiObject), nullptr);
    EXPECT_EQ(*plat::gfx::GetPalette(medium.gdiObject), entries);
    // The receiver deletes what it is given. Were this the item's own handle, the release below
    // would destroy the palette the item still uses.
    EXPECT_NE(medium.gdiObject, bitmap->GetPalette()) << "a copy of its own";
    plat::ReleaseStgMedium(&medium);

    // The other picture forms of a DIB, the bitmap and the item's palette among them; the kept
    // palette is rendered before the DIB's own.
    std::unique_ptr<CVlClientItem> dib = PicturedItem(plat::CF_DIB);
    dib->SetPalette(CopyPalette(given));
    plat::ComPtr<PictureSource> dibSource = plat::ComPtr<PictureSource>::Attach(new PictureSource);
    ASSERT_TRUE(dibSource->SetItem(dib.get()));
    // The format passed in is the one already held. It shows up once in the expected list, with
    // the forms it can be turned into after it.
    dibSource->OfferPictureFormats(plat::CF_DIB);
    EXPECT_EQ(OfferedFormats(*dibSource), (std::vector<uint32_t>{embedded, plat::CF_DIB, plat::CF_METAFILEPICT,
                                                                  plat::CF_BITMAP, plat::CF_PALETTE}));
    EXPECT_EQ(RenderedPalette(*dibSource), entries);

    // Without a palette kept and on a screen of 24 bits, no palette is offered; a bitmap held
    // offers only the metafile picture and the DIB.
    std::unique_ptr<CVlClientItem> plain = PicturedItem(plat::CF_METAFILEPICT);
    plat::ComPtr<PictureSource> plainSource = plat::ComPtr<PictureSource>::Attach(new PictureSource);
    ASSERT_TRUE(plainSource->SetItem(plain.get()));
    plainSource->OfferPictureFormats(plat::CF_METAFILEPICT);
    EXPECT_EQ(OfferedFormats(*plainSource),
              (std::vector<uint32_t>{embedded, plat::CF_METAFILEPICT, plat::CF_DIB, plat::CF_BITMAP}));
    plat::ComPtr<PictureSource> heldBitmap = plat::ComPtr<PictureSource>::Attach(new PictureSource);
    // The same bitmap item now serves a second source, still with its palette.
    ASSERT_TRUE(heldBitmap->SetItem(bitmap.get()));
    // SetItem alone gave the first three formats, as checked for bitmapSource above. This call
    // appends the metafile picture and the DIB and repeats neither the palette nor the bitmap.
    heldBitmap->OfferPictureFormats(plat::CF_BITMAP);
    EXPECT_EQ(OfferedFormats(*heldBitmap), (std::vector<uint32_t>{embedded, plat::CF_PALETTE, plat::CF_BITMAP,
                                                                   plat::CF_METAFILEPICT, plat::CF_DIB}));
    static_cast<void>(plat::gfx::DeleteGdiPicture(given));
}

TEST(DocDataSourcePictureTest, AnOfferedItemBringsItsStorageWithoutItsPictureStream) {
    const CSnapShotStore store;
    std::unique_ptr<CVlClientItem> item = PicturedItem(store.SnapShot32Format());
    plat::ComPtr<PictureSource> source = plat::ComPtr<PictureSource>::Attach(new PictureSource);
    ASSERT_TRUE(source->SetItem(item.get()));
    std::vector<uint32_t> offered;
    for (const plat::FormatEtc& format : source->OfferedFormats()) offered.push_back(format.format);
    const uint32_t embedded = plat::RegisterClipboardFormat(u"Embedded Object");
    // SetItem makes this whole list for a snapshot without a call to OfferPictureFormats.
    // CF_BITMAP is missing from it although the table test shows that it can be rendered: offering
    // and rendering are decided separately.
    EXPECT_EQ(offered, (std::vector<uint32_t>{embedded, store.SnapShot32Format(), store.SnapShotFormat(),
                                              plat::CF_METAFILEPICT, plat::CF_DIB}));
    plat::StgMedium medium;
    const plat::FormatEtc asked{embedded, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTORAGE};
    ASSERT_EQ(source->GetData(asked, &medium), plat::S_OK);
    ASSERT_NE(medium.storage, nullptr);
    std::vector<plat::StatStg> elements;
    ASSERT_EQ(medium.storage->EnumElements(&elements), plat::S_OK);
    // PicturedItem put two streams into the storage. Exactly one may arrive, since the picture
    // already travels in formats of its own.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].name, u"Contents");
    plat::ReleaseStgMedium(&medium);
}

}  // namespace
}  // namespace vlk
