/*
 * Follows three items through the ways they can leave a document: destroyed with it, removed by a
 * call, or deleted while held. A shared counter of destructions shows who owned the last reference
 * each time. An item belongs to at most one document, and only once.
 */
#include "platform/base/ole_document.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

// An item that counts its destructions.
class CountedItem final : public COleClientItem {
public:
    explicit CountedItem(int& deaths) : deaths_(deaths) {}
    ~CountedItem() override { ++deaths_; }

private:
    int& deaths_;
};

TEST(OleDocument, HoldsOneReferencePerItemAndGivesItBackOnRemoval) {
    int deaths = 0;
    // Each item starts with one reference, which AddItem takes over; the test does not release
    // `kept` itself.
    auto* kept = new CountedItem(deaths);
    auto* removed = new CountedItem(deaths);
    auto* deleted = new CountedItem(deaths);
    {
        COleDocument document;
        EXPECT_FALSE(document.AddItem(nullptr));
        ASSERT_TRUE(document.AddItem(kept));
        ASSERT_TRUE(document.AddItem(removed));
        ASSERT_TRUE(document.AddItem(deleted));
        EXPECT_FALSE(document.AddItem(kept));  // already held
        COleDocument other;
        EXPECT_FALSE(other.AddItem(kept));  // held by another document
        EXPECT_EQ(kept->GetDocument(), &document);
        EXPECT_EQ(document.GetItemAt(1), removed);
        // Indexes start at 0, so with three items 3 is just past the end and gives null.
        EXPECT_EQ(document.GetItemAt(3), nullptr);

        ASSERT_TRUE(document.RemoveItem(removed));
        EXPECT_FALSE(document.RemoveItem(removed));
        EXPECT_EQ(removed->GetDocument(), nullptr);
        EXPECT_EQ(document.GetItemCount(), 2u);

        delete deleted;  // an item deleted while held leaves the list
        EXPECT_EQ(document.GetItemCount(), 1u);
        EXPECT_FALSE(document.HoldsItem(deleted));

        EXPECT_FALSE(document.IsModified());
        document.SetModifiedFlag();
        EXPECT_TRUE(document.IsModified());
    }
    EXPECT_EQ(deaths, 2);  // the document released the item it still held
    // RemoveItem handed the reference back, so this release destroys the item: the third death,
    // after `deleted` and `kept`.
    removed->ExternalRelease();
    EXPECT_EQ(deaths, 3);
}

}  // namespace
