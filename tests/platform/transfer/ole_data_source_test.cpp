// The data source and the OLE clipboard: cached and delayed formats, the answers for formats not
// offered, the round trip of every kind through the process clipboard, and the bounds on bytes
// that come from elsewhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/global_block.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage.h"
#include "platform/transfer/ole_clipboard.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/clipboard.h"

namespace plat {
namespace {

// Both lie in the range that Windows keeps for registered formats, 0xC000 to 0xFFFF, clear of
// predefined ones such as CF_TEXT.
constexpr uint32_t kDelayedFormat = 0xC100;
constexpr uint32_t kStorageFormat = 0xC101;

// Renders kDelayedFormat as "r" plus the count of renderings, and counts its own destruction.
class CountingSource final : public COleDataSource {
public:
    explicit CountingSource(int* destroyed) : destroyed_(destroyed) {}
    int renderings = 0;

protected:
    // Protected, so the source can't be deleted directly and goes with its last reference. The
    // counter it writes to must outlive it, which is why each test declares the counter first.
    ~CountingSource() override { ++*destroyed_; }
    bool OnRenderGlobalData(const FormatEtc& format, GlobalHandle* block) override {
        if (format.format != kDelayedFormat) return false;
        ++renderings;
        // The digit tells which rendering made the bytes: the first gives "r1". A reader that sees
        // "r1" twice therefore got the kept bytes, not a second rendering.
        const std::vector<uint8_t> bytes = {'r', static_cast<uint8_t>('0' + renderings)};
        if (*block != 0) return false;  // writing into a caller's block is not needed here
        *block = GlobalBlock::CopyOf(bytes).Release();
        return *block != 0;
    }

private:
    int* destroyed_;
};

// The + 1 takes in the terminating zero, which clipboard text carries: "ab" gives 3 bytes.
std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text) + 1); }

ComPtr<IStorage> StorageWithStream(const char16_t* name) {
    ComPtr<IStorage> storage;
    EXPECT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()), S_OK);
    uint32_t written = 0;
    EXPECT_EQ(stream->Write("abc", 3, &written), S_OK);
    return storage;
}

std::optional<std::vector<uint8_t>> ProcessClipboardBytes(uint32_t format) {
    if (!win::OpenClipboard(0)) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = win::GetClipboardData(format);
    // Closed before returning, whether or not the format was there, so that the next caller can
    // open the clipboard.
    static_cast<void>(win::CloseClipboard());
    return bytes;
}

TEST(OleDataSourceTest, AnswersEachFormatInTheKindsOffered) {
    int destroyed = 0;
    // Attach takes over the reference that new creates; adding another would keep the source alive
    // and the destruction count at 0.
    ComPtr<CountingSource> source = ComPtr<CountingSource>::Attach(new CountingSource(&destroyed));
    source->CacheGlobalData(CF_TEXT, GlobalBlock::CopyOf(Text("ab")).Release());
    source->DelayRenderData(kDelayedFormat);
    ComPtr<IStorage> storage = StorageWithStream(u"S");
    StgMedium medium;
    medium.tymed = TYMED_ISTORAGE;
    medium.storage = storage.Get();
    // The source takes over the medium together with one reference to the storage. This extra one
    // is for it, since the local pointer gives up its own when the test ends.
    storage->AddRef();
    source->CacheData(kStorageFormat, &medium);
    EXPECT_EQ(medium.tymed, TYMED_NULL) << "the source took the medium";

    struct Case {
        uint32_t format;
        uint32_t aspect;
        uint32_t tymed;
        HRESULT expected;
    };
    // Each refusal names what didn't match: a format never offered, a known format in another
    // aspect, or a known format in the wrong kind of medium. A request may name several kinds, as
    // the delayed one does, and is met if one of them is offered.
    const Case cases[] = {
        {CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
        {CF_TEXT, DVASPECT_CONTENT, TYMED_ISTORAGE, DV_E_TYMED},
        {CF_TEXT, 4, TYMED_HGLOBAL, DV_E_DVASPECT},
        {CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC},
        {kDelayedFormat, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM, S_OK},
        {kStorageFormat, DVASPECT_CONTENT, TYMED_ISTORAGE, S_OK},
        {kStorageFormat, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_TYMED},
    };
    for (const Case& c : cases) {
        const FormatEtc asked{c.format, c.aspect, -1, c.tymed};
        // The query must give the same answer as the fetch without rendering: were it to render,
        // the count checked after the loop would be 2.
        EXPECT_EQ(source->QueryGetData(asked), c.expected) << c.format;
        StgMedium got;
        EXPECT_EQ(source->GetData(asked, &got), c.expected) << c.format;
        if (c.expected != S_OK) { EXPECT_EQ(got.tymed, TYMED_NULL); }
        ReleaseStgMedium(&got);
    }
    EXPECT_EQ(source->renderings, 1) << "only the delayed format renders, once a request";

    // Each receiver gets its own copy of global memory; a storage is shared by reference.
    StgMedium first;
    StgMedium second;
    ASSERT_EQ(source->GetData({CF_TEXT, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &first), S_OK);
    ASSERT_EQ(source->GetData({CF_TEXT, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, &second), S_OK);
    EXPECT_NE(first.hGlobal, second.hGlobal);
    EXPECT_EQ(GlobalBytes(second.hGlobal), Text("ab"));
    ReleaseStgMedium(&first);
    ReleaseStgMedium(&second);

    std::vector<FormatEtc> formats;
    ASSERT_EQ(source->EnumFormats(&formats), S_OK);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[2].format, kStorageFormat);
    EXPECT_EQ(formats[2].tymed, TYMED_ISTORAGE);
    // Drops the last reference. A count of 0 here would mean that a request above had left one
    // behind.
    source.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(OleDataSourceTest, ClipboardRendersOnRequestThroughTheProcessClipboardAndLetsGoWhenEmptied) {
    int destroyed = 0;
    ComPtr<CountingSource> source = ComPtr<CountingSource>::Attach(new CountingSource(&destroyed));
    source->CacheGlobalData(CF_TEXT, GlobalBlock::CopyOf(Text("hi")).Release());
    source->DelayRenderData(kDelayedFormat);
    ComPtr<IStorage> storage = StorageWithStream(u"Body");
    StgMedium medium{TYMED_ISTORAGE, 0, 0, nullptr, storage.Get(), nullptr};
    storage->AddRef();
    source->CacheData(kStorageFormat, &medium);
    ASSERT_TRUE(source->SetClipboard());
    EXPECT_EQ(OleIsCurrentClipboard(source.Get()), S_OK);
    // Placing the source on the clipboard only announces its formats; bytes are made when a reader
    // asks.
    EXPECT_EQ(source->renderings, 0);

    // A reader in this process gets the source itself.
    COleDataObject reader;
    ASSERT_TRUE(reader.AttachClipboard());
    EXPECT_EQ(reader.DataObject(), static_cast<IDataObject*>(source.Get()));
    EXPECT_TRUE(reader.IsDataAvailable(kStorageFormat));
    // Lets go of the reader's hold on the source, so that the destruction checks below depend on
    // the clipboard alone.
    reader.Release();

    // A reader of the process clipboard gets bytes: text as set, the delayed format rendered once,
    // the storage as its compound-file image.
    EXPECT_EQ(ProcessClipboardBytes(CF_TEXT), Text("hi"));
    EXPECT_EQ(ProcessClipboardBytes(kDelayedFormat), (std::vector<uint8_t>{'r', '1'}));
    EXPECT_EQ(ProcessClipboardBytes(kDelayedFormat), (std::vector<uint8_t>{'r', '1'}));
    const std::optional<std::vector<uint8_t>> image = ProcessClipboardBytes(kStorageFormat);
    ASSERT_TRUE(image.has_value());
    ComPtr<IStorage> reopened;
    ASSERT_EQ(OpenMemoryStorage(*image, STGM_READ, reopened.Out()), S_OK);
    ComPtr<IStream> body;
    EXPECT_EQ(reopened->OpenStream(u"Body", STGM_READ | STGM_SHARE_EXCLUSIVE, body.Out()), S_OK);

    // Another program takes the clipboard over: the source is released.
    source.Reset();
    EXPECT_EQ(destroyed, 0) << "the clipboard still holds it";
    // The argument stands for another window as owner. Emptying is what releases the source, and
    // it must come before the new data is set.
    ASSERT_TRUE(win::OpenClipboard(5));
    ASSERT_TRUE(win::EmptyClipboard());
    ASSERT_TRUE(win::SetClipboardData(CF_TEXT, Text("other")));
    win::CloseClipboard();
    EXPECT_EQ(destroyed, 1);

    // The OLE clipboard now reads the bytes there, each in a block of exactly their size.
    ASSERT_TRUE(reader.AttachClipboard());
    // The block belongs to the caller, who must free it.
    const GlobalHandle text = reader.GetGlobalData(CF_TEXT);
    ASSERT_NE(text, 0u);
    EXPECT_EQ(GlobalBytes(text), Text("other"));
    EXPECT_TRUE(GlobalFree(text));
    EXPECT_FALSE(reader.IsDataAvailable(kDelayedFormat));
}

TEST(OleDataSourceTest, FlushKeepsEveryRenderedFormatAfterTheSourceGoes) {
    int destroyed = 0;
    ComPtr<CountingSource> source = ComPtr<CountingSource>::Attach(new CountingSource(&destroyed));
    source->DelayRenderData(kDelayedFormat);
    source->DelayRenderData(0xC1FF);  // rendered by no one: dropped at the flush
    ASSERT_TRUE(source->SetClipboard());
    // From here the clipboard alone holds the source. The flush asks for the delayed formats while
    // the source still lives, puts their bytes on the clipboard and then releases it, so the count
    // is 1 and "r1" can still be read.
    source.Reset();
    COleDataSource::FlushClipboard();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(OleIsCurrentClipboard(nullptr), S_FALSE);
    EXPECT_EQ(win::GetClipboardFormats(), std::vector<uint32_t>{kDelayedFormat});
    EXPECT_EQ(ProcessClipboardBytes(kDelayedFormat), (std::vector<uint8_t>{'r', '1'}));
}

TEST(OleDataSourceTest, BytesFromElsewhereMakeOnlyWhatTheyHold) {
    // Bytes that are no compound file never become a storage; global memory is their exact size.
    ASSERT_TRUE(win::OpenClipboard(6));
    ASSERT_TRUE(win::EmptyClipboard());
    // Seven bytes that begin as a compound file does but stop short, so a check of the first few
    // bytes alone would let them through.
    ASSERT_TRUE(win::SetClipboardData(kStorageFormat, {0xD0, 0xCF, 0x11, 0xE0, 1, 2, 3}));
    win::CloseClipboard();
    COleDataObject reader;
    ASSERT_TRUE(reader.AttachClipboard());
    StgMedium medium;
    const FormatEtc asStorage{kStorageFormat, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    EXPECT_FALSE(reader.GetData(kStorageFormat, &medium, &asStorage));
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    // The same bytes are refused as a storage but accepted as a stream, which needs no structure
    // inside them.
    const FormatEtc asStream{kStorageFormat, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    ASSERT_TRUE(reader.GetData(kStorageFormat, &medium, &asStream));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(MediumToBytes(medium, &bytes), S_OK);
    EXPECT_EQ(bytes.size(), 7u);
    ReleaseStgMedium(&medium);
    const GlobalHandle block = reader.GetGlobalData(kStorageFormat);
    EXPECT_EQ(GlobalSize(block), 7u);
    EXPECT_TRUE(GlobalFree(block));
}

}  // namespace
}  // namespace plat
