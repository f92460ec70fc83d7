#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/convert/store_text.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

using namespace std::string_view_literals;

TEST(StoreText, ReplacedTextKeepsOnlyUnitsTheStoreHoldsAsText) {
    CTextStore store(nullptr, 5, false);
    ASSERT_TRUE(ReplaceStoreText(store, u"old"));
    // Read text may carry the end-of-text unit and control units that the store does not hold.
    ASSERT_TRUE(ReplaceStoreText(store, u"a\uFFFFb\u0001c\td\ne\ff\rg\u000Bh\u0000"sv));
    EXPECT_EQ(StoreText(store), u"abc\td\ne\ffgh");
    EXPECT_EQ(store.GetCount(), 12);
    EXPECT_EQ(store.GetChar(11), CTextStore::kEndOfText);
}

}  // namespace
}  // namespace vlk
