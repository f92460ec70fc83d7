/*
 * Checks the small records kept in storages and streams: the class, the description with clipboard
 * format and user type, the conversion mark and saved file monikers. Some tests write and read
 * back through the same functions, while others compare with bytes spelled out here, which catches
 * a writer and a reader that are wrong in the same way. Damaged input is made by replacing a
 * stream with PutStream and reading it again. NewStorage gives each case an empty storage in
 * memory, so cases do not affect one another.
 */
#include "platform/storage/storage_class.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/ole_moniker.h"
#include "storage_test_support.h"

namespace {

using namespace plat;
using namespace storage_test;

ComPtr<IStorage> NewStorage() {
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    return storage;
}

// If the stream cannot be opened the failure is recorded and an empty result returned, so the
// caller's comparison fails without using a null pointer.
Bytes StreamBytes(IStorage* storage, const char16_t* name) {
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(name, kRead, stream.Out()), S_OK);
    return stream ? ReadAll(stream.Get()) : Bytes{};
}

Bytes CompObjBytes(IStorage* storage) { return StreamBytes(storage, kCompObjStreamName); }

Bytes Join(std::initializer_list<Bytes> pieces) {
    Bytes joined;
    for (const Bytes& piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

// kClassB as stored: the three leading fields little-endian, the last eight bytes in order.
const Bytes kClassBBytes{0xBE, 0xBA, 0xFE, 0xCA, 0x01, 0x00, 0x02, 0x00, 8, 7, 6, 5, 4, 3, 2, 1};

TEST(StorageClassTest, FormatAndUserTypeRoundTrip) {
    const uint32_t registered = RegisterClipboardFormat(u"Storage Class Test Format");
    // No type at all is passed as a null pointer and reads back as an empty string. The last type
    // has characters that the ANSI half cannot hold, so it can only come back from the Unicode
    // half.
    const std::optional<std::u16string> types[] = {std::nullopt, u"Plain type", u"\u6587\u66F8 type"};
    for (const uint32_t format : {0u, 8u, registered}) {
        for (const auto& type : types) {
            SCOPED_TRACE(format);
            ComPtr<IStorage> storage = NewStorage();
            ASSERT_EQ(WriteClassStg(storage.Get(), kClassA), S_OK);
            ASSERT_EQ(WriteFmtUserTypeStg(storage.Get(), format, type ? type->c_str() : nullptr), S_OK);
            // Both results start with wrong values, so a reader that leaves one untouched is
            // noticed.
            uint32_t readFormat = 12345;
            std::u16string readType = u"stale";
            ASSERT_EQ(ReadFmtUserTypeStg(storage.Get(), &readFormat, &readType), S_OK);
            EXPECT_EQ(readFormat, format);
            EXPECT_EQ(readType, type.value_or(u""));
            // Writing the description must not disturb the class set before it.
            CLSID clsid{};
            EXPECT_EQ(ReadClassStg(storage.Get(), &clsid), S_OK);
            EXPECT_EQ(clsid, kClassA);
        }
    }
}

// The description's bytes: every count and number little-endian, the ANSI half before the
// Unicode one.
TEST(StorageClassTest, DescriptionHasItsKnownBytes) {
    // Twelve fixed bytes and the sixteen of the class make a header of 28, the offset at which the
    // ANSI user type starts.
    const Bytes header = Join({{0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, kClassBBytes});
    const Bytes none{0, 0, 0, 0};
    const Bytes unicodeMarker{0xF4, 0x39, 0xB2, 0x71};
    // A numbered format is a marker of four 0xFF bytes followed by the number. A registered format
    // is stored by its name instead, with a count that includes the null: 4 for "Fmt".
    const Bytes formatEight{0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x00, 0x00, 0x00};
    struct Case {
        const char* name;
        uint32_t format;
        const char16_t* userType;
        Bytes expected;
    };
    const Case cases[] = {
        {"no type, no format", 0, nullptr, Join({header, none, none, none, unicodeMarker, none, none, none})},
        {"a type and a numbered format", 8, u"A\u00E9",
         Join({header, {3, 0, 0, 0, 'A', '?', 0}, formatEight, none, unicodeMarker,
               {3, 0, 0, 0, 'A', 0, 0xE9, 0, 0, 0}, formatEight, none})},
        {"a named format", RegisterClipboardFormat(u"Fmt"), u"",
         Join({header, {1, 0, 0, 0, 0}, {4, 0, 0, 0, 'F', 'm', 't', 0}, none, unicodeMarker, {1, 0, 0, 0, 0, 0},
               {4, 0, 0, 0, 'F', 0, 'm', 0, 't', 0, 0, 0}, none})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IStorage> storage = NewStorage();
        // The class has to be set first, as the header of the description contains it.
        ASSERT_EQ(WriteClassStg(storage.Get(), kClassB), S_OK);
        ASSERT_EQ(WriteFmtUserTypeStg(storage.Get(), c.format, c.userType), S_OK);
        EXPECT_EQ(CompObjBytes(storage.Get()), c.expected);
    }
}

TEST(StorageClassTest, DamagedDescriptionIsRefusedWithoutReadingPastIt) {
    ComPtr<IStorage> storage = NewStorage();
    uint32_t format = 0;
    // A storage without a description is told apart from one whose description is damaged. The
    // user type pointer may be null when only the format is wanted.
    EXPECT_EQ(ReadFmtUserTypeStg(storage.Get(), &format, nullptr), STG_E_FILENOTFOUND);

    ASSERT_EQ(WriteFmtUserTypeStg(storage.Get(), RegisterClipboardFormat(u"Damage Test"), u"Type"), S_OK);
    const Bytes whole = CompObjBytes(storage.Get());
    // Header 28, ANSI type 4 + 5, ANSI format 4 + 12: shorter than that is damaged; a stream
    // cut after the ANSI half still reads.
    constexpr size_t kAnsiEnd = 28 + 9 + 16;
    // Tries each shorter length, from an empty stream to one byte less than the whole. PutStream
    // replaces the stream each time.
    for (size_t length = 0; length < whole.size(); ++length) {
        PutStream(storage.Get(), kCompObjStreamName, Bytes(whole.begin(), whole.begin() + length));
        std::u16string type;
        const HRESULT hr = ReadFmtUserTypeStg(storage.Get(), &format, &type);
        // Below 53 bytes the ANSI half is incomplete and the read must fail. From there on the
        // test does not demand success, but a read that succeeds must still deliver the type.
        if (length < kAnsiEnd) {
            EXPECT_EQ(hr, STG_E_DOCFILECORRUPT) << length;
        } else if (hr == S_OK) {
            EXPECT_EQ(type, u"Type") << length;
        }
    }
    // A length field far beyond the data.
    Bytes huge = whole;
    // Bytes 28 to 31 are the count of the ANSI user type; 5 becomes 0x7F0000FF.
    huge[28] = 0xFF;
    huge[31] = 0x7F;
    PutStream(storage.Get(), kCompObjStreamName, huge);
    EXPECT_EQ(ReadFmtUserTypeStg(storage.Get(), &format, nullptr), STG_E_DOCFILECORRUPT);
}

TEST(StorageClassTest, ConversionMarkSetsAndClears) {
    ComPtr<IStorage> storage = NewStorage();
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
    // Clearing a mark that was never set succeeds and must not create the stream, which the failed
    // open below confirms.
    EXPECT_EQ(SetConvertStg(storage.Get(), false), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(kOleStreamName, kRead, stream.Out()), STG_E_FILENOTFOUND);

    EXPECT_EQ(SetConvertStg(storage.Get(), true), S_OK);
    EXPECT_EQ(GetConvertStg(storage.Get()), S_OK);
    EXPECT_EQ(SetConvertStg(storage.Get(), false), S_OK);
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
    EXPECT_EQ(GetConvertStg(nullptr), E_INVALIDARG);
}

// The conversion mark is bit 2 of the little-endian flag word at byte 4 of "\1Ole"; the other
// bytes stay as they were.
TEST(StorageClassTest, ConversionMarkIsBitTwoOfTheFlagWord) {
    // An absent before means that the storage has no such stream yet. A stream of 7 bytes does not
    // reach the end of the flag word at 4 to 7 and is replaced by a new one of 20 bytes. In the
    // longer streams only byte 4 changes, 0x01 to 0x05 or back, while 0x04 in byte 7 and the
    // trailing 0xAA stay.
    struct Case {
        const char* name;
        std::optional<Bytes> before;
        bool convert;
        Bytes after;
    };
    const Case cases[] = {
        {"a new stream", std::nullopt, true, Join({{0x01, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00}, Bytes(12, 0)})},
        {"a stream too short for the flags", Bytes{1, 2, 3, 4, 5, 6, 7}, true,
         Join({{0x01, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00}, Bytes(12, 0)})},
        {"set among other flags", Bytes{9, 9, 9, 9, 0x01, 0x00, 0x00, 0x04, 0xAA}, true,
         Bytes{9, 9, 9, 9, 0x05, 0x00, 0x00, 0x04, 0xAA}},
        {"cleared among other flags", Bytes{9, 9, 9, 9, 0x05, 0x00, 0x00, 0x04, 0xAA}, false,
         Bytes{9, 9, 9, 9, 0x01, 0x00, 0x00, 0x04, 0xAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IStorage> storage = NewStorage();
        if (c.before) PutStream(storage.Get(), kOleStreamName, *c.before);
        ASSERT_EQ(SetConvertStg(storage.Get(), c.convert), S_OK);
        EXPECT_EQ(StreamBytes(storage.Get(), kOleStreamName), c.after);
        EXPECT_EQ(GetConvertStg(storage.Get()), c.convert ? S_OK : S_FALSE);
    }
    // The mark in the flag word's top byte instead is not the conversion mark.
    ComPtr<IStorage> storage = NewStorage();
    // Byte 7 is the top byte, so 0x04 there is bit 26 of the word.
    PutStream(storage.Get(), kOleStreamName, Bytes{0, 0, 0, 0, 0, 0, 0, 0x04});
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
}

// A file moniker saved: its class, then the path as ANSI with little-endian counts and, when
// that lost characters, the path's UTF-16 units.
TEST(StorageClassTest, FileMonikerHasItsKnownBytes) {
    const Bytes classId{0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    // These 24 bytes follow the ANSI path whatever the path is.
    const Bytes afterAnsi = Join({{0xFF, 0xFF, 0xAD, 0xDE}, Bytes(20, 0)});
    struct Case {
        const char16_t* path;
        Bytes expected;
    };
    const Case cases[] = {
        {u"a.v", Join({classId, {0, 0, 4, 0, 0, 0, 'a', '.', 'v', 0}, afterAnsi, {0, 0, 0, 0}})},
        {u"\u00E9", Join({classId, {0, 0, 2, 0, 0, 0, '?', 0}, afterAnsi, {8, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0xE9, 0}})},
    };
    for (const Case& c : cases) {
        ComPtr<IMoniker> moniker;
        ASSERT_EQ(CreateFileMoniker(c.path, moniker.Out()), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(CreateMemoryStream(stream.Out()), S_OK);
        ASSERT_EQ(OleSaveToStream(moniker.Get(), stream.Get()), S_OK);
        EXPECT_EQ(ReadAll(stream.Get()), c.expected);
    }
}

TEST(StorageClassTest, ClassInStreamTakesSixteenBytes) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateMemoryStream(stream.Out()), S_OK);
    ASSERT_EQ(WriteClassStm(stream.Get(), kClassB), S_OK);
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream.Get()), kClassBBytes);
    // ReadAll leaves the position at the end, so the class can only be read after going back.
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    CLSID clsid{};
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kClassB);
    // The first read consumed all sixteen bytes, so a second one finds nothing left and must fail.
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), STG_E_READFAULT);
}

}  // namespace
