/*
 * Lets a test get a committed document in one call and then work on its storage. WriteDocument
 * goes through file, access and storage to the first commit, and PutText and TextOf reach the same
 * stream through the storage's root. A test must close each storage it is given, since the
 * teardown counts the handles left open.
 */
#pragma once
// A conversion library of its own and a temporary folder for each test, with helpers that write
// and read a text stream through a storage.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/convlib/conversion_library.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace plat {

// The create flag replaces a stream of the same name, so PutText can be called again on the same
// storage.
inline constexpr uint32_t kStreamWrite = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

inline ConverterDescription Native() {
    ConverterDescription native;
    native.name = u"KeltoV8.0";
    native.targetClass.className = u"VL Kelto";
    native.targetClass.version = 8;
    native.targetClass.converterName = native.name;
    return native;
}

// Returns nothing because the fatal assertions need a void function. They leave only this helper,
// and the calling test goes on.
inline void PutText(ConversionLibrary& library, int32_t storage, const char16_t* text) {
    ComPtr<IStorage> root;
    ASSERT_EQ(library.GetStorageInterface(storage, root), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(root->CreateStream(u"Text", kStreamWrite, stream.Out()), S_OK);
    uint32_t written = 0;
    const std::u16string_view view(text);
    // Stream sizes are in bytes, two for each UTF-16 unit.
    ASSERT_EQ(stream->Write(view.data(), static_cast<uint32_t>(view.size() * 2), &written), S_OK);
}

inline std::u16string TextOf(ConversionLibrary& library, int32_t storage) {
    ComPtr<IStorage> root;
    if (Failed(library.GetStorageInterface(storage, root))) return u"<none>";
    ComPtr<IStream> stream;
    if (Failed(root->OpenStream(u"Text", kStreamRead, stream.Out()))) return u"<none>";
    std::u16string text(64, u'\0');
    uint32_t got = 0;
    EXPECT_EQ(stream->Read(text.data(), 128, &got), S_OK);
    return text.substr(0, got / 2);
}

class ConversionLibraryTest : public ::testing::Test {
protected:
    // Runs while the library still exists, so a handle that a test forgot shows up as a failure of
    // that test.
    void TearDown() override { EXPECT_EQ(library.OpenHandleCount(), 0u); }
    std::u16string PathOf(const char* name) const { return Utf8ToUtf16((Folder() / name).string()); }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

    // Writes a new document with the text at path; the storage stays open with its lock.
    int32_t WriteDocument(const char* name, const char16_t* text) {
        int32_t file = kNoHandle;
        EXPECT_EQ(library.OpenFile(PathOf(name), true, file), S_OK);
        EXPECT_EQ(library.SetFileAccess(file, FileAccess::kEdit), S_OK);
        int32_t storage = kNoHandle;
        ClassInformation info;
        EXPECT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
        // An opened storage does not need the file handle any more: the text and the commit below
        // go through the storage alone.
        library.CloseFile(file);
        PutText(library, storage, text);
        EXPECT_EQ(library.CommitStorage(storage, u""), S_OK);
        return storage;
    }

    ConversionLibrary library;
    test_support::TempFolder folder_{"kelto-convlib"};
};

}  // namespace plat
