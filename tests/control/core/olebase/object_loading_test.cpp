// Loading an embedded object from its storage: the class it converts to, and when its client
// site is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/olebase/object_loading.h"
#include "platform/com/class_registry.h"
#include "platform/storage/memory_storage.h"
#include "tests/platform/com/ole_test_doubles.h"

namespace vlk {
namespace {

// Checks how an object is loaded from a storage marked with an old class that the registry
// converts to a new one. A factory registered for both classes hands out one recording object on
// the stack, so the order of its "site" and "load" calls shows what the loader did. The test first
// loads while the new class is unknown, then with it registered, and then with a status that asks
// for the site first. Object and factory have to outlive their registrations.
constexpr plat::CLSID kOldClass{0x0A0A, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr plat::CLSID kNewClass{0x0B0B, 2, 2, {2, 2, 2, 2, 2, 2, 2, 2}};

// An object on the test's stack that notes its calls.
class LoadedObject final : public plat::test::StubOleObject, public plat::IPersistStorage {
public:
    // Handed out by GetMiscStatus; the test changes it between loads to move the site call before
    // the load.
    uint32_t miscStatus = 0;
    std::vector<std::string> calls;

    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        *out = nullptr;
        // Both interface bases derive from IUnknown, so the cast has to name one of them. IUnknown
        // always gets the IOleObject pointer, as COM wants a single identity for an object.
        if (iid == plat::IID_IUnknown || iid == plat::IID_IOleObject) *out = static_cast<plat::IOleObject*>(this);
        if (iid == plat::IID_IPersistStorage) *out = static_cast<plat::IPersistStorage*>(this);
        return *out != nullptr ? plat::S_OK : plat::E_NOINTERFACE;
    }
    // Fixed counts that never reach 0: the object lives on the stack, and no release may try to
    // destroy it.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    plat::HRESULT SetClientSite(plat::IOleClientSite*) override {
        calls.push_back("site");
        return plat::S_OK;
    }
    plat::HRESULT GetMiscStatus(uint32_t, uint32_t* status) override {
        *status = miscStatus;
        return plat::S_OK;
    }
    plat::HRESULT GetClassID(plat::CLSID*) override { return plat::E_NOTIMPL; }
    plat::HRESULT IsDirty() override { return plat::S_FALSE; }
    plat::HRESULT InitNew(plat::IStorage*) override { return plat::E_NOTIMPL; }
    plat::HRESULT Load(plat::IStorage*) override {
        calls.push_back("load");
        return plat::S_OK;
    }
    plat::HRESULT Save(plat::IStorage*, bool) override { return plat::E_NOTIMPL; }
    plat::HRESULT SaveCompleted(plat::IStorage*) override { return plat::E_NOTIMPL; }
    plat::HRESULT HandsOffStorage() override { return plat::E_NOTIMPL; }
};

// Creates nothing: each request gets the same object, held by reference, so the calls of all loads
// end up in one list.
class ObjectFactory final : public plat::IClassFactory {
public:
    explicit ObjectFactory(LoadedObject& object) : object_(object) {}
    plat::HRESULT QueryInterface(const plat::IID&, void**) override { return plat::E_NOINTERFACE; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT CreateInstance(plat::IUnknown*, const plat::IID& iid, void** out) override {
        // Going through QueryInterface gives the pointer of the interface asked for, which matters
        // because the object has two bases at different addresses.
        return object_.QueryInterface(iid, out);
    }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }

private:
    LoadedObject& object_;
};

TEST(ObjectLoadingTest, LoadsAsTheConvertedClassAndSetsTheSiteWhenTheObjectWantsIt) {
    LoadedObject object;
    ObjectFactory factory(object);
    plat::ClassDescription old;
    old.autoConvertTo = kNewClass;
    ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kOldClass, u"", &factory, old), plat::S_OK);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    // The class stored here is where the loader starts; the object's own GetClassID only fails.
    ASSERT_EQ(storage->SetClass(kOldClass), plat::S_OK);

    // The new class is not registered: the creation's failure comes back.
    void* out = nullptr;
    // The old class does have a factory, so this failure shows that the conversion was followed
    // and that there is no falling back to the old class.
    EXPECT_EQ(LoadObjectWithAutoConvert(storage.Get(), plat::IID_IOleObject, nullptr, &out), plat::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(object.calls.empty());

    ASSERT_EQ(plat::TheClassRegistry().RegisterClass(kNewClass, u"", &factory), plat::S_OK);
    ASSERT_EQ(LoadObjectWithAutoConvert(storage.Get(), plat::IID_IPersistStorage, nullptr, &out), plat::S_OK);
    // The comparison needs the cast, because out is an untyped pointer to the IPersistStorage part
    // and not to the start of the object.
    EXPECT_EQ(out, static_cast<plat::IPersistStorage*>(&object));
    // The site passed is null and SetClientSite is still called, after the load as long as the
    // status is 0.
    EXPECT_EQ(object.calls, (std::vector<std::string>{"load", "site"}));

    object.calls.clear();
    object.miscStatus = 0x20000;
    ASSERT_EQ(LoadObjectWithAutoConvert(storage.Get(), plat::IID_IOleObject, nullptr, &out), plat::S_OK);
    EXPECT_EQ(object.calls, (std::vector<std::string>{"site", "load"})) << "the site once, before loading";

    // The registry outlives the test and was given a pointer to the factory on this stack, so both
    // classes must go before the function returns.
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(kOldClass));
    static_cast<void>(plat::TheClassRegistry().UnregisterClass(kNewClass));
}

}  // namespace
}  // namespace vlk
