// File monikers saved into a stream and read back, and the damaged streams the reader refuses.

#include "platform/storage/ole_moniker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/storage_result.h"

namespace plat {
namespace {

// Returns the complete stream that OleSaveToStream produces. Saving leaves the position behind the
// data, hence the seek before reading. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<uint8_t> SavedBytes(const std::u16string& path) {
    ComPtr<IMoniker> moniker;
    EXPECT_EQ(CreateFileMoniker(path.c_str(), moniker.Out()), S_OK);
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateMemoryStream(stream.Out()), S_OK);
    EXPECT_EQ(OleSaveToStream(moniker.Get(), stream.Get()), S_OK);
    StatStg stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    std::vector<uint8_t> bytes(stat.size);
    uint32_t read = 0;
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), S_OK);
    return bytes;
}

// Hands back the loader's result so that callers can check failures; name is written only when
// loading succeeds.
HRESULT Load(const std::vector<uint8_t>& bytes, std::u16string* name) {
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateMemoryStream(stream.Out()), S_OK);
    uint32_t written = 0;
    // An empty vector may have a null data pointer, so nothing is written and the stream stays
    // empty.
    if (!bytes.empty()) EXPECT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), S_OK);
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IMoniker> moniker;
    const HRESULT hr = OleLoadFromStream(stream.Get(), moniker.Out());
    if (Succeeded(hr)) EXPECT_EQ(moniker->GetDisplayName(name), S_OK);
    return hr;
}

TEST(OleMoniker, FileMonikersReadBackAsSaved) {
    for (const std::u16string path : {u"C:\\Pictures\\linked.ktp", u"C:\\\u5199\u771f\\\u7dd1.ktp", u""}) {
        // Preset so that the empty path proves something: the name must really have been
        // overwritten with "".
        std::u16string name = u"unset";
        EXPECT_EQ(Load(SavedBytes(path), &name), S_OK);
        EXPECT_EQ(name, path);
    }
}

TEST(OleMoniker, DamagedStreamsAreRefused) {
    const std::vector<uint8_t> ansi = SavedBytes(u"C:\\a.ktp");
    const std::vector<uint8_t> wide = SavedBytes(u"C:\\\u7dd1.ktp");
    // Offset 18 holds the four-byte count of the ANSI path. For "C:\a.ktp" that is 9, eight
    // characters and the null, with the text at 22 to 29 and the null at 30.
    constexpr size_t kAnsiLength = 16 + 2;  // after the class and the parent steps
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HRESULT result;
    };
    std::vector<Case> cases;
    // Works on its own copy, so ansi and wide stay intact and calls can be nested to change two
    // bytes.
    auto with = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    cases.push_back({"another class", with(ansi, 0, 0x04), STG_E_DOCFILECORRUPT});
    cases.push_back({"no name", with(with(ansi, kAnsiLength, 0), kAnsiLength + 1, 0), STG_E_DOCFILECORRUPT});
    // Setting the top byte makes the count 0x7F000009, which is refused as a value. The next case
    // claims 240 bytes, which is accepted as a count but runs past the end, so it gives a read
    // fault instead.
    cases.push_back({"a name longer than any", with(ansi, kAnsiLength + 3, 0x7F), STG_E_DOCFILECORRUPT});
    cases.push_back({"a name longer than the stream", with(ansi, kAnsiLength, 0xF0), STG_E_READFAULT});
    cases.push_back({"a name without its end", with(ansi, kAnsiLength + 4 + 8, 'x'), STG_E_DOCFILECORRUPT});
    // The last 22 bytes are a four-byte count, a two-byte field and eight UTF-16 units. The change
    // raises the count from 16 to 32, which no longer agrees with the size of 22 stored before it.
    cases.push_back({"a wide part of another size", with(wide, wide.size() - 22, 0x20), STG_E_DOCFILECORRUPT});
    std::vector<uint8_t> cut = wide;
    cut.resize(cut.size() - 1);
    cases.push_back({"cut short", cut, STG_E_READFAULT});
    cases.push_back({"empty", {}, STG_E_READFAULT});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string name;
        EXPECT_EQ(Load(c.bytes, &name), c.result);
    }
}

}  // namespace
}  // namespace plat
