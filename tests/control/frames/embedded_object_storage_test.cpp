// An object of the stand-in picture server embedded in a container document, saved into the
// document's item storage and opened again in a second document: the object loads by its class
// from the copied storage and its picture, read back from the item's picture stream, draws as
// the object drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/core/olebase/snapshot_store.h"
#include "control/frames/client_document.h"
#include "platform/com/class_registry.h"
#include "platform/gfx/devices.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/stand_in_servers.h"
#include "platform/objects/test_picture.h"
#include "platform/registry/registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/utf16_string.h"
#include "tests/control/frames/storage_bytes.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// Storages nested in a structured storage have to be opened for exclusive sharing, even just to
// read.
constexpr uint32_t kRead = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// Lists the direct children by name, sorted so that the comparison does not hang on the order in
// which the storage enumerates them.
std::vector<std::u16string> Names(plat::IStorage* storage) {
    std::vector<plat::StatStg> elements;
    EXPECT_TRUE(plat::Succeeded(storage->EnumElements(&elements)));
    std::vector<std::u16string> names;
    for (const plat::StatStg& element : elements) names.push_back(element.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The colour the item's picture shows in the middle of a 40 x 40 bitmap.
plat::gfx::Colour DrawnColour(const CVlClientItem& item) {
    // The bitmap starts black, so a picture that drew nothing would show black at the centre.
    auto bitmap = plat::gfx::CreateBitmapDevice({0, 0, 40, 40}, 24, plat::gfx::kBlack);
    EXPECT_TRUE(item.Draw(*bitmap, {0, 0, 40, 40}));
    // Finishes pending drawing before the pixel is read.
    bitmap->Pixels()->Flush();
    return bitmap->Pixels()->ColourAt({20, 20});
}

class EmbeddedObjectStorageTest : public ::testing::Test {
protected:
    // The class registry is shared by the process, so the classes registered for a test are taken
    // out again when it ends.
    void SetUp() override { ASSERT_EQ(plat::objects::RegisterStandInServers(plat::TheClassRegistry()), plat::S_OK); }
    void TearDown() override { plat::objects::UnregisterStandInServers(plat::TheClassRegistry()); }
};

TEST_F(EmbeddedObjectStorageTest, AnObjectSavedWithItsPictureOpensAgainInASecondDocument) {
    // Declared outside the blocks: it is all that passes from the first document to the second.
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
    plat::gfx::Colour shown{};
    {
        CVireClientDoc document;
        auto created = std::make_unique<CVadFrameInfo>(0);
        // The document owns the item after the move; this pointer is for use while the document
        // lives.
        CVadFrameInfo* item = created.get();
        ASSERT_TRUE(document.AddItem(std::move(created)));
        ASSERT_EQ(item->CreateNewItem(plat::objects::kTestPictureClsid, nullptr, false), plat::S_OK);
        item->CommitItemStorage();
        item->SetExtents(item->GetItemExtent(), {});
        // Taken while the object is live, as the reference for the picture read back later.
        shown = DrawnColour(*item);
        std::vector<CVireClientItem*> items{item};
        ASSERT_TRUE(document.SaveItems(file.Get(), items));
        // Closed without saving, so what the second document finds was written by SaveItems alone.
        document.CloseAllItems(plat::OLECLOSE_NOSAVE);
    }
    {
        // These storages are opened exclusively, so the block releases them before the second
        // document opens the same ones.
        plat::ComPtr<plat::IStorage> embedItems;
        ASSERT_TRUE(plat::Succeeded(file->OpenStorage(u"EmbedItems", kRead, embedItems.Out())));
        // Each saved item has a storage of its own next to the one shared entry. The space sorts
        // before the letter I, hence this order.
        EXPECT_EQ(Names(embedItems.Get()), (std::vector<std::u16string>{u"Embedding 1", u"EmbeddingInfo"}));
        plat::ComPtr<plat::IStorage> embedding;
        ASSERT_TRUE(plat::Succeeded(embedItems->OpenStorage(u"Embedding 1", kRead, embedding.Out())));
        const std::vector<std::u16string> names = Names(embedding.Get());
        // The literal is split because a hex escape takes in as many hex digits as follow: written
        // in one piece, the E would become part of the character code.
        EXPECT_NE(std::find(names.begin(), names.end(), u"\x0003" u"EmbeddedPress"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), u"CONTENTS"), names.end());
        plat::StatStg stat;
        ASSERT_TRUE(plat::Succeeded(embedding->Stat(&stat, plat::STATFLAG_NONAME)));
        // The class is stamped on the item's storage; that is how the object can later be created
        // without the first document.
        EXPECT_EQ(stat.clsid, plat::objects::kTestPictureClsid);
    }

    CVireClientDoc reopened;
    reopened.SetSourceStorage(file.Get());
    ASSERT_TRUE(reopened.LoadItems(file.Get(), false));
    ASSERT_EQ(reopened.GetItemCount(), 1);
    CVireClientItem* item = reopened.GetItem(0);
    // Reads the item's stored data, its picture included, while no object is loaded yet.
    ASSERT_TRUE(reopened.ReadItemData(*item, file.Get()));
    // The picture comes from the file, before and without the object.
    EXPECT_EQ(item->GetPresentationFormat().format, plat::CF_METAFILEPICT);
    EXPECT_EQ(DrawnColour(*item), shown);
    item->SetItemType(CVlClientItem::kEmbeddedType);
    item->LoadObject();
    ASSERT_TRUE(item->HasObject());
    plat::CLSID clsid{};
    ASSERT_EQ(item->GetObject()->GetUserClassID(&clsid), plat::S_OK);
    EXPECT_EQ(clsid, plat::objects::kTestPictureClsid);

    // Saved over its file without a live item, the document leaves no item storage.
    ASSERT_TRUE(reopened.SaveItemsFrom(file.Get(), file.Get(), {}));
    plat::ComPtr<plat::IStorage> gone;
    // The storage itself is gone, not merely emptied.
    EXPECT_EQ(file->OpenStorage(u"EmbedItems", kRead, gone.Out()), plat::STG_E_FILENOTFOUND);
    reopened.CloseAllItems(plat::OLECLOSE_NOSAVE);
}

TEST_F(EmbeddedObjectStorageTest, ItemsOfEveryMakingOpenAgainAsTheyWereMade) {
    // Declared first and so removed last: the linked item needs its file until the end of the
    // test.
    test_support::TempFolder folder("embedded-kinds");
    plat::objects::PictureContents green;
    green.extent = {4200, 2100};
    green.colour = plat::gfx::MakeColour(0x3C, 0xA0, 0x50);
    const std::vector<uint8_t> bytes = plat::objects::EncodePictureContents(green);
    const std::string local = (folder.Path() / "green.ktp").string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before an item is made from it.
    std::ofstream(local, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    const std::u16string path = plat::Utf8ToUtf16(local);
    // Serves as the data source of the static picture. The lambdas below capture it by reference,
    // as they do the path and the format, so these must live as long as the cases.
    const plat::ComPtr<plat::objects::CTestPicture> offer = plat::objects::CTestPicture::Create(
        plat::objects::kTestPictureClsid, plat::objects::PictureKind::kEmbedded, green.extent);
    const plat::FormatEtc metafile{plat::CF_METAFILEPICT, plat::DVASPECT_CONTENT, -1, plat::TYMED_MFPICT};
    // One way to make an item, with the item type and the class of the loaded object expected
    // after reopening.
    struct Case {
        const char* what;
        std::function<plat::HRESULT(CVadFrameInfo&)> make;
        int32_t type;
        plat::CLSID clsid;  // GUID_NULL: no object
    };
    const Case cases[] = {
        {"embedded from a file", [&](CVadFrameInfo& item) { return item.CreateFromFile(path.c_str(), nullptr); },
         CVlClientItem::kEmbeddedType, plat::objects::kTestPictureClsid},
        {"linked to a file", [&](CVadFrameInfo& item) { return item.CreateLinkToFile(path.c_str(), nullptr); },
         CVlClientItem::kLinkType, plat::objects::kTestPictureClsid},  // the user class of its source
        {"a static picture", [&](CVadFrameInfo& item) { return item.CreateStaticFromData(offer.Get(), &metafile); },
         CVlClientItem::kStaticType, plat::GUID_NULL},
    };
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
    std::vector<plat::gfx::Colour> shown;
    {
        CVireClientDoc document;
        std::vector<CVireClientItem*> items;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The number of items so far serves as frame index, giving 0, 1 and 2, in step with
            // the cases and the colours.
            auto created = std::make_unique<CVadFrameInfo>(static_cast<int32_t>(items.size()));
            CVadFrameInfo* item = created.get();
            ASSERT_TRUE(document.AddItem(std::move(created)));
            ASSERT_EQ(c.make(*item), plat::S_OK);
            item->CommitItemStorage();
            item->SetExtents(item->GetItemExtent(), {});
            shown.push_back(DrawnColour(*item));
            items.push_back(item);
        }
        ASSERT_TRUE(document.SaveItems(file.Get(), items));
        document.CloseAllItems(plat::OLECLOSE_NOSAVE);
    }
    CVireClientDoc reopened;
    reopened.SetSourceStorage(file.Get());
    ASSERT_TRUE(reopened.LoadItems(file.Get(), false));
    ASSERT_EQ(reopened.GetItemCount(), 3);
    // Items come back in the order they were saved, so one index serves item, case and colour.
    for (int32_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        CVireClientItem* item = reopened.GetItem(i);
        // The type is known from LoadItems alone, before the item's data is read.
        EXPECT_EQ(item->GetItemType(), c.type);
        ASSERT_TRUE(reopened.ReadItemData(*item, file.Get()));
        // Compared before LoadObject, so the colour comes from the stored picture for the linked
        // and embedded items as well.
        EXPECT_EQ(DrawnColour(*item), shown[i]);
        item->LoadObject();
        // LoadObject is called for the static picture too and must leave it without an object.
        EXPECT_EQ(item->HasObject(), c.clsid != plat::GUID_NULL);
        if (!item->HasObject()) continue;
        plat::CLSID clsid{};
        ASSERT_EQ(item->GetObject()->GetUserClassID(&clsid), plat::S_OK);
        EXPECT_EQ(clsid, c.clsid);
        if (c.type == CVlClientItem::kLinkType) {
            // The link must still name the file it was made from, which shows that its source was
            // saved and not just its picture.
            std::u16string source;
            ASSERT_EQ(plat::objects::CTestPicture::FromUnknown(item->GetObject())->GetSourceDisplayName(&source), plat::S_OK);
            EXPECT_EQ(source, path);
        }
    }
    reopened.CloseAllItems(plat::OLECLOSE_NOSAVE);
}

TEST_F(EmbeddedObjectStorageTest, ItemsLeftInTheFileAnswerWhetherTheyAreControlsFromTheirStorage) {
    plat::Registry registry;
    // The registry is replaced for the length of the test, so the key written below does not
    // outlive it.
    test_support::ScopedRegistry scoped(registry);
    const plat::CLSID controlClass{0x4B454C54, 0x00FD, 0x4F42, {0, 0, 0, 0, 0, 0, 0, 1}};
    ASSERT_EQ(plat::objects::RegisterStandInClass(plat::TheClassRegistry(),
                                                  {controlClass, u"Kelto.StoredControl.1", u"Control",
                                                   plat::objects::PictureKind::kControl, plat::OLEMISC_INSIDEOUT}),
              plat::S_OK);
    const std::string braced = controlClass.ToString();
    // A Control subkey below the class's CLSID key is how COM marks a class as a control. It lets
    // the question be answered from a class id, with no object running. The id is plain ASCII, so
    // copying it unit by unit is enough.
    ASSERT_EQ(registry.CreateKey(plat::RegistryRoot::ClassesRoot,
                                 u"CLSID\\" + std::u16string(braced.begin(), braced.end()) + u"\\Control"),
              plat::RegStatus::Success);
    plat::ComPtr<plat::IStorage> file = test::NewMemoryStorage();
    {
        CVireClientDoc document;
        std::vector<CVireClientItem*> items;
        // The control becomes item 0 and the ordinary picture item 1; the checks after reopening
        // rely on that order.
        for (const plat::CLSID& clsid : {controlClass, plat::objects::kTestPictureClsid}) {
            auto created = std::make_unique<CVadFrameInfo>(static_cast<int32_t>(items.size()));
            CVadFrameInfo* item = created.get();
            ASSERT_TRUE(document.AddItem(std::move(created)));
            ASSERT_EQ(item->CreateNewItem(clsid, nullptr, false), plat::S_OK);
            item->CommitItemStorage();
            item->SetExtents(item->GetItemExtent(), {});
            EXPECT_EQ(item->IsControlInStorage(nullptr), clsid == controlClass);  // asked of the object
            items.push_back(item);
        }
        ASSERT_TRUE(document.SaveItems(file.Get(), items));
        document.CloseAllItems(plat::OLECLOSE_NOSAVE);
    }
    CVireClientDoc reopened;
    // No source storage is set and no item data read, so the items hold neither storage nor object
    // and must look into the storage they are passed.
    ASSERT_TRUE(reopened.LoadItems(file.Get(), false));
    ASSERT_EQ(reopened.GetItemCount(), 2);
    EXPECT_FALSE(reopened.GetItem(0)->HasStorage());
    EXPECT_TRUE(reopened.GetItem(0)->IsControlInStorage(file.Get()));
    EXPECT_FALSE(reopened.GetItem(1)->IsControlInStorage(file.Get()));
    // The same item that answered yes from the file says no when there is nothing to look in, be
    // it null or, below, a storage without its entry.
    EXPECT_FALSE(reopened.GetItem(0)->IsControlInStorage(nullptr));
    plat::ComPtr<plat::IStorage> empty = test::NewMemoryStorage();
    EXPECT_FALSE(reopened.GetItem(0)->IsControlInStorage(empty.Get()));
    reopened.CloseAllItems(plat::OLECLOSE_NOSAVE);
    // This class was added by the test itself, beyond those the fixture registers, so it is
    // withdrawn here.
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(controlClass));
}

}  // namespace
}  // namespace vlk
