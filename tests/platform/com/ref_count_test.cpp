/*
 * Checks that a count begins with the creator's reference and runs its deletion callback when the
 * last one is given back.
 */
#include "platform/com/ref_count.h"

#include <gtest/gtest.h>

namespace {

// An object whose destruction is seen from outside.
class Counted {
public:
    explicit Counted(bool& deleted) : deleted_(deleted) {}
    ~Counted() { deleted_ = true; }
    plat::CRefCount refs;

private:
    bool& deleted_;
};

TEST(RefCount, StartsWithTheCreatorsReferenceAndDeletesItsOwnerWithTheLast) {
    bool deleted = false;
    auto* object = new Counted(deleted);
    EXPECT_EQ(object->refs.Add(), 2u);
    EXPECT_EQ(object->refs.Release([object] { delete object; }), 1u);
    EXPECT_FALSE(deleted);
    // The count is a member of the object deleted here, so Release must not touch its own fields
    // once the callback has run.
    EXPECT_EQ(object->refs.Release([object] { delete object; }), 0u);
    EXPECT_TRUE(deleted);
}

}  // namespace
