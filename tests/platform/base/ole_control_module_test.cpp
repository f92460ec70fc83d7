/*
 * Checks the life cycle of a control module and how it serves and registers its class factories.
 * The test module counts its start and exit calls, and the test factory can be told to fail its
 * registration. Factories are added to a module first, which hands them out only while started.
 * The module, its factories and the unload check share one application lock.
 */
#include "platform/base/ole_control_module.h"

#include <gtest/gtest.h>

#include "platform/base/ole_app_lock.h"
#include "platform/com/class_registry.h"

namespace ole_control_module_test {

constexpr plat::CLSID kCLSID_Gadget{0x66666666, 0x6666, 0x6666, {6, 6, 6, 6, 6, 6, 6, 6}};
constexpr plat::CLSID kCLSID_Other{0x77777777, 0x7777, 0x7777, {7, 7, 7, 7, 7, 7, 7, 7}};

class CGadget : public plat::CCmdTarget {
    PLAT_DECLARE_DYNCREATE(CGadget)
};
PLAT_IMPLEMENT_DYNCREATE(CGadget, plat::CCmdTarget)

// A factory whose registration can be made to fail.
class CGadgetFactory : public plat::COleObjectFactory {
public:
    using COleObjectFactory::COleObjectFactory;
    bool UpdateRegistry(bool registering) override {
        // The call is counted even when it fails. A failing factory skips the base call, so
        // nothing is registered for it.
        ++updates;
        return !failing && COleObjectFactory::UpdateRegistry(registering);
    }
    bool failing = false;
    int updates = 0;
};

// The deliverable lock of the module and of its objects.
plat::COleAppLock appLock;

class CGadgetModule : public plat::COleControlModule {
public:
    CGadgetModule() : COleControlModule(appLock) {}
    bool initResult = true;
    int inits = 0;
    int exits = 0;

protected:
    bool InitInstance() override {
        ++inits;
        return initResult;
    }
    int32_t ExitInstance() override { return ++exits; }
};

TEST(OleControlModule, StartsAndStopsOnceAndServesNothingUnlessStarted) {
    CGadgetFactory factory(kCLSID_Gadget, CGadget::RuntimeClass(), u"Test.Gadget.1", appLock);
    CGadgetModule module;
    module.AddFactory(factory);
    // The pointer starts non-null to show that a refused request clears it.
    void* object = &module;
    EXPECT_EQ(module.GetClassObject(kCLSID_Gadget, plat::IID_IClassFactory, &object), plat::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);

    ASSERT_TRUE(module.Start());
    // A second start succeeds without running InitInstance again.
    ASSERT_TRUE(module.Start());
    EXPECT_EQ(module.inits, 1);
    ASSERT_EQ(module.GetClassObject(kCLSID_Gadget, plat::IID_IClassFactory, &object), plat::S_OK);
    EXPECT_EQ(object, static_cast<plat::IClassFactory*>(&factory));
    // GetClassObject handed out a reference, which the caller has to give back.
    static_cast<plat::IClassFactory*>(object)->Release();
    EXPECT_EQ(module.GetClassObject(kCLSID_Other, plat::IID_IClassFactory, &object), plat::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(module.GetClassObject(kCLSID_Gadget, plat::IID_IClassFactory, nullptr), plat::E_POINTER);

    module.Stop();
    module.Stop();
    EXPECT_EQ(module.exits, 1);
    EXPECT_FALSE(module.Start()) << "a stopped module does not start again";
}

// The first result is kept, so a later start fails even though InitInstance would now succeed.
// ExitInstance is not called for a module that never started.
TEST(OleControlModule, AFailedStartUpIsKeptAndNeverEnds) {
    CGadgetModule module;
    module.initResult = false;
    EXPECT_FALSE(module.Start());
    module.initResult = true;
    EXPECT_FALSE(module.Start());
    EXPECT_EQ(module.inits, 1);
    module.Stop();
    EXPECT_EQ(module.exits, 0);
}

TEST(OleControlModule, UpdatesEveryFactoryAndReportsAnyFailure) {
    CGadgetFactory gadget(kCLSID_Gadget, CGadget::RuntimeClass(), u"Test.Gadget.1", appLock);
    CGadgetFactory other(kCLSID_Other, CGadget::RuntimeClass(), u"Test.Other.1", appLock);
    CGadgetModule module;
    module.AddFactory(gadget);
    module.AddFactory(other);
    // The failing factory is the first one added, so the second is reached only if the loop goes
    // on after a failure.
    gadget.failing = true;
    EXPECT_FALSE(module.UpdateRegistryAll(true));
    EXPECT_EQ(other.updates, 1) << "the classes after a failing one are still registered";
    plat::CLSID clsid;
    EXPECT_EQ(plat::TheClassRegistry().ClsidFromProgId(u"Test.Other.1", clsid), plat::S_OK);

    gadget.failing = false;
    // The second class is still registered from the pass above, so this also shows that
    // registering again succeeds.
    EXPECT_TRUE(module.UpdateRegistryAll(true));
    EXPECT_TRUE(module.UpdateRegistryAll(false));
    EXPECT_EQ(plat::TheClassRegistry().ClsidFromProgId(u"Test.Gadget.1", clsid), plat::REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(module.UpdateRegistryAll(false)) << "removing what is not registered fails";
}

TEST(OleControlModule, CanUnloadOnlyWithoutLocks) {
    CGadgetModule module;
    // The lock is shared by the tests in this file, so the check starts by making sure that no
    // count is left over.
    ASSERT_EQ(appLock.Count(), 0u);
    EXPECT_EQ(module.CanUnloadNow(), plat::S_OK);
    appLock.Lock();
    EXPECT_EQ(module.CanUnloadNow(), plat::S_FALSE);
    // Another deliverable's lock is not this module's.
    plat::COleAppLock other;
    // This lock is still held at the last check, which must answer S_OK all the same.
    other.Lock();
    appLock.Unlock();
    EXPECT_EQ(module.CanUnloadNow(), plat::S_OK);
    other.Unlock();
}

}  // namespace ole_control_module_test
