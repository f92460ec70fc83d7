/*
 * Feeds damaged compound files to the reader and checks that each kind of damage gives the right
 * error result. HandMadeImage builds a small valid file in memory with fixed positions for every
 * structure. A first test proves that the untouched image opens and reads correctly; the second
 * takes a fresh image per case, breaks it in one respect and opens it. Without the first test, a
 * mistake in the builder could pass for a detected fault.
 */
#include "platform/storage/compound_file_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace plat;
using storage_test::Bytes;

// Special entries of the sector tables: an unused sector, the end of a chain, and a sector that
// holds the FAT itself. Other entries give the number of the next sector in the chain.
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEnd = 0xFFFFFFFE;
constexpr uint32_t kFatMark = 0xFFFFFFFD;
// An absent link between directory entries. It has the same bits as kFreeSector but is used in
// another place.
constexpr uint32_t kNone = 0xFFFFFFFF;

// A small version-3 compound file laid out by hand, so that single fields can be broken:
//   sector 0 FAT, 1 directory, 2 mini FAT, 3 mini stream, 4-11 the stream "Big" (4096 bytes).
//   Directory: 0 root (child 1), 1 "Big" (right 2), 2 "Small" (100 bytes in mini sectors 0-1,
//   right 3), 3 storage "Sub" (no children).
class HandMadeImage {
public:
    static constexpr size_t kSector = 512;

    // Thirteen blocks of 512 bytes: the header and sectors 0 to 11, 6656 bytes in all. Starting
    // from zeros matters, because names rely on it for their terminator.
    HandMadeImage() : bytes_(kSector * 13, 0) {
        static const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::copy(std::begin(signature), std::end(signature), bytes_.begin());
        PutU16(0x18, 0x3E);
        PutU16(0x1A, 3);
        PutU16(0x1C, 0xFFFE);
        // Sizes are stored as powers of two: 9 gives sectors of 512 bytes, the same as kSector,
        // and 6 gives mini sectors of 64 bytes.
        PutU16(0x1E, 9);
        PutU16(0x20, 6);
        PutU32(0x2C, 1);  // FAT sectors
        PutU32(0x30, 1);  // first directory sector
        // Streams shorter than this live in the mini stream. "Big" has exactly 4096 bytes and so
        // uses ordinary sectors, while "Small" with 100 uses mini sectors.
        PutU32(0x38, 4096);
        PutU32(0x3C, 2);  // first mini FAT sector
        PutU32(0x40, 1);
        // No DIFAT chain, as the single FAT sector fits in the 109 slots of the header that are
        // filled next.
        PutU32(0x44, kEnd);
        for (size_t i = 0; i < 109; ++i) PutU32(0x4C + 4 * i, i == 0 ? 0 : kFreeSector);

        // A 512-byte sector holds 128 entries of four bytes. All are marked free first, so only
        // the sectors set below count as used.
        for (uint32_t s = 0; s < 128; ++s) SetFat(s, kFreeSector);
        SetFat(0, kFatMark);
        SetFat(1, kEnd);
        SetFat(2, kEnd);
        SetFat(3, kEnd);
        // Links 4 to 5 and so on up to 11, which ends the chain: eight sectors of 512 bytes are
        // the 4096 bytes of "Big".
        for (uint32_t s = 4; s < 11; ++s) SetFat(s, s + 1);
        SetFat(11, kEnd);
        for (uint32_t m = 0; m < 128; ++m) SetMiniFat(m, kFreeSector);
        // Mini sector 0 leads to 1, the last: 128 bytes, enough for the 100 of "Small".
        SetMiniFat(0, 1);
        SetMiniFat(1, kEnd);

        // The root entry's start and size describe the mini stream itself: sector 3, with two mini
        // sectors of 64 bytes.
        Entry(0, u"Root Entry", 5, kNone, kNone, 1, 3, 128);
        Entry(1, u"Big", 2, kNone, 2, kNone, 4, 4096);
        Entry(2, u"Small", 2, kNone, 3, kNone, 0, 100);
        Entry(3, u"Sub", 1, kNone, kNone, kNone, 0, 0);
        for (size_t i = 0; i < 4096; ++i) bytes_[SectorOffset(4) + i] = static_cast<uint8_t>(i * 3);
        for (size_t i = 0; i < 100; ++i) bytes_[SectorOffset(3) + i] = static_cast<uint8_t>(i + 1);
    }

    // The header takes up the first 512 bytes, so sector 0 starts at 512 and sector 4 at 2560.
    static size_t SectorOffset(uint32_t sector) { return (sector + 1) * kSector; }
    // Directory entries are 128 bytes long, and four fill sector 1. Entry 3 starts at 1024 + 384 =
    // 1408.
    static size_t EntryOffset(uint32_t entry) { return SectorOffset(1) + 128 * entry; }

    void PutU16(size_t at, uint16_t v) { StoreLittle(bytes_.data() + at, v); }
    void PutU32(size_t at, uint32_t v) { StoreLittle(bytes_.data() + at, v); }
    void SetFat(uint32_t sector, uint32_t next) { PutU32(SectorOffset(0) + 4 * sector, next); }
    void SetMiniFat(uint32_t sector, uint32_t next) { PutU32(SectorOffset(2) + 4 * sector, next); }
    void SetLinks(uint32_t entry, uint32_t left, uint32_t right, uint32_t child) {
        PutU32(EntryOffset(entry) + 68, left);
        PutU32(EntryOffset(entry) + 72, right);
        PutU32(EntryOffset(entry) + 76, child);
    }
    void SetStart(uint32_t entry, uint32_t start) { PutU32(EntryOffset(entry) + 116, start); }
    void SetSize(uint32_t entry, uint32_t size) { PutU32(EntryOffset(entry) + 120, size); }

    Bytes& bytes() { return bytes_; }

private:
    void Entry(uint32_t index, std::u16string_view name, uint8_t type, uint32_t left, uint32_t right, uint32_t child,
               uint32_t start, uint32_t size) {
        const size_t at = EntryOffset(index);
        for (size_t i = 0; i < name.size(); ++i) PutU16(at + 2 * i, name[i]);
        // The length is in bytes and includes the terminator: "Big" gives 2 * (3 + 1) = 8.
        PutU16(at + 64, static_cast<uint16_t>(2 * (name.size() + 1)));
        bytes_[at + 66] = type;
        SetLinks(index, left, right, child);
        SetStart(index, start);
        SetSize(index, size);
    }

    Bytes bytes_;
};

// Only the result code is of interest; the storage, if one was opened, is released on return.
HRESULT Load(const Bytes& image) {
    ComPtr<IStorage> root;
    return OpenMemoryStorage(image, STGM_READ, root.Out());
}

TEST(CompoundFileCorrupt, TheHandMadeImageReadsAsBuilt) {
    HandMadeImage image;
    ComPtr<IStorage> root;
    ASSERT_EQ(OpenMemoryStorage(image.bytes(), STGM_READ, root.Out()), S_OK);
    Bytes big(4096);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 3);
    Bytes small(100);
    for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i + 1);
    const auto listing = storage_test::List(root.Get());
    ASSERT_EQ(listing.size(), 4u);
    EXPECT_EQ(listing.at("Big"), storage_test::Digest(big));
    EXPECT_EQ(listing.at("Small"), storage_test::Digest(small));
    EXPECT_EQ(listing.count("Sub"), 1u);
}

TEST(CompoundFileCorrupt, BrokenStructuresGiveErrorResults) {
    struct Case {
        const char* what;
        std::function<void(HandMadeImage&)> breakIt;
        HRESULT expected;
    };
    // With FAT entry 6 set to 4 the chain runs 4, 5, 6, 4 and never ends. With entry 7 set to the
    // end mark it covers four sectors, 2048 of the 4096 bytes. Damage that leaves the signature
    // intact is reported as corrupt or as an invalid header; a missing signature or an empty file
    // gives STG_E_FILEALREADYEXISTS.
    const Case cases[] = {
        {"FAT chain that loops", [](HandMadeImage& f) { f.SetFat(6, 4); }, STG_E_DOCFILECORRUPT},
        {"FAT chain into the FAT sector", [](HandMadeImage& f) { f.SetFat(5, 0); }, STG_E_DOCFILECORRUPT},
        {"FAT chain ends early", [](HandMadeImage& f) { f.SetFat(7, kEnd); }, STG_E_DOCFILECORRUPT},
        {"FAT chain past the file", [](HandMadeImage& f) { f.SetFat(7, 100); }, STG_E_DOCFILECORRUPT},
        {"directory chain loops", [](HandMadeImage& f) { f.SetFat(1, 1); }, STG_E_DOCFILECORRUPT},
        {"mini chain loops", [](HandMadeImage& f) { f.SetMiniFat(0, 0); }, STG_E_DOCFILECORRUPT},
        {"mini chain past the mini stream", [](HandMadeImage& f) { f.SetMiniFat(0, 5); }, STG_E_DOCFILECORRUPT},
        {"two streams share sectors",
         [](HandMadeImage& f) {
             f.SetStart(2, 4);
             // 5000 is over the 4096 limit, so the start is read as an ordinary sector number, and
             // sector 4 already belongs to "Big".
             f.SetSize(2, 5000);
         },
         STG_E_DOCFILECORRUPT},
        {"sibling cycle", [](HandMadeImage& f) { f.SetLinks(3, 1, kNone, kNone); }, STG_E_DOCFILECORRUPT},
        {"entry is its own sibling", [](HandMadeImage& f) { f.SetLinks(2, 2, kNone, kNone); }, STG_E_DOCFILECORRUPT},
        {"storage whose child is the root", [](HandMadeImage& f) { f.SetLinks(3, kNone, kNone, 0); },
         STG_E_DOCFILECORRUPT},
        {"storage whose child is itself", [](HandMadeImage& f) { f.SetLinks(3, kNone, kNone, 3); },
         STG_E_DOCFILECORRUPT},
        {"link past the directory", [](HandMadeImage& f) { f.SetLinks(3, 9, kNone, kNone); }, STG_E_DOCFILECORRUPT},
        {"link to an unused entry",
         [](HandMadeImage& f) { f.SetLinks(3, kNone, kNone, 3); f.bytes()[HandMadeImage::EntryOffset(3) + 66] = 0; },
         STG_E_DOCFILECORRUPT},
        {"absurd stream size", [](HandMadeImage& f) { f.SetSize(1, 0xFFFFFFF0); }, STG_E_DOCFILECORRUPT},
        {"absurd mini stream size", [](HandMadeImage& f) { f.SetSize(0, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
        {"absurd FAT sector count", [](HandMadeImage& f) { f.PutU32(0x2C, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
        {"DIFAT chain that loops",
         [](HandMadeImage& f) {
             // 200 FAT sectors are more than the 109 the header can list, so the rest would have
             // to come from the DIFAT chain. The last four bytes of a DIFAT sector, at 508, name
             // the next one, and here sector 5 names itself.
             f.PutU32(0x2C, 200);
             f.PutU32(0x44, 5);
             f.PutU32(HandMadeImage::SectorOffset(5) + 508, 5);
         },
         STG_E_DOCFILECORRUPT},
        {"name too long", [](HandMadeImage& f) { f.PutU16(HandMadeImage::EntryOffset(1) + 64, 66); },
         STG_E_DOCFILECORRUPT},
        {"name with a slash", [](HandMadeImage& f) { f.PutU16(HandMadeImage::EntryOffset(1), '/'); },
         STG_E_DOCFILECORRUPT},
        {"two names that differ in case only",
         [](HandMadeImage& f) {
             f.PutU16(HandMadeImage::EntryOffset(2), 'b');
             f.PutU16(HandMadeImage::EntryOffset(2) + 2, 'I');
             f.PutU16(HandMadeImage::EntryOffset(2) + 4, 'G');
             // Shortens the name to three characters and the terminator, so "Small" becomes "bIG"
             // and the letters left behind it no longer count.
             f.PutU16(HandMadeImage::EntryOffset(2) + 64, 8);
         },
         STG_E_DOCFILECORRUPT},
        {"root entry of the wrong type", [](HandMadeImage& f) { f.bytes()[HandMadeImage::EntryOffset(0) + 66] = 1; },
         STG_E_DOCFILECORRUPT},
        {"bad byte order", [](HandMadeImage& f) { f.PutU16(0x1C, 0xFEFF); }, STG_E_INVALIDHEADER},
        {"bad sector size", [](HandMadeImage& f) { f.PutU16(0x1E, 30); }, STG_E_INVALIDHEADER},
        {"no signature", [](HandMadeImage& f) { f.bytes()[0] = 0; }, STG_E_FILEALREADYEXISTS},
        {"truncated inside the stream", [](HandMadeImage& f) { f.bytes().resize(HandMadeImage::SectorOffset(8)); },
         STG_E_DOCFILECORRUPT},
        {"truncated inside the header", [](HandMadeImage& f) { f.bytes().resize(300); }, STG_E_DOCFILECORRUPT},
        {"empty", [](HandMadeImage& f) { f.bytes().clear(); }, STG_E_FILEALREADYEXISTS},
    };
    for (const Case& c : cases) {
        // A new image for each case, so damage from one cannot cause the result of the next.
        HandMadeImage image;
        c.breakIt(image);
        EXPECT_EQ(Load(image.bytes()), c.expected) << c.what;
    }
}

}  // namespace
