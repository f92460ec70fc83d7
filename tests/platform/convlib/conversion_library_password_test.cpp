#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/convlib/library_stream.h"
#include "platform/convlib/password_verifier.h"
#include "platform/storage/compound_file.h"
#include "tests/platform/convlib/conversion_library_fixture.h"
#include "tests/support/file_content.h"

namespace plat {
namespace {

namespace di = document_item;
namespace lib = library_error;

constexpr std::u16string_view kPassword = u"合言葉word";

class ConversionLibraryPasswordTest : public ConversionLibraryTest {
protected:
    int32_t OpenPath(const char* name) {
        int32_t file = kNoHandle;
        EXPECT_EQ(library.OpenFile(PathOf(name), true, file), S_OK);
        EXPECT_EQ(library.SetFileAccess(file, FileAccess::kEdit), S_OK);
        return file;
    }
    // Writes name through a new storage on file, which the call closes.
    void CommitThrough(int32_t file, const char16_t* text) {
        int32_t storage = kNoHandle;
        ClassInformation info;
        ASSERT_EQ(library.OpenStorage(file, Native(), storage, info), S_OK);
        library.CloseFile(file);
        PutText(library, storage, text);
        ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
        library.CloseStorage(storage);
    }
    // Whether the file at name (a save target when missing) holds a password and whether `tried` matches it.
    std::pair<bool, bool> Check(const char* name, std::u16string_view tried) {
        int32_t file = kNoHandle;
        EXPECT_EQ(library.OpenFile(PathOf(name), true, file), S_OK);
        bool has = false;
        bool matches = true;
        EXPECT_EQ(library.HasPassword(file, has), S_OK);
        EXPECT_EQ(library.CheckPassword(file, tried, matches), S_OK);
        std::vector<uint8_t> protection;
        EXPECT_EQ(library.GetItem(file, di::kProtection, protection), S_OK);
        EXPECT_EQ(protection, (std::vector<uint8_t>{static_cast<uint8_t>(has ? di::kProtectionPasswordSet : 0), 0, 0, 0}));
        library.CloseFile(file);
        return {has, matches};
    }
    // The verifier stream of the document at name as the file holds it.
    std::vector<uint8_t> VerifierOf(const char* name) {
        ComPtr<IStorage> root;
        EXPECT_EQ(OpenCompoundFile((Folder() / name).string(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.Out()), S_OK);
        std::vector<uint8_t> bytes;
        if (root) { EXPECT_EQ(ReadLibraryStream(root.Get(), kPasswordVerifierStream, 1024, bytes), S_OK); }
        return bytes;
    }
};

TEST_F(ConversionLibraryPasswordTest, OnlyTheRightPasswordMatchesAndTheFileNeverHoldsIt) {
    const int32_t file = OpenPath("a.qkd");
    ASSERT_EQ(library.SetPassword(file, kPassword), S_OK);
    CommitThrough(file, u"一");
    EXPECT_EQ(Check("a.qkd", kPassword), std::make_pair(true, true));
    EXPECT_EQ(Check("a.qkd", u"合言葉Word"), std::make_pair(true, false));
    EXPECT_EQ(Check("a.qkd", u""), std::make_pair(true, false));

    const std::string bytes = test_support::FileContent(Folder() / "a.qkd");
    const std::string utf16(reinterpret_cast<const char*>(kPassword.data()), kPassword.size() * 2);
    EXPECT_EQ(bytes.find(utf16), std::string::npos);
    EXPECT_EQ(bytes.find("word"), std::string::npos);
    EXPECT_EQ(bytes.find("合言葉"), std::string::npos);

    library.CloseStorage(WriteDocument("plain.qkd", u"二"));
    EXPECT_EQ(Check("plain.qkd", kPassword), std::make_pair(false, false));
    EXPECT_EQ(Check("missing.qkd", kPassword), std::make_pair(false, false));
}

TEST_F(ConversionLibraryPasswordTest, SavesKeepTheDocumentsSettingUntilAnotherIsSet) {
    int32_t file = OpenPath("a.qkd");
    ASSERT_EQ(library.SetPassword(file, kPassword), S_OK);
    CommitThrough(file, u"一");

    // A plain save back into the file keeps the password.
    file = OpenPath("a.qkd");
    int32_t kept = kNoHandle;
    ClassInformation info;
    ASSERT_EQ(library.OpenStorage(file, Native(), kept, info), S_OK);
    library.CloseFile(file);
    int32_t target = kNoHandle;
    ASSERT_EQ(library.DeriveStorage(kept, kNoHandle, Native(), target, info), S_OK);
    PutText(library, target, u"二");
    ASSERT_EQ(library.CommitStorage(target, u""), S_OK);
    ASSERT_EQ(library.MergeIntoSource(target), S_OK);
    EXPECT_EQ(Check("a.qkd", kPassword), std::make_pair(true, true));

    // A save as another file takes the kept document's setting along.
    file = OpenPath("b.qkd");
    ASSERT_EQ(library.CopyPasswordSetting(kept, file), S_OK);
    ASSERT_EQ(library.DeriveStorage(kept, file, Native(), target, info), S_OK);
    ASSERT_EQ(library.CommitStorage(target, u""), S_OK);
    library.CloseStorage(target);
    EXPECT_EQ(Check("b.qkd", kPassword), std::make_pair(true, true));

    // An empty password clears the setting at the next commit on the file.
    ASSERT_EQ(library.SetPassword(file, u""), S_OK);
    CommitThrough(file, u"三");
    EXPECT_EQ(Check("b.qkd", kPassword), std::make_pair(false, false));

    // Copying the setting of a document without one clears it too.
    const int32_t plain = WriteDocument("plain.qkd", u"四");
    file = OpenPath("a.qkd.copy");
    ASSERT_EQ(library.SetPassword(file, kPassword), S_OK);
    ASSERT_EQ(library.CopyPasswordSetting(plain, file), S_OK);
    CommitThrough(file, u"五");
    EXPECT_EQ(Check("a.qkd.copy", kPassword), std::make_pair(false, false));
    EXPECT_EQ(library.CopyPasswordSetting(plain, plain), lib::kBadHandle);
    library.CloseStorage(plain);
    library.CloseStorage(kept);
}

// After a password matched, the file's next commit keeps the document's own verifier of it (the
// same salt and hash: nothing is hashed again), whatever setting the handle had before.
TEST_F(ConversionLibraryPasswordTest, AMatchedPasswordKeepsTheDocumentsVerifier) {
    int32_t file = OpenPath("a.qkd");
    ASSERT_EQ(library.SetPassword(file, kPassword), S_OK);
    CommitThrough(file, u"一");
    const std::vector<uint8_t> verifier = VerifierOf("a.qkd");
    ASSERT_FALSE(verifier.empty());

    file = OpenPath("a.qkd");
    ASSERT_EQ(library.SetPassword(file, u"別の合言葉"), S_OK);
    bool matches = false;
    ASSERT_EQ(library.CheckPassword(file, kPassword, matches), S_OK);
    ASSERT_TRUE(matches);
    ASSERT_EQ(library.KeepDocumentPassword(file), S_OK);
    CommitThrough(file, u"二");
    EXPECT_EQ(VerifierOf("a.qkd"), verifier);
    EXPECT_EQ(Check("a.qkd", kPassword), std::make_pair(true, true));

    EXPECT_EQ(library.KeepDocumentPassword(file), lib::kBadHandle);  // closed by CommitThrough
}

TEST_F(ConversionLibraryPasswordTest, AMalformedVerifierIsBadDataAndNeverAMatch) {
    const int32_t storage = WriteDocument("a.qkd", u"一");
    ComPtr<IStorage> root;
    ASSERT_EQ(library.GetStorageInterface(storage, root), S_OK);
    const std::string forged = std::string("\x00\x01", 2) + "$argon2id$v=19$m=4194304,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g";
    // The commit writes the document's own setting (none), so the forged stream goes in afterwards.
    ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
    ASSERT_EQ(WriteLibraryStream(root.Get(), kPasswordVerifierStream,
                                 std::span(reinterpret_cast<const uint8_t*>(forged.data()), forged.size())),
              S_OK);
    ASSERT_EQ(root->Commit(0), S_OK);
    root.Reset();
    library.CloseStorage(storage);

    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("a.qkd"), false, file), S_OK);
    bool has = false;
    bool matches = true;
    EXPECT_EQ(library.HasPassword(file, has), STG_E_DOCFILECORRUPT);
    EXPECT_EQ(library.CheckPassword(file, u"x", matches), STG_E_DOCFILECORRUPT);
    EXPECT_TRUE(matches);  // untouched: a failure is no answer
    library.CloseFile(file);
}

}  // namespace
}  // namespace plat
