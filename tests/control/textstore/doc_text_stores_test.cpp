#include <gtest/gtest.h>

#include "control/textstore/doc_text_stores.h"

namespace vlk {
namespace {

class DocTextStoresTest : public ::testing::Test {
protected:
    DocTextStoresTest() { stores.CreateBodyStore(); }

    uint16_t Create(int32_t kind) {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(stores.CreateStore(kind, id, store));
        EXPECT_EQ(store->GetId(), id);
        return id;
    }

    CDocTextStores stores{nullptr};
};

TEST_F(DocTextStoresTest, BodyAndReservedFootnoteComeFirst) {
    CTextStore* store = nullptr;
    ASSERT_TRUE(stores.GetStore(0, store));
    EXPECT_EQ(store->GetId(), 0);
    EXPECT_TRUE(store->GetStoreFlags() & CTextStore::kDocumentBound);

    EXPECT_EQ(Create(0), 2);
    EXPECT_EQ(Create(2), 3);

    // The footnote text is made when it is first asked for, and kept.
    EXPECT_FALSE(stores.FindStore(1, store));
    ASSERT_TRUE(stores.GetStore(1, store));
    CTextStore* again = nullptr;
    ASSERT_TRUE(stores.FindStore(1, again));
    EXPECT_EQ(again, store);
    EXPECT_EQ(Create(0), 4);
    EXPECT_FALSE(stores.GetStore(5, store));
}

TEST_F(DocTextStoresTest, TemporaryStoresCarryBit15) {
    const uint16_t temporary = Create(CDocTextStores::kTempStoreKind);
    EXPECT_EQ(temporary, 0x8000);
    EXPECT_EQ(Create(CDocTextStores::kTempStoreKind), 0x8001);
    CTextStore* store = nullptr;
    ASSERT_TRUE(stores.GetStore(temporary, store));
    EXPECT_FALSE(store->GetStoreFlags() & CTextStore::kDocumentBound);
    EXPECT_FALSE(stores.GetStore(0xFFFF, store));
    EXPECT_EQ(Create(0), 2);
}

}  // namespace
}  // namespace vlk
