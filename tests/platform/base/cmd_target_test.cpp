/*
 * Checks how a command target answers interface queries and counts references. The test classes
 * hold nested parts that pass every IUnknown call to the outer object, so one count governs the
 * whole object. Each class lists its own parts in an interface map linked to its base's map, and a
 * query walks that chain from the most derived class.
 */
#include "platform/base/cmd_target.h"

#include <gtest/gtest.h>

namespace cmd_target_test {

constexpr plat::IID kIID_ITestFirst{0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr plat::IID kIID_ITestSecond{0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};
constexpr plat::IID kIID_ITestThird{0x33333333, 0x3333, 0x3333, {3, 3, 3, 3, 3, 3, 3, 3}};

// A nested part forwarding its reference counting to the outer object, as dispatch parts do.
class CTestPart : public plat::IUnknown {
public:
    // The part keeps a plain reference and takes no count of its own. It is a member of the outer
    // object and so cannot outlive it.
    explicit CTestPart(plat::CCmdTarget& outer) : outer_(outer) {}
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        return outer_.ExternalQueryInterface(iid, out);
    }
    uint32_t AddRef() override { return outer_.ExternalAddRef(); }
    uint32_t Release() override { return outer_.ExternalRelease(); }

private:
    plat::CCmdTarget& outer_;
};

class CTestBase : public plat::CCmdTarget {
public:
    explicit CTestBase(int* destroyed) : destroyed_(destroyed) {}
    ~CTestBase() override { ++*destroyed_; }

    CTestPart first{*this};

    // The map is public and static so that the derived class can link its own map to it.
    static const plat::InterfaceMap& Map() {
        static const plat::InterfaceMapEntry entries[] = {
            {&kIID_ITestFirst, &plat::InterfacePart<CTestBase, &CTestBase::first>},
        };
        static const plat::InterfaceMap map{&plat::CCmdTarget::BaseInterfaceMap(), entries};
        return map;
    }

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override { return Map(); }

private:
    int* destroyed_;
};

class CTestDerived : public CTestBase {
public:
    using CTestBase::CTestBase;

    CTestPart second{*this};

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override {
        static const plat::InterfaceMapEntry entries[] = {
            {&kIID_ITestSecond, &plat::InterfacePart<CTestDerived, &CTestDerived::second>},
        };
        // Without this link to the base map, queries for the first interface would fail on a
        // derived object.
        static const plat::InterfaceMap map{&CTestBase::Map(), entries};
        return map;
    }
};

TEST(CmdTarget, QueriesWalkTheMapChainAndAddAReference) {
    int destroyed = 0;
    auto* object = new CTestDerived(&destroyed);

    void* out = nullptr;
    ASSERT_EQ(object->ExternalQueryInterface(kIID_ITestFirst, &out), plat::S_OK);  // from the base map
    EXPECT_EQ(out, &object->first);
    ASSERT_EQ(object->ExternalQueryInterface(kIID_ITestSecond, &out), plat::S_OK);
    EXPECT_EQ(out, &object->second);
    ASSERT_EQ(object->ExternalQueryInterface(plat::IID_IUnknown, &out), plat::S_OK);  // most derived first
    EXPECT_EQ(out, &object->second);
    // The creator's reference and the three successful queries make 4.
    EXPECT_EQ(object->ReferenceCount(), 4u);

    // The pointer starts non-null to prove that a failed query clears it.
    out = &destroyed;
    EXPECT_EQ(object->ExternalQueryInterface(kIID_ITestThird, &out), plat::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->ExternalQueryInterface(kIID_ITestFirst, nullptr), plat::E_POINTER);
    // GetInterface finds the part without adding a reference, so the count stays at 4.
    EXPECT_EQ(object->GetInterface(kIID_ITestSecond), &object->second);
    EXPECT_EQ(object->ReferenceCount(), 4u);

    // Releasing through one part balances all three queries, including the one answered by the
    // other part, because both forward to the same count.
    for (int i = 0; i < 3; ++i) object->second.Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->ExternalRelease(), 0u);  // the creator's reference was the last
    EXPECT_EQ(destroyed, 1);
}

TEST(CmdTarget, FinalReleaseCanBeReplacedAndExtraReleasesAreIgnored) {
    struct CKeptTarget : plat::CCmdTarget {
        int finalReleases = 0;
        // The target lives on the stack, so the final release must not delete it as it does the
        // heap object in the test above.
        void OnFinalRelease() override { ++finalReleases; }
    } target;

    EXPECT_FALSE(target.IsAutomationEnabled());
    target.EnableAutomation();
    EXPECT_TRUE(target.IsAutomationEnabled());

    EXPECT_EQ(target.ExternalAddRef(), 2u);
    EXPECT_EQ(target.ExternalRelease(), 1u);
    EXPECT_EQ(target.ExternalRelease(), 0u);
    // A release at zero returns 0 again and does not run the final release a second time.
    EXPECT_EQ(target.ExternalRelease(), 0u);
    EXPECT_EQ(target.finalReleases, 1);
    EXPECT_EQ(target.GetInterface(plat::IID_IUnknown), nullptr);  // an empty map answers nothing
}

}  // namespace cmd_target_test
