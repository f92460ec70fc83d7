/*
 * Checks the runtime class records behind CObject: walking the base chain, finding a class by name
 * and creating an object from its record. A small family of shapes covers a class that cannot be
 * created, one that can and one whose constructor fails. Records are compared by address, so each
 * class must have exactly one.
 */
#include "platform/base/runtime_class.h"

#include <gtest/gtest.h>

#include <memory>

namespace runtime_class_test {

class CShape : public plat::CObject {
    PLAT_DECLARE_DYNAMIC(CShape)
};

class CCircle : public CShape {
    PLAT_DECLARE_DYNCREATE(CCircle)
};

class CThrowingShape : public CShape {
    PLAT_DECLARE_DYNCREATE(CThrowingShape)

public:
    CThrowingShape() { throw std::bad_alloc(); }
};

PLAT_IMPLEMENT_DYNAMIC(CShape, plat::CObject)
PLAT_IMPLEMENT_DYNCREATE(CCircle, CShape)
PLAT_IMPLEMENT_DYNCREATE(CThrowingShape, CShape)

TEST(RuntimeClass, IsKindOfFollowsTheBaseChainOnly) {
    const CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(CCircle::RuntimeClass()));
    EXPECT_TRUE(circle.IsKindOf(CShape::RuntimeClass()));
    EXPECT_TRUE(circle.IsKindOf(plat::CObject::RuntimeClass()));
    // A sibling: it shares the base CShape but is not on the circle's own chain.
    EXPECT_FALSE(circle.IsKindOf(CThrowingShape::RuntimeClass()));

    // Through a base reference the object still reports its most derived class.
    const plat::CObject& asObject = circle;
    EXPECT_EQ(asObject.GetRuntimeClass(), &CCircle::RuntimeClass());
    EXPECT_EQ(asObject.GetRuntimeClass()->className, "CCircle");
}

TEST(RuntimeClass, FindsRegisteredClassesByNameAndCreatesOnlyCreatableOnes) {
    ASSERT_EQ(plat::CRuntimeClass::FromName("CCircle"), &CCircle::RuntimeClass());
    EXPECT_EQ(plat::CRuntimeClass::FromName("CObject"), &plat::CObject::RuntimeClass());
    // Unlike ProgIDs, class names are matched with case.
    EXPECT_EQ(plat::CRuntimeClass::FromName("ccircle"), nullptr);
    EXPECT_EQ(plat::CRuntimeClass::FromName("CNothing"), nullptr);

    std::unique_ptr<plat::CObject> created(plat::CRuntimeClass::CreateObject("CCircle"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), &CCircle::RuntimeClass());

    EXPECT_EQ(CShape::RuntimeClass().CreateObject(), nullptr);  // not dynamically creatable
    EXPECT_EQ(plat::CRuntimeClass::CreateObject("CNothing"), nullptr);
    // The constructor's bad_alloc is caught inside and becomes null, the same answer as for a
    // class that cannot be created.
    EXPECT_EQ(CThrowingShape::RuntimeClass().CreateObject(), nullptr);  // memory ran out
}

TEST(RuntimeClass, FirstRegistrationOfANameWins) {
    // Static, as the registry deals in the addresses of records.
    static const plat::CRuntimeClass impostor{"CCircle", &plat::CObject::RuntimeClass(), nullptr};
    EXPECT_FALSE(plat::RegisterRuntimeClass(impostor));
    EXPECT_TRUE(plat::RegisterRuntimeClass(CCircle::RuntimeClass()));  // the same record again
    EXPECT_EQ(plat::CRuntimeClass::FromName("CCircle"), &CCircle::RuntimeClass());
}

}  // namespace runtime_class_test
