// The album through the system library over the host's album component: the album object held
// from its first use until a content request, DELETEALBUMLEAVES or a new album file lets it go;
// the two content slots; the companion application's close event.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/runtime/macro_error.h"
#include "host/objects/album_object.h"
#include "host/objects/host_objects.h"
#include "library/file/companion_close_event.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "platform/registry/registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/code_page.h"
#include "platform/transfer/ole_data_object.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "platform/win/named_events.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// SETALBUMFILENAME stores the album's path as the value Album under this key of the current user;
// StoredAlbumFile reads it back from the test's own registry.
constexpr std::u16string_view kFiles = u"SOFTWARE\\VizaRidire\\KELTOHOME\\1.0\\USER\\System\\General\\File";

// The compound-file image of an empty storage: a content the host's album can hand out.
std::vector<uint8_t> StorageImage() {
    plat::StgMedium medium;
    medium.tymed = plat::TYMED_ISTORAGE;
    // This function returns a value, so it checks with EXPECT; gtest's ASSERT macros compile only
    // in functions that return void.
    EXPECT_EQ(plat::CreateMemoryStorage(&medium.storage), plat::S_OK);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(plat::MediumToBytes(medium, &bytes), plat::S_OK);
    // The bytes are a full copy by now, so the storage can go before they are returned.
    plat::ReleaseStgMedium(&medium);
    return bytes;
}

// Gives each test its own registry and folder. The members' order matters: objects_ is destroyed
// after the destructor's body and before registry_, so the library calls made in that body still
// find their host objects.
class AlbumTest : public ::testing::Test {
protected:
    AlbumTest() {
        // The registry installed before is kept so that the destructor can put it back.
        previous_ = plat::InstallRegistry(&registry_);
        // The test's name is part of the folder's name, so two tests of one run do not read each
        // other's album files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("album_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~AlbumTest() override {
        // The library holds the album between calls. It is let go here, first, while the host
        // objects and the test's registry still exist; otherwise the next test could start with
        // this one's album.
        CallProcedure(u"DELETEALBUMLEAVES", nullptr);
        std::filesystem::remove_all(folder_);
        // This must happen before registry_ is destroyed, or the installed pointer would refer to
        // a dead object.
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // Writes the bytes as they are, without checking that they form an album, so damaged files can
    // be made with it too. The path comes back in UTF-16, ready for a macro argument.
    std::u16string WriteAlbum(const char* name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = folder_ / name;
        EXPECT_EQ(plat::ReplaceFileAtomically(path.string(), bytes, plat::NewFileAccess::Private), 0);
        return plat::Utf8ToUtf16(path.string());
    }
    // A missing value and one that is no string give two marker texts that cannot equal a file
    // path, so a failed comparison shows which of the two happened.
    std::u16string StoredAlbumFile() {
        plat::RegistryValue value;
        if (registry_.QueryValue(plat::RegistryRoot::CurrentUser, kFiles, u"Album", value) != plat::RegStatus::Success) {
            return u"<none>";
        }
        return value.AsString() ? *value.AsString() : u"<other>";
    }
    // Asking for the album counts as a use: if the library holds none, this call loads it. The
    // returned pointer outlives the local macro value it was taken from.
    static plat::ComPtr<kelto::CDispatchPart> Leaves() {
        CMacroValue album;
        CallProcedure(u"GETALBUMLEAVES", &album);
        EXPECT_EQ(album.GetType(), kelto::macro_type::kObject);
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(album.GetObject()));
    }
    static int32_t Member(kelto::CDispatchPart& album, const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(GetPropertyByName(album, name, value));
        return value.ToLong();
    }
    // Goes through Leaves, so after a release this call itself causes the load that it then
    // reports. The count carries on from one album object to the next.
    static int32_t LoadCount() { return Member(*Leaves(), u"LoadCount"); }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    const khost::HostObjects objects_;
    std::filesystem::path folder_;
};

TEST_F(AlbumTest, AlbumIsHeldUntilARequestOrDeleteAndAFileChangeLoadsFirst) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    const std::vector<uint8_t> image = StorageImage();
    const std::u16string file = WriteAlbum("leaves.alb", khost::AlbumFileBytes({{u"挨拶", image}, {u"結び", image}}));

    CallProcedure(u"SETALBUMFILENAME", nullptr, CMacroArgSpec().SetWide(file.c_str()));
    EXPECT_EQ(StoredAlbumFile(), file);
    // The new file was read and the album let go: the next use reads the stored file again.
    const plat::ComPtr<kelto::CDispatchPart> first = Leaves();
    const int32_t loads = Member(*first, u"LoadCount");
    EXPECT_EQ(Member(*first, u"Count"), 2);
    // The same object and an unchanged count show that the album is held between uses and not read
    // again.
    EXPECT_EQ(Leaves().Get(), first.Get());
    EXPECT_EQ(LoadCount(), loads);

    // A request finds its leaf, or leaves the content empty; either way the album goes.
    CMacroValue content;
    CallProcedure(u"ONREQUESTALBUMCONTENT", nullptr, CMacroArgSpec().SetWide(u"結び"), CMacroArgSpec().SetValueRef(&content));
    EXPECT_NE(content.GetType(), kelto::macro_type::kEmpty);
    // The request was served from the held album without a load and then let it go. This call
    // loads a new object, so the count below is one higher, not two.
    EXPECT_NE(Leaves().Get(), first.Get());
    EXPECT_EQ(LoadCount(), loads + 1);
    content.Clear();
    // A value is put in first, so finding it empty afterwards proves that a request without a
    // matching leaf clears the content instead of leaving it alone.
    content.SetLong(7);
    CallProcedure(u"ONREQUESTALBUMCONTENT", nullptr, CMacroArgSpec().SetWide(u"なし"), CMacroArgSpec().SetValueRef(&content));
    EXPECT_TRUE(kelto::IsEmptyValue(content));
    EXPECT_EQ(LoadCount(), loads + 2);

    CallProcedure(u"DELETEALBUMLEAVES", nullptr);
    // Nothing has asked for the album since the delete, so the third load comes from LoadCount
    // itself.
    EXPECT_EQ(LoadCount(), loads + 3);

    // A damaged album file is refused before its name is stored; a truncated count is no
    // allocation the file cannot back.
    std::vector<uint8_t> damaged = khost::AlbumFileBytes({{u"挨拶", image}});
    // One byte short: the header and the leaf's name are whole, but the content ends before its
    // stated size.
    damaged.resize(damaged.size() - 1);
    // After the four signature bytes the count reads 0x7FFFFFFF in little-endian order, with no
    // leaf behind it.
    std::vector<uint8_t> huge = {'K', 'A', 'L', 'B', 0xFF, 0xFF, 0xFF, 0x7F};
    for (const auto& [name, bytes] : {std::pair{"damaged.alb", damaged}, std::pair{"huge.alb", huge}}) {
        const std::u16string bad = WriteAlbum(name, bytes);
        EXPECT_THROW(CallProcedure(u"SETALBUMFILENAME", nullptr, CMacroArgSpec().SetWide(bad.c_str())),
                     kelto::CMacroException);
        // The exception is caught by the macro above, but the library's error state is separate
        // and is cleared before the next call.
        kelto::ResetMacroError();
        EXPECT_EQ(StoredAlbumFile(), file);
    }
    // After both refusals the album is still the one from leaves.alb, with its two leaves.
    EXPECT_EQ(Member(*Leaves(), u"Count"), 2);
}

// A frame selection's content (the frame object, no document object) becomes a leaf that offers
// the frame object back; an album holding one is written with each leaf's kind, an album of
// document objects alone in the first form; an unknown kind is no album file.
TEST_F(AlbumTest, FrameLeavesKeepTheirKindInTheFileAndOfferTheFrameObjectBack) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    const std::vector<uint8_t> image = StorageImage();
    // The album starts empty, so the leaf added below is the first one and Item finds it under 1;
    // items count from one, not zero.
    const std::u16string file = WriteAlbum("frames.alb", khost::AlbumFileBytes({}));
    CallProcedure(u"SETALBUMFILENAME", nullptr, CMacroArgSpec().SetWide(file.c_str()));
    // Attach takes over the reference that new created, so no extra one is left over when the
    // pointer goes.
    auto frames = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    plat::StgMedium medium;
    ASSERT_EQ(plat::MediumFromBytes(image, plat::TYMED_ISTORAGE, &medium), plat::S_OK);
    const uint32_t frameFormat = plat::RegisterClipboardFormat(u"Kelto枠オブジェクト");
    frames->CacheData(frameFormat, &medium);
    const plat::ComPtr<kelto::CDispatchPart> album = Leaves();
    EXPECT_TRUE(CallMethodByName(*album, u"Add", nullptr, CMacroArgSpec().SetWide(u"枠"),
                                 CMacroArgSpec().SetUnknown(frames.Get())));
    CMacroValue leaf;
    ASSERT_TRUE(CallMethodByName(*album, u"Item", &leaf, CMacroArgSpec().SetLong(1)));
    CMacroValue content;
    ASSERT_TRUE(GetPropertyByName(*kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(leaf.GetObject())),
                                  u"Content", content));
    plat::COleDataObject offered;
    // The interface pointer here is a temporary, while content stays in scope and keeps hold of
    // the object during the check below.
    offered.Attach(plat::QueryInterfaceOrNull<plat::IDataObject>(content.GetObject(), plat::IID_IDataObject).Get());
    EXPECT_TRUE(offered.IsDataAvailable(frameFormat));

    const std::vector<khost::AlbumLeaf> documents = {{u"文書", image}};
    EXPECT_EQ(khost::AlbumFileBytes(documents)[3], 'B');
    // The third value sets the leaf's kind; the leaves that leave it out take the document kind.
    // One frame leaf is enough to switch the whole file to the form marked '2'.
    const std::vector<khost::AlbumLeaf> mixed = {{u"文書", image}, {u"枠", image, khost::AlbumContentKind::kFrames}};
    std::vector<uint8_t> bytes = khost::AlbumFileBytes(mixed);
    EXPECT_EQ(bytes[3], '2');
    std::vector<khost::AlbumLeaf> read;
    ASSERT_TRUE(khost::ReadAlbumFileBytes(bytes, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].kind, khost::AlbumContentKind::kFrames);
    EXPECT_EQ(read[1].content, image);
    // The offset is 16: four signature bytes, four for the count, four for the name's length and
    // two UTF-16 characters of two bytes each.
    bytes[4 + 4 + 4 + 2 * 2] = 7;  // the first leaf's kind
    EXPECT_FALSE(khost::ReadAlbumFileBytes(bytes, read));
    // The vector still held the two leaves of the successful read, so this shows that a refused
    // file also clears the output.
    EXPECT_TRUE(read.empty());
}

TEST_F(AlbumTest, ContentSlotsHoldOneReferenceEach) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    const plat::ComPtr<kelto::CDispatchPart> object = kelto::AdoptDispatch(new khost::CAlbumObject);
    // Release returns the count that remains, so a matched AddRef and Release reads the number of
    // references without changing it.
    const auto references = [&] {
        object->AddRef();
        return object->Release();
    };
    const uint32_t alone = references();
    for (const char16_t* setter : {u"SETALBUMCONTENT", u"SETSELECTEDCONTENT"}) {
        CallProcedure(setter, nullptr, CMacroArgSpec().SetObject(object.Get()));
        // Setting the same object again must release the reference the slot already had; a slot
        // that only added one would stand at alone + 2.
        CallProcedure(setter, nullptr, CMacroArgSpec().SetObject(object.Get()));
        EXPECT_EQ(references(), alone + 1) << plat::Utf16ToUtf8(setter);
        // A value that is no object empties the slot and gives its reference back.
        CallProcedure(setter, nullptr, CMacroArgSpec().SetLong(0));
        EXPECT_EQ(references(), alone) << plat::Utf16ToUtf8(setter);
    }
    CallProcedure(u"SETALBUMCONTENT", nullptr, CMacroArgSpec().SetObject(object.Get()));
    CMacroValue kept;
    CallProcedure(u"GETALBUMCONTENT", &kept);
    EXPECT_EQ(kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(kept.GetObject())).Get(), object.Get());
    kept.Clear();
    CallProcedure(u"SETALBUMCONTENT", nullptr, CMacroArgSpec().SetLong(0));
    CallProcedure(u"GETALBUMCONTENT", &kept);
    EXPECT_TRUE(kelto::IsEmptyValue(kept));
}

TEST_F(AlbumTest, ClosingACompanionDocumentSetsTheEventOfItsPath) {
    ASSERT_EQ(objects_.SystemLibraryResult(), plat::S_OK);
    // The event's name is the path with forward slashes, since Windows reads a backslash in an
    // object name as a namespace separator. In the Japanese code page the second byte of ソ is
    // 0x5C, the backslash's own code, so slashes replaced after the conversion would break that
    // character.
    const std::string name = *plat::Utf16ToCodePage(plat::kJapaneseCodePage, u"C:/文書/ソフト.qxw");
    // The event must exist before the call, because the procedure sets an existing event and does
    // nothing when there is none.
    const plat::win::EventHandle event = plat::win::CreateNamedEvent(name);
    EXPECT_EQ(CompanionCloseEventName(u"C:\\文書\\ソフト.qxw"), name);
    CallProcedure(u"DIZEZ_QAMINFORMCLOSEDOCUMENT", nullptr, CMacroArgSpec().SetWide(u"C:\\文書\\ソフト.qxw"));
    EXPECT_TRUE(plat::win::IsNamedEventSet(event));
    // No such event, a name over 511 bytes, a character the code page has no form for: nothing.
    CallProcedure(u"DIZEZ_QAMINFORMCLOSEDOCUMENT", nullptr, CMacroArgSpec().SetWide(u"C:\\other.qxw"));
    EXPECT_EQ(CompanionCloseEventName(std::u16string(512, u'a')), std::nullopt);
    EXPECT_EQ(CompanionCloseEventName(std::u16string(511, u'a')), std::string(511, 'a'));
    EXPECT_EQ(CompanionCloseEventName(u"C:\\\U0001F600.qxw"), std::nullopt);
    EXPECT_TRUE(plat::win::CloseEventHandle(event));
    // A named event lives as long as some handle to it is open. That it can no longer be opened
    // shows that the procedure left no handle of its own behind.
    EXPECT_EQ(plat::win::OpenNamedEvent(plat::win::kEventModifyState, false, name), 0u);
}

}  // namespace
}  // namespace klib::test
