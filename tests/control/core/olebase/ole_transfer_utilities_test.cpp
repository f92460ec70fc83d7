// The OLE transfer utilities: object descriptors made and read back (with damaged ones refused),
// the property-set formats, palettes in streams, streams and storages through global memory and
// the split of an older snapshot block.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/ole1_stream.h"
#include "control/core/olebase/palette_stream.h"
#include "control/core/olebase/propset_formats.h"
#include "control/core/olebase/snapshot_block.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// Writes OLE transfer data in its binary layout, reads it back and then damages it to see that the
// readers refuse it. Descriptors and snapshot blocks are checked by byte offset in global memory;
// palettes, named streams and the older stream adapter run on streams in a memory storage. The
// streams share a position between writing and reading, so the tests seek back to the start before
// reading through the same stream.
constexpr plat::CLSID kClass{0x78597001, 0x1D84, 0x11CF, {0x97, 0x13, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

std::vector<uint8_t> Bytes(plat::GlobalBlock& block) { return block.Bytes(); }

TEST(ObjectDescriptorTest, NamesAndOffsetsFollowTheGivenStrings) {
    struct Case {
        // Optional, because a name that is missing and one that is empty are different inputs,
        // even where the result is the same.
        std::optional<std::u16string_view> userType;
        std::optional<std::u16string_view> source;
        uint32_t size;
        uint32_t userOffset;
        uint32_t sourceOffset;
        std::optional<std::u16string> readSource;
    };
    // The head takes 52 bytes and the names follow as UTF-16 with a NUL: "Doc" is 4 units or 8
    // bytes, from 52 to 60, and "here" is 5 units or 10 bytes, giving 70 in all. Without any name
    // the offsets are 0 and the block ends with the head.
    const Case cases[] = {
        {u"Doc", u"here", 52 + 8 + 10, 52, 60, u"here"},
        {u"Doc", u"", 52 + 8 + 8, 52, 60, u"Doc"},          // empty source: the user type twice
        {u"Doc", std::nullopt, 52 + 8 + 8, 52, 60, u"Doc"},  // missing source likewise
        {std::nullopt, std::nullopt, 52, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        plat::GlobalBlock block = MakeObjectDescriptor(kClass, 1, 100, 200, 3, 4, 0x20191, c.userType, c.source);
        const std::vector<uint8_t> bytes = Bytes(block);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data()), c.size);
        // The offsets count from the start of the block, with the user type's at 44 and the
        // source's at 48; 0 means there is no such name.
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data() + 44), c.userOffset);
        EXPECT_EQ(plat::LoadLittle<uint32_t>(bytes.data() + 48), c.sourceOffset);
        const std::optional<ObjectDescriptor> read = ReadObjectDescriptor(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->classId, kClass);
        EXPECT_EQ(read->width, 100);
        EXPECT_EQ(read->y, 4);
        EXPECT_EQ(read->miscStatus, 0x20191u);
        EXPECT_EQ(read->sourceOfCopy, c.readSource);
    }
}

TEST(ObjectDescriptorTest, DamagedDescriptorsAreRefused) {
    plat::GlobalBlock block = MakeObjectDescriptor(kClass, 1, 0, 0, 0, 0, 0, u"Doc", u"src");
    const std::vector<uint8_t> good = Bytes(block);
    // Copies the good descriptor and overwrites one 32-bit field, so each damaged block is wrong
    // in one place only.
    auto with = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        plat::StoreLittle<uint32_t>(bytes.data() + offset, value);
        return bytes;
    };
    std::vector<uint8_t> unterminated = good;
    unterminated.resize(unterminated.size() - 2);
    // The size field is set to the shorter length, 66 instead of 68. Otherwise the block would be
    // refused for its size and the missing NUL would never be looked at.
    plat::StoreLittle<uint32_t>(unterminated.data(), static_cast<uint32_t>(unterminated.size()));
    // The offset 0xFFFFFFF0 is so large that adding a length to it in 32 bits can wrap round to a
    // small number and pass a careless range check. The one after it, 67 of 68 bytes, leaves a
    // single byte where a UTF-16 unit needs two.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(good.begin(), good.begin() + 51),  // shorter than the head
        with(0, static_cast<uint32_t>(good.size() + 1)),      // size beyond the bytes
        with(0, 10),                                          // size inside the head
        with(44, 20),                                         // name inside the head
        with(48, 0xFFFFFFF0),                                 // name beyond the block
        with(48, static_cast<uint32_t>(good.size() - 1)),     // half a unit at the end
        unterminated,                                         // the last name has no NUL
    };
    for (size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(ReadObjectDescriptor(damaged[i]).has_value()) << i;
}

TEST(PropsetFormatsTest, FormatsAreNamedAfterTheirClassAndMapBack) {
    const uint16_t persist = GetPersistPropsetFormat();
    ASSERT_NE(persist, 0);
    // The name is the class id in braces, which is what allows the format to be turned back into a
    // class id below.
    EXPECT_EQ(plat::GetClipboardFormatName(persist), u"{FB8F0821-0164-101B-84ED-08002B2EC713}");
    // Asking again must give the same number, since formats are compared by it.
    EXPECT_EQ(GetPersistPropsetFormat(), persist);
    plat::CLSID classId;
    ASSERT_TRUE(ClassIdFromPropsetFormat(GetConvertVbxFormat(), &classId));
    EXPECT_EQ(classId, kConvertVbxClassId);
    ASSERT_TRUE(ClassIdFromPropsetFormat(persist, &classId));
    EXPECT_EQ(classId, kPersistPropsetClassId);
    // A predefined format such as CF_TEXT has no class id for a name, so there is nothing to map
    // back.
    EXPECT_FALSE(ClassIdFromPropsetFormat(plat::CF_TEXT, &classId));
}

plat::ComPtr<plat::IStream> NewStream(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    // Opened for exclusive use, so the stream has to be let go before the same name is opened
    // again.
    EXPECT_EQ(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE, stream.Out()),
              plat::S_OK);
    return stream;
}

uint64_t StreamSize(plat::IStream* stream) {
    plat::StatStg stat;
    // Without STATFLAG_NONAME, Stat would also allocate the stream's name, which the caller would
    // then have to free.
    EXPECT_EQ(stream->Stat(&stat, plat::STATFLAG_NONAME), plat::S_OK);
    return stat.size;
}

TEST(PaletteStreamTest, EntriesRoundTripAndShortRecordsFail) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> stream = NewStream(storage.Get(), u"P");
    LogicalPalette palette;
    palette.entries = {{1, 2, 3, 0}, {4, 5, 6, 1}, {7, 8, 9, 4}};
    ASSERT_TRUE(WritePaletteToStream(stream.Get(), &palette));
    // A record is 8 bytes and 4 for each entry: 8 + 3 * 4 = 20. The null palette written next adds
    // the 8 alone, which makes 28.
    EXPECT_EQ(StreamSize(stream.Get()), 20u);
    ASSERT_TRUE(WritePaletteToStream(stream.Get(), nullptr));
    EXPECT_EQ(StreamSize(stream.Get()), 28u);
    ASSERT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    std::optional<LogicalPalette> read;
    ASSERT_TRUE(ReadPaletteFromStream(stream.Get(), &read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->entries, palette.entries);
    // No seek in between: the first read must stop exactly at byte 20, where the second record
    // begins.
    ASSERT_TRUE(ReadPaletteFromStream(stream.Get(), &read));
    EXPECT_FALSE(read.has_value()) << "count 0: no palette";
    // A count of 3 with only two entries behind it.
    ASSERT_EQ(stream->SetSize(16), plat::S_OK);
    ASSERT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    EXPECT_FALSE(ReadPaletteFromStream(stream.Get(), &read));
    EXPECT_FALSE(read.has_value());
}

TEST(GlobalTransferTest, NamedStreamsAreReadWholeAndNeverCreated) {
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    {
        // The inner block ends the stream's life here, because it was opened exclusively and is
        // opened again by name just below.
        plat::ComPtr<plat::IStream> stream = NewStream(storage.Get(), u"Data");
        uint32_t written = 0;
        ASSERT_EQ(stream->Write("hello", 5, &written), plat::S_OK);
    }
    plat::GlobalBlock read = OpenStreamAsGlobal(storage.Get(), "Data");
    EXPECT_EQ(read.Bytes(), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(OpenStreamAsGlobal(storage.Get(), "Missing"));
    plat::GlobalBlock block = plat::GlobalBlock::CopyOf(std::vector<uint8_t>{'a', 'b'});
    // Writing to a name that does not exist fails and does not create the stream.
    EXPECT_FALSE(WriteGlobalToNamedStream(storage.Get(), "Missing", block.Get()));
    EXPECT_TRUE(WriteGlobalToNamedStream(storage.Get(), "Data", block.Get()));
    // Two bytes were written over five, and the old tail "llo" is still there: the write starts at
    // the front and does not shorten the stream.
    EXPECT_EQ(OpenStreamAsGlobal(storage.Get(), "Data").Bytes(), (std::vector<uint8_t>{'a', 'b', 'l', 'l', 'o'}));

    plat::StgMedium medium;
    ASSERT_TRUE(CopyStorageToGlobalMedium(storage.Get(), &medium));
    ASSERT_EQ(medium.tymed, plat::TYMED_ISTORAGE);
    // Reading from the medium's storage shows that the copy brought the streams along with their
    // contents.
    EXPECT_EQ(OpenStreamAsGlobal(medium.storage, "Data").Bytes(), (std::vector<uint8_t>{'a', 'b', 'l', 'l', 'o'}));
    plat::ReleaseStgMedium(&medium);

    // The first OLE's stream adapter reads and writes the stream it carries.
    plat::ComPtr<plat::IStream> stream = NewStream(storage.Get(), u"Ole1");
    OleStream* adapter = MakeOleStream(stream.Get());
    ASSERT_NE(adapter, nullptr);
    // Called through the adapter's table of functions, with the adapter itself as first argument;
    // the result is the number of bytes moved.
    EXPECT_EQ(adapter->methods->put(adapter, "xyz", 3), 3u);
    ASSERT_EQ(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr), plat::S_OK);
    // Filled with zeros and one byte longer than the data: get is asked for 4, delivers 3, and the
    // zero left over ends the string for the comparison.
    char back[4] = {};
    EXPECT_EQ(adapter->methods->get(adapter, back, 4), 3u);
    EXPECT_STREQ(back, "xyz");
    FreeOleStream(adapter);
    EXPECT_EQ(MakeOleStream(nullptr), nullptr);
}

TEST(SnapShotBlockTest, DataAndHeaderAreTakenOnlyWhenTheLengthFits) {
    // A block with exactly three data bytes behind the data offset, so the length stored below is
    // the largest that fits.
    std::vector<uint8_t> bytes(kSnapShotDataOffset + 3, 0);
    bytes[4] = 0xAB;  // first header byte
    plat::StoreLittle<uint32_t>(bytes.data() + kSnapShotDataLengthOffset, 3);
    bytes[kSnapShotDataOffset] = 'x';
    std::array<uint8_t, kSnapShotHeaderSize> header{};
    plat::GlobalBlock source = plat::GlobalBlock::CopyOf(bytes);
    // With false the source stays with the caller and its wrapper frees it; the data comes back in
    // a block of its own.
    plat::GlobalBlock data = SplitSnapShotBlock(source.Get(), &header, false);
    EXPECT_EQ(data.Bytes(), (std::vector<uint8_t>{'x', 0, 0}));
    EXPECT_EQ(header[0], 0xAB);

    // Only the vector changes here; the source block above is a copy and keeps its length of 3.
    plat::StoreLittle<uint32_t>(bytes.data() + kSnapShotDataLengthOffset, 4);  // one byte beyond
    plat::GlobalBlock damaged = plat::GlobalBlock::CopyOf(bytes);
    // With true the split takes the block over and frees it even when it refuses it, which is why
    // Release gives it up first. The header may be null when it is not wanted.
    EXPECT_FALSE(SplitSnapShotBlock(damaged.Release(), nullptr, true)) << "freed by the split";
    plat::GlobalBlock tooShort = plat::GlobalBlock::CopyOf(std::vector<uint8_t>(100, 0));
    EXPECT_FALSE(SplitSnapShotBlock(tooShort.Get(), nullptr, false));
}

}  // namespace
}  // namespace vlk
