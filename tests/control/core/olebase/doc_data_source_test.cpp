// The OLE transfer formats: what offered data can become, and a data source's embedding offer
// with its object descriptor and "Embed Source" renderings.
#include <gtest/gtest.h>

#include <vector>

#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/doc_data_source.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/global_transfer.h"
#include "control/core/olebase/object_descriptor.h"
#include "platform/com/class_registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"
#include "platform/transfer/stg_medium.h"
#include "tests/support/null_class_factory.h"

namespace vlk {
namespace {

constexpr plat::CLSID kDocClass{0x78597001, 0x1D84, 0x11CF, {0x97, 0x13, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};

// A source of the registered document class whose native format is 0xC0DE.
class ClassSource final : public CDocDataSource {
public:
    bool GetClassId(plat::CLSID* classId) override {
        *classId = kDocClass;
        return true;
    }
    bool GetNativeFormat(uint32_t* format) override {
        *format = 0xC0DE;
        return true;
    }
    bool GetSourceOfCopy(std::u16string* name) override {
        name->clear();
        return true;
    }
};

class DocDataSourceTest : public testing::Test {
protected:
    void SetUp() override {
        plat::ClassDescription description;
        description.userType = u"Kelto Document";
        description.miscStatus = 0x211;
        ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kDocClass, u"", &factory_, description), plat::S_OK);
    }
    void TearDown() override { static_cast<void>(plat::TheClassRegistry().UnregisterClass(kDocClass)); }

    static plat::ComPtr<plat::IStorage> ItemStorage() {
        plat::ComPtr<plat::IStorage> storage;
        EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(storage->CreateStream(u"Contents", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                        stream.Out()),
                  plat::S_OK);
        return storage;
    }

private:
    test_support::NullClassFactory factory_;
};

TEST_F(DocDataSourceTest, EmbeddingOfferGivesTheStorageAndADescriptorOnRequest) {
    plat::ComPtr<ClassSource> source = plat::ComPtr<ClassSource>::Attach(new ClassSource());
    plat::ComPtr<plat::IStorage> item = ItemStorage();
    const plat::gfx::Point position{5, 6};
    ASSERT_TRUE(source->OfferEmbedding(item.Get(), false, true, &position, nullptr));

    CClipDataObject data;
    data.Attach(source.Get());
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kEmbedding), 1);
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kLink), 1);
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kStaticPicture), 0);
    EXPECT_EQ(data.CanCreateFrom(7), 0);

    // The copy carries the class, the native format and the user type.
    plat::StgMedium medium;
    ASSERT_TRUE(data.GetData(data.EmbedSourceFormat(), &medium));
    ASSERT_EQ(medium.tymed, plat::TYMED_ISTORAGE);
    plat::CLSID classId;
    ASSERT_EQ(plat::ReadClassStg(medium.storage, &classId), plat::S_OK);
    EXPECT_EQ(classId, kDocClass);
    uint32_t format = 0;
    std::u16string userType;
    ASSERT_EQ(plat::ReadFmtUserTypeStg(medium.storage, &format, &userType), plat::S_OK);
    EXPECT_EQ(format, 0xC0DEu);
    EXPECT_EQ(userType, u"Kelto Document");
    plat::ReleaseStgMedium(&medium);

    // An empty source of copy: the user type name stands twice.
    const plat::GlobalHandle block = data.GetGlobalData(data.ObjectDescriptorFormat());
    ASSERT_NE(block, 0u);
    const std::optional<ObjectDescriptor> descriptor = ReadObjectDescriptor(plat::GlobalBytes(block));
    EXPECT_TRUE(plat::GlobalFree(block));
    ASSERT_TRUE(descriptor.has_value());
    EXPECT_EQ(descriptor->classId, kDocClass);
    EXPECT_EQ(descriptor->miscStatus, 0x211u);
    EXPECT_EQ(descriptor->x, 5);
    EXPECT_EQ(descriptor->width, 0);
    EXPECT_EQ(descriptor->userType, u"Kelto Document");
    EXPECT_EQ(descriptor->sourceOfCopy, u"Kelto Document");

    // The moniker of a link is not saved here: "Link Source" is not available.
    EXPECT_FALSE(data.GetData(data.LinkSourceFormat(), &medium));
}

TEST_F(DocDataSourceTest, EmbedSourceFillsAGivenStorageAndLeavesTheMediumAsItWas) {
    plat::ComPtr<ClassSource> source = plat::ComPtr<ClassSource>::Attach(new ClassSource());
    plat::ComPtr<plat::IStorage> item = ItemStorage();
    plat::ComPtr<plat::IStorage> given = plat::ComPtr<plat::IStorage>::Attach(NewGlobalStorage());
    plat::StgMedium medium{plat::TYMED_ISTORAGE, 0, 0, nullptr, given.Get(), nullptr};
    ASSERT_TRUE(source->RenderEmbedSource(item.Get(), &medium));
    EXPECT_EQ(medium.storage, given.Get());
    plat::ComPtr<plat::IStream> contents;
    EXPECT_EQ(given->OpenStream(u"Contents", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.Out()), plat::S_OK);
    plat::StgMedium global{plat::TYMED_HGLOBAL, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_FALSE(source->RenderEmbedSource(item.Get(), &global)) << "a medium of another kind is not written";
    EXPECT_FALSE(source->RenderEmbedSource(nullptr, &medium));
}

TEST(ClipDataObjectTest, HalfAnOfferBecomesNothing) {
    struct Case {
        std::vector<const char16_t*> names;
        int32_t kind;
        int32_t expected;
    };
    const Case cases[] = {
        {{kLinkSourceFormatName}, CClipDataObject::kLink, 0},
        {{kLinkSourceFormatName, kLinkSourceDescriptorFormatName}, CClipDataObject::kLink, 1},
        {{kEmbeddedObjectFormatName}, CClipDataObject::kEmbedding, 0},
        {{kEmbeddedObjectFormatName, kObjectDescriptorFormatName}, CClipDataObject::kEmbedding, 1},
        {{kSnapShot32FormatName}, CClipDataObject::kStaticPicture, 1},
    };
    for (const Case& c : cases) {
        plat::ComPtr<plat::COleDataSource> source = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
        for (const char16_t* name : c.names) {
            plat::FormatEtc description;
            MakeFormatEtc(&description, RegisteredFormat(name), plat::DVASPECT_CONTENT);
            source->DelayRenderData(description.format, &description);
        }
        CClipDataObject data;
        data.Attach(source.Get());
        EXPECT_EQ(data.CanCreateFrom(c.kind), c.expected) << c.kind << " " << c.names.size();
    }
    // A plain bitmap offered as a GDI object is a static picture.
    plat::ComPtr<plat::COleDataSource> bitmap = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
    plat::FormatEtc description;
    MakeFormatEtc(&description, plat::CF_BITMAP, plat::DVASPECT_CONTENT);
    EXPECT_EQ(description.tymed, plat::TYMED_GDI);
    bitmap->DelayRenderData(plat::CF_BITMAP, &description);
    CClipDataObject data;
    data.Attach(bitmap.Get());
    EXPECT_EQ(data.CanCreateFrom(CClipDataObject::kStaticPicture), 1);
}

}  // namespace
}  // namespace vlk
