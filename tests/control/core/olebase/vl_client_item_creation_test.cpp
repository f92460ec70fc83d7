// The client item's creations from files (embedded and linked, the file's class known by its
// first bytes, its extension or the class a compound file records), from data as a static
// picture, the container document's insertions around them, and the item's conversions (icon,
// static, class, link source) and object descriptor; links from the source a data object names;
// embeddings of the object a data object offers.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/core/olebase/doc_data_source.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/olebase/vl_client_doc.h"
#include "control/core/olebase/vl_client_item.h"
#include "platform/base/global_block.h"
#include "platform/gfx/metafile.h"
#include "platform/objects/ole_file_objects.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/test_picture.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage_class.h"
#include "platform/storage/storage_result.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/utf16_string.h"
#include "tests/control/core/olebase/client_item_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// Adds to the client item fixture a temporary folder and helpers that fill it with plain or
// compound files, so that the creations run against real paths on disk. The conversion tests
// further down build on it as well.
class ItemCreationTest : public ClientItemTest {
protected:
    // A file of the folder holding bytes; its UTF-16 path.
    std::u16string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream in the next statement is a temporary, destroyed when that statement ends. The
        // bytes are therefore flushed and the file closed before its path is returned to a test
        // that opens it.
        const std::string path = (folder_.Path() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return Utf8ToUtf16(path);
    }
    // A compound file whose root records the class and holds the picture's "CONTENTS".
    std::u16string WriteCompoundFile(const std::string& name, const CLSID& clsid, const objects::PictureContents& contents) {
        // The class and the contents are both written before the commit. The storage is opened for
        // exclusive use, and root lets go of it on return, which has to happen before a test can
        // open the same file.
        const std::string path = (folder_.Path() / name).string();
        ComPtr<IStorage> root;
        EXPECT_EQ(CreateCompoundFile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.Out()), S_OK);
        EXPECT_EQ(WriteClassStg(root.Get(), clsid), S_OK);
        EXPECT_EQ(objects::WritePictureContents(root.Get(), contents), S_OK);
        EXPECT_EQ(root->Commit(0), S_OK);
        return Utf8ToUtf16(path);
    }
    // Sets just the extent and the colour, the two values the tests compare afterwards. The other
    // fields keep their defaults.
    static objects::PictureContents Picture(gfx::Size extent, gfx::Colour colour) {
        objects::PictureContents contents;
        contents.extent = extent;
        contents.colour = colour;
        return contents;
    }

    test_support::TempFolder folder_{"item-creation"};
};

// Runs every file through both creations, embedding and linking, each on a fresh item. The two can
// disagree, as an embedding has to load the file's contents while a link has to find a class for
// it.
TEST_F(ItemCreationTest, FilesBecomeObjectsOfTheirClass) {
    const objects::PictureContents red = Picture({6000, 2500}, gfx::MakeColour(0xD2, 0x50, 0x3C));
    const std::vector<uint8_t> pictureBytes = objects::EncodePictureContents(red);
    std::vector<uint8_t> shortPicture = pictureBytes;
    // Cut to 20 bytes, the picture can no longer be loaded, yet its class is still found.
    // Embedding it therefore fails with STG_E_DOCFILECORRUPT and not with MK_E_INVALIDEXTENSION,
    // while a link to it is made.
    shortPicture.resize(20);
    struct Case {
        const char* what;
        std::u16string path;
        HRESULT embedded;  // of CreateFromFile
        HRESULT linked;    // of CreateLinkToFile
    };
    // The embedding tells a file of no class (MK_E_INVALIDEXTENSION) from one that cannot be
    // opened (MK_E_CANTOPENFILE). The link reports CO_E_APPNOTFOUND for both.
    const Case cases[] = {
        {"by extension and first bytes", WriteFile("red.ktp", pictureBytes), S_OK, S_OK},
        {"by first bytes alone", WriteFile("red.dat", pictureBytes), S_OK, S_OK},
        {"a compound file by its class", WriteCompoundFile("red.bin", objects::kTestPictureClsid, red), S_OK, S_OK},
        {"damaged picture", WriteFile("short.ktp", shortPicture), STG_E_DOCFILECORRUPT, S_OK},
        {"no class takes it", WriteFile("notes.txt", {'h', 'e', 'l', 'l', 'o'}), MK_E_INVALIDEXTENSION, CO_E_APPNOTFOUND},
        {"compound file of no class", WriteCompoundFile("none.bin", GUID_NULL, red), MK_E_INVALIDEXTENSION,
         CO_E_APPNOTFOUND},
        {"missing", Utf8ToUtf16((folder_.Path() / "missing.ktp").string()), MK_E_CANTOPENFILE, CO_E_APPNOTFOUND},
    };
    // Both items get the same path, so a difference between their results comes from the kind of
    // creation and not from the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVlClientItem* embedded = NewItem();
        EXPECT_EQ(embedded->CreateFromFile(c.path.c_str(), nullptr), c.embedded);
        if (c.embedded == S_OK) {
            EXPECT_EQ(embedded->GetItemType(), CVlClientItem::kEmbeddedType);
            EXPECT_EQ(PictureOf(*embedded).Contents().colour, red.colour);
            EXPECT_EQ(embedded->GetItemExtent(), red.extent);
            EXPECT_EQ(embedded->GetPresentation().tymed, TYMED_MFPICT);
            // The object is loaded but not running or open: creating it from a file starts no
            // editing.
            EXPECT_EQ(embedded->GetItemState(), plat::COleClientItem::kLoadedState);
        } else {
            EXPECT_FALSE(embedded->HasObject());
        }
        CVlClientItem* linked = NewItem();
        EXPECT_EQ(linked->CreateLinkToFile(c.path.c_str(), nullptr), c.linked);
        if (c.linked == S_OK) {
            EXPECT_EQ(linked->GetItemType(), CVlClientItem::kLinkType);
            std::u16string source;
            ASSERT_EQ(PictureOf(*linked).GetSourceDisplayName(&source), S_OK);
            EXPECT_EQ(source, c.path);
            EXPECT_EQ(linked->GetPresentation().tymed, TYMED_MFPICT);
            // A link shows its source's picture while the source can be read.
            if (c.embedded == S_OK) EXPECT_EQ(linked->GetItemExtent(), red.extent);
        } else {
            EXPECT_FALSE(linked->HasObject());
        }
    }
    // A null path is turned down as an argument error by both creations, apart from the errors
    // about files above.
    CVlClientItem* item = NewItem();
    EXPECT_EQ(item->CreateFromFile(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(item->CreateLinkToFile(nullptr, nullptr), E_INVALIDARG);
}

// Takes an object through a full round trip: file, object, item storage, copied storage, second
// object. The second item never sees the file, so a matching picture must have come through the
// storage.
TEST_F(ItemCreationTest, FileObjectsSaveIntoTheirStorageAndLoadBack) {
    const objects::PictureContents green = Picture({4000, 4000}, gfx::MakeColour(0x3C, 0xA0, 0x50));
    const std::u16string path = WriteFile("green.ktp", objects::EncodePictureContents(green));
    CVlClientItem* item = NewItem();
    ASSERT_EQ(item->CreateFromFile(path.c_str(), nullptr), S_OK);
    // Writes the object into the item's storage. The copy below is made from that storage, so
    // without this step it would lack the object's data.
    item->CommitItemStorage();

    CVlClientItem* copy = NewItem();
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemoryStorage(storage.Out()), S_OK);
    ASSERT_EQ(item->GetItemStorage()->CopyTo({}, storage.Get()), S_OK);
    // The storage has to be set before LoadObject, which takes the object from it.
    copy->SetItemStorage(storage.Get());
    copy->LoadObject();
    EXPECT_EQ(PictureOf(*copy).Contents().colour, green.colour);
    EXPECT_EQ(PictureOf(*copy).Contents().extent, green.extent);
}

// A static item keeps a picture and no object. Asking for a bitmap stores a DIB, as the first case
// shows, while a metafile is kept as it is.
TEST_F(ItemCreationTest, StaticPicturesTakeTheDataAsADib) {
    const ComPtr<CTestPicture> source = CTestPicture::Create(objects::kTestPictureClsid, objects::PictureKind::kEmbedded,
                                                             {2540, 2540});
    // A borrowed pointer without a reference of its own; it is valid as long as source holds the
    // picture.
    IDataObject* data = static_cast<IDataObject*>(source.Get());
    struct Case {
        uint32_t asked;
        HRESULT result;
        uint32_t kept;  // the presentation's format
    };
    const Case cases[] = {
        {CF_BITMAP, S_OK, CF_DIB},
        {CF_DIB, S_OK, CF_DIB},
        {CF_METAFILEPICT, S_OK, CF_METAFILEPICT},
        {CF_ENHMETAFILE, OLE_E_BLANK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Pairs each format with its medium: the metafile picture with TYMED_MFPICT, the bitmap
        // with TYMED_GDI and the rest with global memory. The enhanced metafile is thus also asked
        // for as TYMED_HGLOBAL.
        const FormatEtc format{c.asked, DVASPECT_CONTENT, -1,
                               c.asked == CF_METAFILEPICT ? TYMED_MFPICT : c.asked == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL};
        CVlClientItem* item = NewItem();
        EXPECT_EQ(item->CreateStaticFromData(data, &format), c.result);
        // These two checks come before the result is looked at: the item counts as static and has
        // no object even when no picture could be taken.
        EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
        EXPECT_FALSE(item->HasObject());
        if (c.result != S_OK) {
            // After a failure the presentation stays empty, so there is no format or extent to
            // compare and the case ends here.
            EXPECT_EQ(item->GetPresentation().tymed, TYMED_NULL);
            continue;
        }
        EXPECT_EQ(item->GetPresentationFormat().format, c.kept);
        EXPECT_NE(item->GetItemStorage(), nullptr);
        EXPECT_EQ(item->GetItemExtent(), (gfx::Size{2540, 2540}));
    }
    CVlClientItem* item = NewItem();
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(item->CreateStaticFromData(nullptr, &dib), E_INVALIDARG);
    EXPECT_EQ(item->CreateStaticFromData(data, nullptr), E_INVALIDARG);
}

// Each insertion is an item creation wrapped by the document. On success the document gains one
// item, makes it current and becomes modified; on failure its count, current item and modified
// flag are as they were before the call.
TEST_F(ItemCreationTest, InsertionsKeepTheItemOnlyWhenItsCreationSucceeds) {
    const std::u16string picture = WriteFile("blue.ktp", objects::EncodePictureContents(objects::PictureContents{}));
    const std::u16string text = WriteFile("notes.txt", {'h', 'i'});
    CLSID testPicture{};
    ASSERT_EQ(TheClassRegistry().ClsidFromProgId(objects::kTestPictureProgId, testPicture), S_OK);
    // A well-formed class id that is not registered, so the failure comes from the lookup. The
    // null class in the table is refused earlier, as a bad argument.
    const CLSID unregistered{0x4B454C54, 0x7777, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 9}};
    const ComPtr<CTestPicture> source = CTestPicture::Create(objects::kTestPictureClsid, objects::PictureKind::kEmbedded,
                                                             {1000, 1000});
    const FormatEtc dib{CF_DIB, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const FormatEtc enhanced{CF_ENHMETAFILE, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    struct Case {
        const char* what;
        // Holding the call in a function delays it until the loop runs it. Calling it while the
        // table is built would insert all items at once, before the count in the loop is taken.
        // The captures by reference hold because the loop is in the same test.
        std::function<HRESULT()> insert;
        HRESULT result;
        // Compared only after a successful insertion; the failing cases put 0 here as filler.
        int32_t type;
        bool saved;  // the object saved into the item's storage (the class insertions do not commit)
    };
    const Case cases[] = {
        {"new", [&] { return document_.InsertNewItem(testPicture, nullptr, nullptr, false); }, S_OK,
         CVlClientItem::kEmbeddedType, false},
        {"object", [&] { return document_.InsertObject(testPicture, nullptr, nullptr, false); }, S_OK,
         CVlClientItem::kEmbeddedType, false},
        {"from file", [&] { return document_.InsertFromFile(picture.c_str(), nullptr, nullptr); }, S_OK,
         CVlClientItem::kEmbeddedType, true},
        {"link", [&] { return document_.InsertLinkToFile(picture.c_str(), nullptr, nullptr); }, S_OK,
         CVlClientItem::kLinkType, true},
        {"static", [&] { return document_.InsertStaticFromData(source.Get(), &dib); }, S_OK, CVlClientItem::kStaticType,
         false},
        {"unregistered class", [&] { return document_.InsertNewItem(unregistered, nullptr, nullptr, false); },
         REGDB_E_CLASSNOTREG, 0, false},
        {"null class", [&] { return document_.InsertObject(GUID_NULL, nullptr, nullptr, false); }, E_INVALIDARG, 0, false},
        {"file of no class", [&] { return document_.InsertFromFile(text.c_str(), nullptr, nullptr); },
         MK_E_INVALIDEXTENSION, 0, false},
        {"link to a file of no class", [&] { return document_.InsertLinkToFile(text.c_str(), nullptr, nullptr); },
         CO_E_APPNOTFOUND, 0, false},
        {"null path", [&] { return document_.InsertFromFile(nullptr, nullptr, nullptr); }, E_INVALIDARG, 0, false},
        {"static without the picture", [&] { return document_.InsertStaticFromData(source.Get(), &enhanced); },
         OLE_E_BLANK, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag and the current item are cleared before each case, since an earlier success
        // leaves both set and the checks after a failure would then trip over old state.
        document_.SetModifiedFlag(false);
        document_.SetCurrentItem(nullptr);
        const size_t before = document_.GetItemCount();
        EXPECT_EQ(c.insert(), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(document_.GetItemCount(), before);
            EXPECT_EQ(document_.GetCurrentItem(), nullptr);
            EXPECT_FALSE(document_.IsModified());
            continue;
        }
        ASSERT_EQ(document_.GetItemCount(), before + 1);
        CVlClientItem* item = document_.GetCurrentItem();
        // A new item goes to the end of the list, so its index is the count from before the
        // insertion.
        ASSERT_EQ(item, document_.GetClientItemAt(before));
        EXPECT_EQ(item->GetItemType(), c.type);
        EXPECT_TRUE(document_.IsModified());
        // Every item has its own number and storage; a committed object has saved into it.
        EXPECT_EQ(item->GetItemNumber(), before + 1);
        std::vector<StatStg> elements;
        ASSERT_EQ(item->GetItemStorage()->EnumElements(&elements), S_OK);
        EXPECT_EQ(!elements.empty(), c.saved);
    }
}

// Marking an item as deleted and removing it are two steps; the item stays in the list until the
// purge. The first and last of three are marked, so the purge has to remove on both sides of one
// that stays.
TEST_F(ItemCreationTest, PurgeDeletesOnlyTheItemsMarkedDeleted) {
    CLSID testPicture{};
    ASSERT_EQ(TheClassRegistry().ClsidFromProgId(objects::kTestPictureProgId, testPicture), S_OK);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(document_.InsertNewItem(testPicture, nullptr, nullptr, false), S_OK);
    // Taken before the purge, while the item is at index 1. Afterwards the same pointer must be
    // found at index 0, which shows that the item was moved up and not rebuilt.
    CVlClientItem* kept = document_.GetClientItemAt(1);
    document_.GetClientItemAt(0)->SetDeleted(true);
    document_.GetClientItemAt(2)->SetDeleted(true);
    document_.PurgeDeletedItems();
    ASSERT_EQ(document_.GetItemCount(), 1u);
    EXPECT_EQ(document_.GetClientItemAt(0), kept);
    EXPECT_EQ(document_.GetCurrentItem(), nullptr);  // the last insertion's item was purged
}

}  // namespace

namespace {

// Extends the creation fixture, reusing its files and pictures, with helpers that look at what an
// item holds after a conversion. The class and the link source are asked of the object itself, so
// the tests see the object now in place.
class ItemConversionTest : public ItemCreationTest {
protected:
    // The block carries a size but no drawing, as its last field, the metafile handle, is 0. That
    // is enough for tests that look at the aspect and the extent.
    static StgMedium IconPicture(int32_t width, int32_t height) {
        StgMedium icon;
        icon.tymed = TYMED_MFPICT;
        icon.hGlobal = gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, width, height, 0});
        return icon;
    }
    CVlClientItem* NewPicture() {
        CVlClientItem* item = NewItem();
        // Checked with EXPECT because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one. The item is handed back even if the creation
        // failed.
        EXPECT_EQ(item->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
        return item;
    }
    static CLSID UserClassOf(const CVlClientItem& item) {
        CLSID clsid{};
        EXPECT_EQ(item.GetObject()->GetUserClassID(&clsid), S_OK);
        return clsid;
    }
    static std::u16string SourceOf(const CVlClientItem& item) {
        std::u16string source;
        EXPECT_EQ(PictureOf(item).GetSourceDisplayName(&source), S_OK);
        return source;
    }
};

TEST_F(ItemConversionTest, IconAndStaticConversionsKeepAPicture) {
    CVlClientItem* item = NewPicture();
    // The conversions answer with 1 or 0 and not with an HRESULT, so 0 here is the refusal of a
    // missing icon.
    EXPECT_EQ(item->ConvertToIcon(nullptr), 0);
    StgMedium icon = IconPicture(846, 846);
    ASSERT_EQ(item->ConvertToIcon(&icon), 1);
    EXPECT_EQ(item->GetDrawAspect(), DVASPECT_ICON);
    EXPECT_EQ(item->GetPresentationFormat().aspect, DVASPECT_ICON);
    EXPECT_EQ(item->GetItemExtent(), (gfx::Size{846, 846}));
    // The item is given a place on the page first, and as an icon it still cannot be activated.
    item->SetItemPosition({0, 0, 50, 50}, {0, 0, 100, 100});
    EXPECT_FALSE(item->CanActivate());

    // A data notice for an item shown as an icon changes nothing.
    const ComPtr<CTestPicture> other = CTestPicture::Create(objects::kTestPictureClsid, objects::PictureKind::kEmbedded,
                                                            {9000, 9000});
    StgMedium notice;
    const FormatEtc metafile = CVlClientItem::MetafilePictureFormat(DVASPECT_CONTENT);
    // The notice carries a content picture of 9000 by 9000. Had the item taken it, the extent
    // below would no longer be the icon's 846 by 846.
    ASSERT_EQ(other->GetData(metafile, &notice), S_OK);
    item->GetAdviseSink()->OnDataChange(metafile, notice);
    // The sink leaves the medium with its caller, who has to release it once the notice has been
    // given.
    ReleaseStgMedium(&notice);
    EXPECT_EQ(item->GetItemExtent(), (gfx::Size{846, 846}));

    // The order of the two conversions matters for the last checks: the picture that survives is
    // the one the item showed as an icon, while the object and everything in its storage go.
    ASSERT_EQ(item->ConvertToStatic(), 1);
    EXPECT_EQ(item->GetItemType(), CVlClientItem::kStaticType);
    EXPECT_FALSE(item->HasObject());
    EXPECT_EQ(item->GetPresentation().tymed, TYMED_MFPICT);
    std::vector<StatStg> elements;
    ASSERT_EQ(item->GetItemStorage()->EnumElements(&elements), S_OK);
    EXPECT_TRUE(elements.empty());  // the object's data is gone with it
}

// Whichever way a conversion ends, the item must have a working object, its picture and a storage
// that names the right class. A conversion that fails late, after the new object has loaded, has
// to leave the old one in place.
TEST_F(ItemConversionTest, ClassConversionKeepsTheOldObjectWhenTheNewOneShowsNothing) {
    const CLSID probe = RegisterClass(0, {5000, 3000});
    struct Case {
        CLSID target;
        int32_t result;
    };
    const Case cases[] = {
        {probe, 1},
        {objects::kRefusingPictureClsid, 0},  // loads, but never runs to give its picture
        {CLSID{0x4B454C54, 0x7777, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 8}}, 0},  // not registered
    };
    for (const Case& c : cases) {
        CVlClientItem* item = NewPicture();
        ASSERT_EQ(item->DoVerbCore(1), S_OK);  // an edit the conversion must carry over
        // Read after the edit, so this is the colour the edit produced. It must be found again
        // both in the converted object and in the one kept after a failure.
        const gfx::Colour colour = PictureOf(*item).Contents().colour;
        EXPECT_EQ(item->ConvertClass(c.target), c.result);
        ASSERT_TRUE(item->HasObject());
        // A successful conversion gives the object the target's class; a failed one leaves the
        // test picture's class.
        EXPECT_EQ(UserClassOf(*item), c.result == 1 ? c.target : objects::kTestPictureClsid);
        EXPECT_EQ(PictureOf(*item).Contents().colour, colour);
        EXPECT_EQ(item->GetPresentation().tymed, TYMED_MFPICT);
        // The class recorded in the storage decides what is loaded next time, so it has to agree
        // with the live object. After a failed conversion it must name the old class.
        CLSID stored{};
        ASSERT_EQ(ReadClassStg(item->GetItemStorage(), &stored), S_OK);
        EXPECT_EQ(stored, UserClassOf(*item));
    }
}

// A change of source either succeeds as a whole or alters nothing. The two files differ in size,
// so the extent tells which of them the link is showing.
TEST_F(ItemConversionTest, LinksChangeTheirSourceOrKeepTheOldOne) {
    const std::u16string first = WriteFile("first.ktp", objects::EncodePictureContents(Picture({3000, 3000}, 0x102030)));
    const std::u16string second = WriteFile("second.ktp", objects::EncodePictureContents(Picture({7000, 2000}, 0x405060)));
    const std::u16string missing = Utf8ToUtf16((folder_.Path() / "gone.ktp").string());
    CVlClientItem* link = NewItem();
    ASSERT_EQ(link->CreateLinkToFile(first.c_str(), nullptr), S_OK);

    EXPECT_EQ(link->ChangeLinkSource(nullptr), E_INVALIDARG);
    // The path is well formed but no such file exists. The link keeps the first file's name and
    // its 3000 by 3000 picture.
    EXPECT_EQ(link->ChangeLinkSource(missing.c_str()), E_FAIL);
    EXPECT_EQ(SourceOf(*link), first);
    EXPECT_EQ(link->GetItemExtent(), (gfx::Size{3000, 3000}));

    ASSERT_EQ(link->ChangeLinkSource(second.c_str()), S_OK);
    EXPECT_EQ(link->GetItemType(), CVlClientItem::kLinkType);
    EXPECT_EQ(SourceOf(*link), second);
    EXPECT_EQ(link->GetItemExtent(), (gfx::Size{7000, 2000}));

    CVlClientItem* empty = NewItem();
    // The path is good here and the item is at fault: it has no object to redirect, which gives
    // E_UNEXPECTED where a null path gives E_INVALIDARG.
    EXPECT_EQ(empty->ChangeLinkSource(second.c_str()), E_UNEXPECTED);
}

TEST_F(ItemConversionTest, LinksTakeDataChangesOnlyWhileUpdatedAndUnlocked) {
    const std::u16string path = WriteFile("linked.ktp", objects::EncodePictureContents(Picture({3000, 3000}, 0x102030)));
    // A picture unrelated to the linked file, used only to render the notice. An extent of 8000 by
    // 8000 can therefore come from the notice alone.
    const ComPtr<CTestPicture> source = CTestPicture::Create(objects::kTestPictureClsid, objects::PictureKind::kEmbedded,
                                                             {8000, 8000});
    const FormatEtc metafile = CVlClientItem::MetafilePictureFormat(DVASPECT_CONTENT);
    struct Case {
        bool update;
        bool locked;
        bool taken;
    };
    // A notice is taken when updating is on and the lock is off. The other two cases each break
    // one of these conditions, so that each is seen to be enough to keep the picture out.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        CVlClientItem* link = NewItem();
        ASSERT_EQ(link->CreateLinkToFile(path.c_str(), nullptr), S_OK);
        // Both flags are set after the creation, which has already given the link its 3000 by 3000
        // picture. A refused notice leaves that extent as it is.
        link->SetLinkUpdate(c.update);
        link->SetLinkLocked(c.locked);
        StgMedium notice;
        ASSERT_EQ(source->GetData(metafile, &notice), S_OK);
        link->GetAdviseSink()->OnDataChange(metafile, notice);
        ReleaseStgMedium(&notice);
        EXPECT_EQ(link->GetItemExtent(), (c.taken ? gfx::Size{8000, 8000} : gfx::Size{3000, 3000}));
    }
}

// The descriptor is built by the item and read back by the shared reader, so the values compared
// have been through the memory block.
TEST_F(ItemConversionTest, ObjectDescriptorsNameTheObjectAndItsSource) {
    const std::u16string path = WriteFile("described.ktp", objects::EncodePictureContents(objects::PictureContents{}));
    CVlClientItem* embedded = NewPicture();
    CVlClientItem* link = NewItem();
    ASSERT_EQ(link->CreateLinkToFile(path.c_str(), nullptr), S_OK);
    struct Case {
        CVlClientItem* item;
        CLSID clsid;
        std::optional<std::u16string> source;  // a missing source reads as the user type
    };
    const Case cases[] = {
        {embedded, objects::kTestPictureClsid, u"Kelto Test Picture"},
        {link, objects::kTestPictureClsid, path},  // a link describes its source's class
    };
    for (const Case& c : cases) {
        StgMedium medium;
        // The first pair becomes the descriptor's x and y, the second its size, which makes 10, 20
        // and 3000 easy to tell apart below.
        ASSERT_TRUE(c.item->GetObjectDescriptor({10, 20}, {3000, 4000}, &medium));
        ASSERT_EQ(medium.tymed, TYMED_HGLOBAL);
        GlobalBlock block(medium.hGlobal);
        const auto descriptor = vlk::ReadObjectDescriptor(block.Bytes());
        // The reader can come back empty when the block does not parse, so this check has to stop
        // the test before the descriptor is dereferenced.
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(descriptor->classId, c.clsid);
        EXPECT_EQ(descriptor->width, 3000);
        EXPECT_EQ(descriptor->x, 10);
        EXPECT_EQ(descriptor->y, 20);
        EXPECT_EQ(descriptor->sourceOfCopy, c.source);
    }
    CVlClientItem* empty = NewItem();
    StgMedium medium;
    // Without an object there is nothing to describe, and without a medium nowhere to put it; both
    // are answered with false.
    EXPECT_FALSE(empty->GetObjectDescriptor({}, {}, &medium));
    EXPECT_FALSE(embedded->GetObjectDescriptor({}, {}, nullptr));
}

}  // namespace

namespace {

// A data object that names a file as its link source and offers a metafile picture, each when
// told to.
class LinkSourceOffer final : public IDataObject {
public:
    LinkSourceOffer(std::u16string source, bool picture) : source_(std::move(source)), picture_(picture) {}
    // Offers no further interfaces, so a consumer has to manage with IDataObject alone.
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the object lives on a test's stack: no Release may delete it.
    // In return, nothing may hold on to the pointer after the test's scope ends.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    // Serves two formats. The link source is a file moniker saved into a memory stream, the
    // picture an empty metafile of 1500 by 1500. Any other request gets DV_E_FORMATETC.
    HRESULT GetData(const FormatEtc& format, StgMedium* medium) override {
        // With an empty source_ this branch is skipped, and the format check below turns the
        // request down as one the object does not have.
        if (format.format == RegisterClipboardFormat(u"Link Source") && !source_.empty()) {
            ComPtr<IMoniker> moniker;
            ComPtr<IStream> stream;
            if (Failed(CreateFileMoniker(source_.c_str(), moniker.Out())) || Failed(CreateMemoryStream(stream.Out())) ||
                Failed(OleSaveToStream(moniker.Get(), stream.Get()))) {
                return E_FAIL;
            }
            medium->tymed = TYMED_ISTREAM;
            // Detach passes the stream's reference on to the medium, so whoever receives the
            // medium has to release it. Handing over a plain pointer would leave the medium with a
            // stream that is freed on return.
            medium->stream = stream.Detach();
            return S_OK;
        }
        if (format.format != CF_METAFILEPICT || format.aspect != DVASPECT_CONTENT || !picture_) return DV_E_FORMATETC;
        medium->tymed = TYMED_MFPICT;
        medium->hGlobal = gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, 1500, 1500, 0});
        return S_OK;
    }
    HRESULT GetDataHere(const FormatEtc&, StgMedium*) override { return E_NOTIMPL; }
    // Asking in advance whether a format is on offer yields nothing; a consumer learns it only by
    // calling GetData.
    HRESULT QueryGetData(const FormatEtc&) override { return E_NOTIMPL; }
    HRESULT EnumFormats(std::vector<FormatEtc>*) override { return E_NOTIMPL; }
    HRESULT SetData(const FormatEtc&, StgMedium*, bool) override { return E_NOTIMPL; }

private:
    std::u16string source_;
    bool picture_;
};

// Creating a link from data needs two things from the offer, a source that leads to a file with a
// class and a metafile picture. Each failing case takes away or spoils one of them, and no item
// stays in the document.
TEST_F(ItemCreationTest, LinksFromDataFollowTheSourceTheDataNames) {
    const std::u16string path = WriteFile("named.ktp", objects::EncodePictureContents(Picture({2600, 1300}, 0x102030)));
    const std::u16string text = WriteFile("named.txt", {'x'});
    struct Case {
        const char* what;
        std::u16string source;
        bool picture;
        HRESULT result;
    };
    // A missing source passes on the offer's own DV_E_FORMATETC, and a file of no class gives the
    // error known from embedding it. The last case names a good file, so OLE_E_BLANK is down to
    // the missing picture.
    const Case cases[] = {
        {"a picture file", path, true, S_OK},
        {"a file of no class", text, true, MK_E_INVALIDEXTENSION},
        {"no source", u"", true, DV_E_FORMATETC},
        {"no picture", path, false, OLE_E_BLANK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkSourceOffer offer(c.source, c.picture);
        const size_t before = document_.GetItemCount();
        EXPECT_EQ(document_.InsertLinkFromData(&offer, nullptr, nullptr), c.result);
        if (c.result != S_OK) {
            EXPECT_EQ(document_.GetItemCount(), before);
            continue;
        }
        CVlClientItem* link = document_.GetCurrentItem();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetItemType(), CVlClientItem::kLinkType);
        std::u16string source;
        ASSERT_EQ(PictureOf(*link).GetSourceDisplayName(&source), S_OK);
        EXPECT_EQ(source, path);
        // The offer's own picture is 1500 by 1500, so this extent can only have come from the
        // file.
        EXPECT_EQ(link->GetItemExtent(), (gfx::Size{2600, 1300}));  // the linked file's picture
    }
    EXPECT_EQ(document_.InsertLinkFromData(nullptr, nullptr, nullptr), E_INVALIDARG);
}

// A data source that offers a client item as the container's copies do.
class ItemOffer final : public vlk::CDocDataSource {};

// Follows an object from one item through a data source into another, then repeats the creation
// with an icon and through the document, and ends with offers that cannot be embedded.
TEST_F(ItemCreationTest, EmbeddingsFromDataCopyTheOfferedObject) {
    CVlClientItem* original = NewItem();
    ASSERT_EQ(original->CreateNewItem(objects::kTestPictureClsid, nullptr, false), S_OK);
    // Recolours the original first, so that equal contents later show its data was copied; an
    // untouched picture could not be told from a newly made one.
    ASSERT_EQ(original->GetObject()->DoVerb(1, nullptr, nullptr, -1, 0, nullptr), S_OK) << "recoloured";
    // Saves the recoloured state into the original's storage before the item is offered.
    original->CommitItemStorage();
    // Attach adopts the reference the new object starts with and adds none of its own.
    const ComPtr<ItemOffer> offer = ComPtr<ItemOffer>::Attach(new ItemOffer);
    ASSERT_TRUE(offer->SetItem(original));

    CVlClientItem* copy = NewItem();
    ASSERT_EQ(copy->CreateFromData(offer.Get(), nullptr), S_OK);
    ASSERT_TRUE(copy->HasObject());
    EXPECT_EQ(copy->GetItemType(), CVlClientItem::kEmbeddedType);
    // The copy has its own storage, so saving one item does not write over the other.
    EXPECT_NE(copy->GetItemStorage(), original->GetItemStorage());
    EXPECT_EQ(PictureOf(*copy).Contents(), PictureOf(*original).Contents()) << "the object came across";
    EXPECT_EQ(copy->GetPresentationFormat().format, CF_METAFILEPICT);
    EXPECT_NE(copy->GetPresentation().tymed, TYMED_NULL);
    EXPECT_EQ(copy->GetItemExtent(), original->GetItemExtent());

    // With an icon the item shows the icon; through the document the item is committed.
    StgMedium icon;
    icon.tymed = TYMED_MFPICT;
    icon.hGlobal = gfx::MakeMetafilePictBlock({gfx::kMappingAnisotropic, 700, 900, 0});
    CVlClientItem* iconic = NewItem();
    ASSERT_EQ(iconic->CreateFromData(offer.Get(), nullptr, &icon), S_OK);
    EXPECT_EQ(iconic->GetDrawAspect(), DVASPECT_ICON);
    // The icon's size takes the place of the object's, just as after a conversion to an icon.
    EXPECT_EQ(iconic->GetItemExtent(), (gfx::Size{700, 900}));
    ASSERT_EQ(document_.InsertFromData(offer.Get(), nullptr), S_OK);
    std::vector<StatStg> elements;
    // The storage has elements because the document commits the item after an insertion from data.
    // The insertions of a new object by its class, earlier in these tests, leave it empty.
    ASSERT_EQ(document_.GetCurrentItem()->GetItemStorage()->EnumElements(&elements), S_OK);
    EXPECT_FALSE(elements.empty());

    // Data without an embedding, or without any picture, makes no object.
    LinkSourceOffer pictureOnly(u"", true);
    LinkSourceOffer nothing(u"", false);
    struct Case {
        const char* what;
        IDataObject* data;
        HRESULT result;
    };
    // The second offer lacks both the picture and the embedding, yet it reports the blank picture.
    // DV_E_FORMATETC appears only when a picture is there and the object is not.
    const Case cases[] = {
        {"a picture only", &pictureOnly, DV_E_FORMATETC},
        {"no picture", &nothing, OLE_E_BLANK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVlClientItem* item = NewItem();
        EXPECT_EQ(item->CreateFromData(c.data, nullptr), c.result);
        EXPECT_FALSE(item->HasObject());
        // Counted after NewItem, so that the item made for the direct creation is not mistaken for
        // one left behind by the failed insertion.
        const size_t before = document_.GetItemCount();
        EXPECT_EQ(document_.InsertFromData(c.data, nullptr), c.result);
        EXPECT_EQ(document_.GetItemCount(), before);
    }
}

}  // namespace
