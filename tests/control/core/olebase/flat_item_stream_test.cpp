// The flat layout of an item's storage: trees written and read back, the end-mark root, damaged
// streams refused, and the older format's record stream names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/core/olebase/flat_item_stream.h"
#include "control/core/olebase/ole1_picture_record.h"
#include "control/core/olebase/picture_conversions.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/picture_block.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "tests/control/core/olebase/memory_stream.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Storage trees built in memory are written to a flat run of bytes and read back into a fresh
// storage, where classes and contents are compared. The failure cases start from a good byte run
// and patch or cut it at computed offsets, so that one thing is wrong at a time. The picture
// records are tested the same way: a written record is checked field by field, and altered copies
// then go through the same reader.
constexpr uint32_t kCreate = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
// The two classes differ in the first and the last value, so mixing up root and sub-storage shows
// in the comparison.
constexpr plat::CLSID kRootClass{0x11111111, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr plat::CLSID kSubClass{0x22222222, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    return storage;
}

// The ASSERTs end only this helper and not the calling test. With an empty text the stream is
// still created, which gives an element of length 0.
void Put(plat::IStorage* storage, const char16_t* name, const std::string& text) {
    plat::ComPtr<plat::IStream> stream;
    ASSERT_TRUE(plat::Succeeded(storage->CreateStream(name, kCreate, stream.Out())));
    uint32_t written = 0;
    if (!text.empty()) ASSERT_TRUE(plat::Succeeded(stream->Write(text.data(), static_cast<uint32_t>(text.size()), &written)));
}

std::string Get(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name, kRead, stream.Out()))) return "<none>";
    std::string text(4096, '\0');
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(text.data(), static_cast<uint32_t>(text.size()), &read)));
    text.resize(read);
    return text;
}

plat::CLSID ClassOf(plat::IStorage* storage) {
    plat::StatStg stat;
    EXPECT_TRUE(plat::Succeeded(storage->Stat(&stat, plat::STATFLAG_NONAME)));
    return stat.clsid;
}

// A flat stream of a root holding "CONTENTS" and a sub-storage "Sub" with "Inner".
std::vector<uint8_t> FlatTree(const FlatFormatRecord& format) {
    plat::ComPtr<plat::IStorage> root = NewStorage();
    EXPECT_TRUE(plat::Succeeded(root->SetClass(kRootClass)));
    Put(root.Get(), u"CONTENTS", "native bytes");
    {
        // The inner scope closes the sub-storage before the root is written out; it was opened for
        // exclusive use, and the writer has to open it again.
        plat::ComPtr<plat::IStorage> sub;
        EXPECT_TRUE(plat::Succeeded(root->CreateStorage(u"Sub", kCreate, sub.Out())));
        EXPECT_TRUE(plat::Succeeded(sub->SetClass(kSubClass)));
        Put(sub.Get(), u"Inner", "xy");
        // An element without bytes and with a control character in its name, both of which the
        // flat layout has to carry.
        Put(sub.Get(), u"\x0001Ole", "");
    }
    plat::ComPtr<plat::IStream> stream;
    EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStream(stream.Out())));
    EXPECT_TRUE(WriteFlatStream(root.Get(), format, stream.Get()));
    return test::AllBytes(stream.Get());
}

TEST(FlatItemStreamTest, ATreeWrittenFlatReadsBackWithItsClasses) {
    // The leading 3 is what the raw checks below look for, at offset 0 and again one record
    // further on.
    const FlatFormatRecord format{3, 0, 1, -1, 32};
    const std::vector<uint8_t> flat = FlatTree(format);
    ASSERT_GE(flat.size(), kFlatHeaderSize + 4u);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(flat.data()), 3);
    EXPECT_EQ(plat::LoadLittle<uint16_t>(flat.data() + kFlatFormatRecordSize), 3) << "the record twice";
    EXPECT_EQ(plat::LoadLittle<uint32_t>(flat.data() + kFlatHeaderSize), kFlatStorageMark);
    // The closing mark takes the last 4 bytes; cutting exactly these off is one of the damaged
    // cases in the next test.
    EXPECT_EQ(plat::LoadLittle<uint32_t>(flat.data() + flat.size() - 4), kFlatEndMark);

    plat::ComPtr<plat::IStorage> read = NewStorage();
    FlatFormatRecord formats[2];
    ASSERT_TRUE(ReadFlatStream(test::StreamOf(flat).Get(), read.Get(), &formats));
    EXPECT_EQ(formats[0], format);
    EXPECT_EQ(formats[1], format);
    EXPECT_EQ(ClassOf(read.Get()), kRootClass);
    EXPECT_EQ(Get(read.Get(), u"CONTENTS"), "native bytes");
    plat::ComPtr<plat::IStorage> sub;
    ASSERT_TRUE(plat::Succeeded(read->OpenStorage(u"Sub", kRead, sub.Out())));
    EXPECT_EQ(ClassOf(sub.Get()), kSubClass);
    EXPECT_EQ(Get(sub.Get(), u"Inner"), "xy");
    EXPECT_EQ(Get(sub.Get(), u"\x0001Ole"), "");
}

TEST(FlatItemStreamTest, DamagedFlatStreamsFailAndAnEndMarkRootGivesAnEmptyStorage) {
    const std::vector<uint8_t> flat = FlatTree({});
    // A zeroed header followed by nothing but the end mark is accepted. The row "no root element"
    // has the same header without the mark and is refused, so the mark makes the difference.
    std::vector<uint8_t> endRoot(kFlatHeaderSize, 0);
    endRoot.resize(kFlatHeaderSize + 4);
    plat::StoreLittle<uint32_t>(endRoot.data() + kFlatHeaderSize, kFlatEndMark);
    std::vector<uint8_t> unknownMark = flat;
    plat::StoreLittle<uint32_t>(unknownMark.data() + kFlatHeaderSize, 7);
    // The description of the stream "CONTENTS" (12 bytes) stands before its name.
    const std::string name = "CONTENTS";
    // The search is for single-byte characters, so it also depends on the flat layout storing this
    // name one byte per character.
    const size_t nameAt = static_cast<size_t>(std::search(flat.begin(), flat.end(), name.begin(), name.end()) - flat.begin());
    ASSERT_LT(nameAt, flat.size());
    // Steps back from the name to the start of its description, then 8 bytes on to the size field.
    // The assertion that follows confirms the offset by finding 12, the length of "native bytes",
    // before the field is overwritten.
    const size_t contentsSize = nameAt - kFlatDescriptionSize + 8;
    ASSERT_EQ(plat::LoadLittle<uint64_t>(flat.data() + contentsSize), 12u);
    std::vector<uint8_t> longer = flat;
    // Claims almost 2 GB where 12 bytes follow, so the reader has to notice that the stream ends
    // early.
    plat::StoreLittle<uint64_t>(longer.data() + contentsSize, 0x7FFFFFF0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
    };
    const Case cases[] = {
        {"an end mark as root", endRoot, true},
        {"a short header", std::vector<uint8_t>(100, 0), false},
        {"no root element", std::vector<uint8_t>(kFlatHeaderSize, 0), false},
        {"an unknown root mark", unknownMark, false},
        {"cut before the end mark", std::vector<uint8_t>(flat.begin(), flat.end() - 4), false},
        {"a stream shorter than its description", longer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ComPtr<plat::IStorage> read = NewStorage();
        // Null for the format records is allowed when the caller does not want them.
        EXPECT_EQ(ReadFlatStream(test::StreamOf(c.bytes).Get(), read.Get(), nullptr), c.reads);
        if (c.reads) {
            // Only the end-mark root gets here, and it must leave neither elements nor a class
            // behind.
            std::vector<plat::StatStg> elements;
            ASSERT_TRUE(plat::Succeeded(read->EnumElements(&elements)));
            EXPECT_TRUE(elements.empty());
            EXPECT_EQ(ClassOf(read.Get()), plat::CLSID{});
        }
    }
}

TEST(FlatItemStreamTest, RecordStreamNamesHaveFixedDigitPlaces) {
    struct Case {
        uint32_t a, b, c, d;
        std::u16string name;
    };
    // The values are written in hexadecimal with 4, 4, 4 and 1 digits: 32, 12, 1, 0 become 0020,
    // 000C, 0001, 0. With the 5 characters of the prefix that makes 18. Larger values lose their
    // upper digits, so 0x12345 gives 2345 and 0x1F gives F.
    const Case cases[] = {
        {32, 12, 1, 0, u"VLSG_0020000C00010"},
        {0, 0, 0, 0, u"VLSG_0000000000000"},
        {0x7FFF, 0xABCD, 0x0100, 15, u"VLSG_7FFFABCD0100F"},
        {0x12345, 0, 0, 0x1F, u"VLSG_234500000000F"},  // each value keeps to its digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRecordStreamName(c.a, c.b, c.c, c.d), c.name);
        EXPECT_EQ(MakeRecordStreamName(c.a, c.b, c.c, c.d).size(), 18u);
    }
}

// A metafile picture of 300 x 200 whose picture is a 2 x 2 image.
plat::GlobalHandle Metafile() {
    // The caller owns the returned block and frees it with FreeMetafilePictBlock.
    const plat::gfx::ImagePixels pixels{2, 2, {0x102030, 0x102030, 0x102030, 0x102030}};
    return MakeMetafilePictOf(SetMetafileBits(plat::gfx::MakePictureBlock({300, 200}, plat::gfx::EncodePng(pixels))), {300, 200});
}

TEST(Ole1PictureRecordTest, AMetafileRecordReadsBackAndDamagedOnesDoNot) {
    const plat::GlobalHandle picture = Metafile();
    ASSERT_NE(picture, 0u);
    plat::ComPtr<plat::IStream> written = test::StreamOf({});
    ASSERT_TRUE(WriteOle1MetafileRecord(written.Get(), picture));
    // Freed before the record is examined: the written bytes do not depend on the picture any
    // more.
    static_cast<void>(plat::gfx::FreeMetafilePictBlock(picture));
    const std::vector<uint8_t> record = test::AllBytes(written.Get());
    // The fields ahead of the data take 37 bytes: version, format and name length up to 12, a name
    // of 13 bytes up to 25, then width, height and data size at 4 bytes each. The data itself has
    // at least 26.
    ASSERT_GE(record.size(), 37u + 26u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data()), 0x0501u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data() + 8), 13u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(record.data() + 33), record.size() - 37) << "the data size";

    // Patches four bytes in a copy, so `record` stays intact for the other cases.
    const auto with = [&record](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = record;
        plat::StoreLittle<uint32_t>(bytes.data() + offset, value);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
    };
    // The size cases sit close to the limits: 25 is one below the least accepted, and the full
    // record size is 37 more than what follows the fields. Cutting 18 bytes leaves the size field
    // 18 larger than the data that remains.
    const Case cases[] = {
        {"as written", record, true},
        {"another version", with(0, 0x0500), false},
        {"another format", with(4, 2), false},
        {"another name length", with(8, 12), false},
        {"data below 26 bytes", with(33, 25), false},
        {"data beyond the stream", with(33, static_cast<uint32_t>(record.size())), false},
        {"without its trailer", std::vector<uint8_t>(record.begin(), record.end() - 18), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::GlobalBlock read = ReadOle1MetafileRecord(test::StreamOf(c.bytes).Get());
        EXPECT_EQ(static_cast<bool>(read), c.reads);
        if (!read) continue;
        const std::optional<plat::gfx::MetafilePict> fields = plat::gfx::ReadMetafilePictBlock(read.Get());
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->mappingMode, plat::gfx::kMappingAnisotropic);
        EXPECT_EQ(fields->xExt, 300);
        EXPECT_EQ(fields->yExt, 200);
        EXPECT_NE(plat::gfx::GetMetafile(fields->metafile), nullptr);
        // Release takes the handle out of the GlobalBlock first, so the block is freed once,
        // together with the metafile it refers to.
        static_cast<void>(plat::gfx::FreeMetafilePictBlock(read.Release()));
    }

    // A DIB record carries the item's width and negated height.
    plat::ComPtr<plat::IStream> dib = test::StreamOf({});
    // The 52 bytes are filler and no real DIB; only the fields around them are examined.
    ASSERT_TRUE(WriteOle1DibRecord(dib.Get(), std::vector<uint8_t>(52, 1), {400, 300}));
    const std::vector<uint8_t> dibRecord = test::AllBytes(dib.Get());
    // The name length is 4 here and not 13, so the fields before the data shrink from 37 to 28
    // bytes, and width and height move to 16 and 20.
    ASSERT_EQ(dibRecord.size(), 28u + 52u);
    EXPECT_EQ(plat::LoadLittle<uint32_t>(dibRecord.data() + 8), 4u);
    EXPECT_EQ(plat::LoadLittle<int32_t>(dibRecord.data() + 16), 400);
    EXPECT_EQ(plat::LoadLittle<int32_t>(dibRecord.data() + 20), -300);
}

}  // namespace
}  // namespace vlk
