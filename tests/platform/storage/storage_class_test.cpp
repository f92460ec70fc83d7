#include "platform/storage/storage_class.h"

#include <gtest/gtest.h>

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

Bytes CompObjBytes(IStorage* storage) {
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(kCompObjStreamName, kRead, stream.Out()), S_OK);
    return ReadAll(stream.Get());
}

TEST(StorageClassTest, FormatAndUserTypeRoundTrip) {
    const uint32_t registered = RegisterClipboardFormat(u"Storage Class Test Format");
    const std::optional<std::u16string> types[] = {std::nullopt, u"Plain type", u"\u6587\u66F8 type"};
    for (const uint32_t format : {0u, 8u, registered}) {
        for (const auto& type : types) {
            SCOPED_TRACE(format);
            ComPtr<IStorage> storage = NewStorage();
            ASSERT_EQ(WriteClassStg(storage.Get(), kClassA), S_OK);
            ASSERT_EQ(WriteFmtUserTypeStg(storage.Get(), format, type ? type->c_str() : nullptr), S_OK);
            uint32_t readFormat = 12345;
            std::u16string readType = u"stale";
            ASSERT_EQ(ReadFmtUserTypeStg(storage.Get(), &readFormat, &readType), S_OK);
            EXPECT_EQ(readFormat, format);
            EXPECT_EQ(readType, type.value_or(u""));
            CLSID clsid{};
            EXPECT_EQ(ReadClassStg(storage.Get(), &clsid), S_OK);
            EXPECT_EQ(clsid, kClassA);
        }
    }
}

TEST(StorageClassTest, DamagedDescriptionIsRefusedWithoutReadingPastIt) {
    ComPtr<IStorage> storage = NewStorage();
    uint32_t format = 0;
    EXPECT_EQ(ReadFmtUserTypeStg(storage.Get(), &format, nullptr), STG_E_FILENOTFOUND);

    ASSERT_EQ(WriteFmtUserTypeStg(storage.Get(), RegisterClipboardFormat(u"Damage Test"), u"Type"), S_OK);
    const Bytes whole = CompObjBytes(storage.Get());
    // Header 28, ANSI type 4 + 5, ANSI format 4 + 12: shorter than that is damaged; a stream
    // cut after the ANSI half still reads.
    constexpr size_t kAnsiEnd = 28 + 9 + 16;
    for (size_t length = 0; length < whole.size(); ++length) {
        PutStream(storage.Get(), kCompObjStreamName, Bytes(whole.begin(), whole.begin() + length));
        std::u16string type;
        const HRESULT hr = ReadFmtUserTypeStg(storage.Get(), &format, &type);
        if (length < kAnsiEnd) {
            EXPECT_EQ(hr, STG_E_DOCFILECORRUPT) << length;
        } else if (hr == S_OK) {
            EXPECT_EQ(type, u"Type") << length;
        }
    }
    // A length field far beyond the data.
    Bytes huge = whole;
    huge[28] = 0xFF;
    huge[31] = 0x7F;
    PutStream(storage.Get(), kCompObjStreamName, huge);
    EXPECT_EQ(ReadFmtUserTypeStg(storage.Get(), &format, nullptr), STG_E_DOCFILECORRUPT);
}

TEST(StorageClassTest, ConversionMarkSetsAndClears) {
    ComPtr<IStorage> storage = NewStorage();
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
    EXPECT_EQ(SetConvertStg(storage.Get(), false), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(kOleStreamName, kRead, stream.Out()), STG_E_FILENOTFOUND);

    EXPECT_EQ(SetConvertStg(storage.Get(), true), S_OK);
    EXPECT_EQ(GetConvertStg(storage.Get()), S_OK);
    EXPECT_EQ(SetConvertStg(storage.Get(), false), S_OK);
    EXPECT_EQ(GetConvertStg(storage.Get()), S_FALSE);
    EXPECT_EQ(GetConvertStg(nullptr), E_INVALIDARG);
}

TEST(StorageClassTest, ClassInStreamTakesSixteenBytes) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateMemoryStream(stream.Out()), S_OK);
    ASSERT_EQ(WriteClassStm(stream.Get(), kClassB), S_OK);
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream.Get()),
              (Bytes{0xBE, 0xBA, 0xFE, 0xCA, 0x01, 0x00, 0x02, 0x00, 8, 7, 6, 5, 4, 3, 2, 1}));
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    CLSID clsid{};
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), S_OK);
    EXPECT_EQ(clsid, kClassB);
    EXPECT_EQ(ReadClassStm(stream.Get(), &clsid), STG_E_READFAULT);
}

}  // namespace
