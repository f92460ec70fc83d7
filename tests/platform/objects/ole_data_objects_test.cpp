// Objects from data objects and the first OLE's object streams: a static picture made from a
// data object's metafile picture and loaded again, its native data refused when damaged, and an
// object stream converted both ways with every damaged field refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/ole1_conversion.h"
#include "platform/objects/ole_data_objects.h"
#include "platform/objects/ole_persistence.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/static_picture.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/storage/storage_result.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace plat::objects {
namespace {

class OleDataObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RegisterStandInServers(TheClassRegistry()), S_OK); }
    void TearDown() override { UnregisterStandInServers(TheClassRegistry()); }
    static ComPtr<IStorage> NewStorage() {
        ComPtr<IStorage> storage;
        EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
        return storage;
    }
};

TEST_F(OleDataObjectsTest, AStaticPictureKeepsTheMetafilePictureOfTheData) {
    const ComPtr<CTestPicture> source = CTestPicture::Create(kTestPictureClsid, PictureKind::kEmbedded, {2540, 1270});
    const FormatEtc metafile{CF_METAFILEPICT, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    // A format the static picture does not keep, so creating from it must be refused.
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const ComPtr<IStorage> storage = NewStorage();
    // A plain pointer used for three calls. The two refused ones leave nothing to release;
    // ownership is taken by Attach after the one that succeeds.
    IOleObject* made = nullptr;
    EXPECT_EQ(OleCreateStaticFromData(source.Get(), IID_IOleObject, OLERENDER_FORMAT, &dib, nullptr, storage.Get(),
                                      reinterpret_cast<void**>(&made)),
              DV_E_FORMATETC)
        << "static pictures here keep metafile pictures";
    EXPECT_EQ(OleCreateFromData(source.Get(), IID_IOleObject, OLERENDER_NONE, nullptr, nullptr, storage.Get(),
                                reinterpret_cast<void**>(&made)),
              DV_E_FORMATETC)
        << "the picture offers no embedding";
    ASSERT_EQ(OleCreateStaticFromData(source.Get(), IID_IOleObject, OLERENDER_FORMAT, &metafile, nullptr, storage.Get(),
                                      reinterpret_cast<void**>(&made)),
              S_OK);
    const ComPtr<IOleObject> object = ComPtr<IOleObject>::Attach(made);
    // A static picture has no server to start, so even the show verb is refused.
    EXPECT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, -1, 0, nullptr), OLEOBJ_E_NOVERBS);
    gfx::Size extent;
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent, (gfx::Size{2540, 1270}));

    // Saved and loaded again, it is the same picture; a picture's "CONTENTS" is no static one.
    StaticPicture held;
    // Read straight from the storage with no save in between: creating the object has already
    // written the picture there.
    ASSERT_EQ(ReadStaticPicture(storage.Get(), &held), S_OK);
    const ComPtr<IStorage> copy = NewStorage();
    // Loading from a copy shows that the stored data is enough, with nothing borrowed from the
    // object still alive.
    ASSERT_EQ(storage->CopyTo({}, copy.Get()), S_OK);
    ComPtr<IDataObject> reloaded;
    ASSERT_EQ(OleLoad(copy.Get(), IID_IDataObject, nullptr, reinterpret_cast<void**>(reloaded.Out())), S_OK);
    StgMedium medium;
    ASSERT_EQ(reloaded->GetData(metafile, &medium), S_OK);
    const std::optional<gfx::MetafilePict> pict = gfx::ReadMetafilePictBlock(medium.hGlobal);
    ASSERT_TRUE(pict.has_value());
    EXPECT_EQ((gfx::Size{pict->xExt, pict->yExt}), held.extent);
    // The medium is released once the picture read from its block has been compared.
    ReleaseStgMedium(&medium);
    const ComPtr<IStorage> picture = NewStorage();
    ASSERT_EQ(WritePictureContents(picture.Get(), PictureContents{}), S_OK);
    EXPECT_EQ(ReadStaticPicture(picture.Get(), &held), S_FALSE);
}

// "CONTENTS" of a static picture with a field changed.
std::vector<uint8_t> DamagedStaticPicture(const std::vector<uint8_t>& good, size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    StoreLittle<uint32_t>(bytes.data() + at, value);
    return bytes;
}

TEST_F(OleDataObjectsTest, DamagedStaticPicturesAreRefused) {
    const ComPtr<IStorage> storage = NewStorage();
    const StaticPicture picture{8, {1000, 500}, gfx::MakePictureBlock({1000, 500}, gfx::EncodePng({1, 1, {0x00FF00}}))};
    ASSERT_EQ(WriteStaticPicture(storage.Get(), picture), S_OK);
    StaticPicture read;
    ASSERT_EQ(ReadStaticPicture(storage.Get(), &read), S_OK);
    EXPECT_EQ(read, picture);
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(kContentsStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
    StatStg stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    std::vector<uint8_t> good(static_cast<size_t>(stat.size));
    uint32_t got = 0;
    ASSERT_EQ(stream->Read(good.data(), static_cast<uint32_t>(good.size()), &got), S_OK);
    // The stream was opened for exclusive use, so it has to be closed before the loop below
    // creates it anew.
    stream.Reset();
    // The count at 28 is in 16-bit words, hence the factor 2 between it and the bytes after the
    // head.
    EXPECT_EQ(good.size(), kStaticPictureHeadSize + 2 * LoadLittle<uint32_t>(good.data() + 28));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HRESULT result;
    };
    // A wrong mark at 0 means the stream is something else, so the result is S_FALSE; once the
    // mark fits, any other fault is corruption. 0x7FFFFFFF words would be 4294967294 bytes, far
    // beyond the stream.
    const Case cases[] = {
        {"another version", DamagedStaticPicture(good, 4, 2), STG_E_DOCFILECORRUPT},
        {"no width", DamagedStaticPicture(good, 8, 0), STG_E_DOCFILECORRUPT},
        {"words beyond the stream", DamagedStaticPicture(good, 28, 0x7FFFFFFF), STG_E_DOCFILECORRUPT},
        {"no words", DamagedStaticPicture(good, 28, 0), STG_E_DOCFILECORRUPT},
        {"bits that are no picture", DamagedStaticPicture(good, 40, 0), STG_E_DOCFILECORRUPT},
        {"a head cut short", {good.begin(), good.begin() + 20}, STG_E_DOCFILECORRUPT},
        {"another mark", DamagedStaticPicture(good, 0, 0x4350544B), S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // STGM_CREATE replaces the stream of the row before, so a shorter one leaves no old bytes
        // behind.
        ASSERT_EQ(storage->CreateStream(kContentsStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()),
                  S_OK);
        ASSERT_EQ(stream->Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &got), S_OK);
        stream.Reset();
        EXPECT_EQ(ReadStaticPicture(storage.Get(), &read), c.result);
        // `read` still holds the good picture from before the loop, which shows that a refused
        // read does not touch the output.
        EXPECT_EQ(read, picture) << "nothing read";
    }
    // Writing refuses what reading would reject: a width of 0 and a picture without bits.
    EXPECT_EQ(WriteStaticPicture(storage.Get(), {8, {0, 500}, picture.bits}), E_INVALIDARG);
    EXPECT_EQ(WriteStaticPicture(storage.Get(), {8, {1000, 500}, {}}), E_INVALIDARG);
}

// A stream of the first OLE over a byte vector: read from `in`, written to `out`, at most
// `room` bytes written.
struct Bytes : OleStream {
    std::vector<uint8_t> in;
    // The next byte to read. GetBytes moves it by what it gave, so it does not pass the end of
    // `in`.
    size_t at = 0;
    std::vector<uint8_t> out;
    size_t room = SIZE_MAX;
};

// The cast back is valid because the converters are handed a Bytes as its OleStream base. Near the
// end fewer bytes are given than asked: with 4 left, a request for 10 returns 4, and the caller
// must notice the short count.
uint32_t GetBytes(OleStream* self, void* buffer, uint32_t count) {
    auto* bytes = static_cast<Bytes*>(self);
    const size_t given = std::min<size_t>(count, bytes->in.size() - bytes->at);
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (given != 0) std::memcpy(buffer, bytes->in.data() + bytes->at, given);
    bytes->at += given;
    return static_cast<uint32_t>(given);
}

// Takes what still fits and reports it. With room for 30 and 28 written, a request for 4 stores 2.
// The subtraction cannot wrap, as `out` grows here alone and by no more than the rest.
uint32_t PutBytes(OleStream* self, const void* buffer, uint32_t count) {
    auto* bytes = static_cast<Bytes*>(self);
    const size_t taken = std::min<size_t>(count, bytes->room - bytes->out.size());
    bytes->out.insert(bytes->out.end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + taken);
    return static_cast<uint32_t>(taken);
}

// Lives as long as the program, so the pointer StreamOver stores stays good when the Bytes is
// returned or copied.
constexpr OleStreamMethods kByteMethods{GetBytes, PutBytes};

Bytes StreamOver(std::vector<uint8_t> in = {}) {
    Bytes bytes;
    bytes.methods = &kByteMethods;
    bytes.in = std::move(in);
    return bytes;
}

TEST_F(OleDataObjectsTest, ObjectStreamsOfTheFirstOleConvertBothWaysAndRefuseDamage) {
    const ComPtr<IStorage> storage = NewStorage();
    // The class must be in the storage before converting, because the stream names the object by
    // it; the storage without one is refused further down.
    ASSERT_EQ(WriteClassStg(storage.Get(), kTestPictureClsid), S_OK);
    PictureContents contents;
    // Not left at its default, so contents that were dropped on the way would not compare equal.
    contents.edits = 4;
    ASSERT_EQ(WritePictureContents(storage.Get(), contents), S_OK);
    Bytes written = StreamOver();
    ASSERT_EQ(OleConvertIStorageToOLESTREAM(storage.Get(), &written), S_OK);
    const std::vector<uint8_t> good = written.out;

    Bytes reading = StreamOver(good);
    const ComPtr<IStorage> back = NewStorage();
    // A success code: the object is complete, but the stream gave no picture to show for it.
    ASSERT_EQ(OleConvertOLESTREAMToIStorage(&reading, back.Get()), CONVERT10_S_NO_PRESENTATION);
    EXPECT_EQ(reading.at, good.size()) << "read to its end";
    CLSID clsid{};
    ASSERT_EQ(ReadClassStg(back.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kTestPictureClsid);
    PictureContents read;
    ASSERT_EQ(ReadPictureContents(back.Get(), &read), S_OK);
    EXPECT_EQ(read, contents);

    // Class name at 12 ("Kelto.TestPicture.1" and its NUL), topic at 32, item at 36, native size
    // at 40, native data from 44; the presentation's version and format after it.
    const size_t presentation = good.size() - 8;
    const auto with = [&good](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        StoreLittle<uint32_t>(bytes.data() + at, value);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HRESULT result;
    };
    // The name's length at 8 is 20 with its NUL, so 12 + 20 = 32 is the topic. Setting it to 19
    // makes the name end in a character instead of a NUL. Bytes that run out give the GET error;
    // bytes that are there but wrong give the FMT error.
    const Case cases[] = {
        {"another version", with(0, 0x0400), CONVERT10_E_OLESTREAM_FMT},
        {"a link", with(4, 1), CONVERT10_E_OLESTREAM_FMT},
        {"a class name too long", with(8, kOle1MaxNameLength + 1), CONVERT10_E_OLESTREAM_FMT},
        {"a class name without its NUL", with(8, 19), CONVERT10_E_OLESTREAM_FMT},
        {"no class name", with(8, 0), CONVERT10_E_OLESTREAM_FMT},
        {"a topic too long", with(32, kOle1MaxNameLength + 1), CONVERT10_E_OLESTREAM_FMT},
        {"native data beyond the stream", with(40, 0xFFFFFFF0), CONVERT10_E_OLESTREAM_GET},
        {"native data that is no compound file", with(44, 0), CONVERT10_E_OLESTREAM_FMT},
        {"an unknown presentation", with(presentation + 4, 7), CONVERT10_E_OLESTREAM_FMT},
        {"no presentation header", {good.begin(), good.end() - 4}, CONVERT10_E_OLESTREAM_GET},
        {"nothing", {}, CONVERT10_E_OLESTREAM_GET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = StreamOver(c.bytes);
        // A new storage for each row, so an element found in it can have come from this conversion
        // alone.
        const ComPtr<IStorage> target = NewStorage();
        EXPECT_EQ(OleConvertOLESTREAMToIStorage(&damaged, target.Get()), c.result);
        std::vector<StatStg> elements;
        ASSERT_EQ(target->EnumElements(&elements), S_OK);
        EXPECT_TRUE(elements.empty()) << "nothing written";
    }

    // A presentation in the stream is passed over; a storage without a class, or a stream that
    // takes fewer bytes than given, is not written.
    std::vector<uint8_t> presented(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(presentation));
    // The last word, 3, is the length of the three bytes appended after the loop; a wrong length
    // would leave the stream short or not read out.
    for (const uint32_t word : {uint32_t{0x0501}, uint32_t{5}, uint32_t{4}, uint32_t{0x424944}, uint32_t{10},
                                uint32_t{10}, uint32_t{3}}) {
        presented.resize(presented.size() + 4);
        StoreLittle<uint32_t>(presented.data() + presented.size() - 4, word);
    }
    presented.insert(presented.end(), {1, 2, 3});
    Bytes withPicture = StreamOver(presented);
    // The same code as for the stream without a presentation: the picture is skipped, not kept.
    EXPECT_EQ(OleConvertOLESTREAMToIStorage(&withPicture, NewStorage().Get()), CONVERT10_S_NO_PRESENTATION);
    Bytes unused = StreamOver();
    EXPECT_EQ(OleConvertIStorageToOLESTREAM(NewStorage().Get(), &unused), STG_E_DOCFILECORRUPT);
    Bytes full = StreamOver();
    // 30 bytes end inside the class name, which runs from 12 to 31, so the write stops short early
    // in the stream and must be reported.
    full.room = 30;
    EXPECT_EQ(OleConvertIStorageToOLESTREAM(storage.Get(), &full), CONVERT10_E_OLESTREAM_PUT);
}

}  // namespace
}  // namespace plat::objects
