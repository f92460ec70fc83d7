/*
 * Checks the registry that leads from class ids and ProgIDs to class factories, and what it layers
 * on top: one class treated as another, and files matched to a class by signature or extension.
 * Every test builds its own registry on the stack, so no registration carries over to the next.
 * The factories are mocks declared ahead of the registry, because it holds references to them and
 * gives them back when it is destroyed, which has to happen while they still exist.
 */
#include "platform/com/class_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace class_registry_test {

using ::testing::_;
using ::testing::Return;

constexpr plat::CLSID kClassA{0xA, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xA}};
constexpr plat::CLSID kClassB{0xB, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xB}};
constexpr plat::IID kIID_IThing{0xC, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xC}};

// Lives on the stack, so Release only counts down and never deletes. The calls a test cares about
// are set up as expectations on the mocked methods.
class MockClassFactory : public plat::IClassFactory {
public:
    MOCK_METHOD(plat::HRESULT, QueryInterface, (const plat::IID&, void**), (override));
    MOCK_METHOD(plat::HRESULT, CreateInstance, (plat::IUnknown*, const plat::IID&, void**), (override));
    MOCK_METHOD(plat::HRESULT, LockServer, (bool), (override));
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }

    // Starts at 0, with no creator's reference, so the count is exactly the number of references
    // the registry holds.
    uint32_t references = 0;
};

TEST(ClassRegistry, ResolvesProgIdsCaseInsensitivelyAndCreatesThroughTheFactory) {
    MockClassFactory factory;
    plat::ClassRegistry registry;  // released before the factory goes
    ASSERT_EQ(registry.RegisterClass(kClassA, u"VL.Thing.1", &factory), plat::S_OK);
    EXPECT_EQ(factory.references, 1u);

    plat::CLSID clsid;
    // The lookup ignores case, while the way back through ProgIdFromClsid gives the spelling used
    // at registration.
    ASSERT_EQ(registry.ClsidFromProgId(u"vl.THING.1", clsid), plat::S_OK);
    EXPECT_EQ(clsid, kClassA);
    EXPECT_EQ(registry.ProgIdFromClsid(kClassA), u"VL.Thing.1");

    // The address of this int serves as the created object. It is only compared, never called
    // through as an interface.
    int made = 0;
    EXPECT_CALL(factory, CreateInstance(nullptr, kIID_IThing, _))
        .WillOnce([&made](plat::IUnknown*, const plat::IID&, void** out) {
            *out = &made;
            return plat::S_OK;
        });
    void* out = nullptr;
    ASSERT_EQ(registry.CreateInstance(u"VL.Thing.1", nullptr, kIID_IThing, &out), plat::S_OK);
    EXPECT_EQ(out, &made);

    // A class object is the factory itself, asked for the wanted interface, so the registry passes
    // the factory's own answer on.
    EXPECT_CALL(factory, QueryInterface(plat::IID_IClassFactory, _)).WillOnce(Return(plat::S_OK));
    EXPECT_EQ(registry.GetClassObject(kClassA, plat::IID_IClassFactory, &out), plat::S_OK);

    ASSERT_EQ(registry.UnregisterClass(kClassA), plat::S_OK);
    // Unregistering gives back the one reference. The second attempt must fail without another
    // Release, which would wrap the unsigned count below 0.
    EXPECT_EQ(factory.references, 0u);
    EXPECT_EQ(registry.UnregisterClass(kClassA), plat::REGDB_E_CLASSNOTREG);
}

TEST(ClassRegistry, UnknownClassesAndBadArgumentsFailWithoutCalling) {
    MockClassFactory factory;
    plat::ClassRegistry registry;  // released before the factory goes
    EXPECT_EQ(registry.RegisterClass(plat::GUID_NULL, u"X", &factory), plat::E_INVALIDARG);
    EXPECT_EQ(registry.RegisterClass(kClassA, u"X", nullptr), plat::E_INVALIDARG);

    // Starts out non-null so that the check below can see the failed creation clear it.
    void* out = &factory;
    EXPECT_EQ(registry.CreateInstance(u"No.Such.1", nullptr, kIID_IThing, &out), plat::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(registry.CreateInstance(kClassB, nullptr, kIID_IThing, &out), plat::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(registry.GetClassObject(kClassB, plat::IID_IClassFactory, &out), plat::REGDB_E_CLASSNOTREG);
    // The class is unknown here too, yet the answer is E_POINTER: the missing out pointer is
    // noticed before the class is looked up.
    EXPECT_EQ(registry.CreateInstance(kClassB, nullptr, kIID_IThing, nullptr), plat::E_POINTER);
    EXPECT_EQ(registry.ProgIdFromClsid(kClassB), u"");
}

TEST(ClassRegistry, AProgIdTakenOverByAnotherClassSurvivesTheFirstClassUnregistering) {
    MockClassFactory first;
    MockClassFactory second;
    plat::ClassRegistry registry;
    ASSERT_EQ(registry.RegisterClass(kClassA, u"VL.Shared", &first), plat::S_OK);
    // The ProgID now leads to the second class, though the first stays registered. Unregistering
    // the first may therefore drop the ProgID only if it still leads to that class.
    ASSERT_EQ(registry.RegisterClass(kClassB, u"VL.Shared", &second), plat::S_OK);
    ASSERT_EQ(registry.UnregisterClass(kClassA), plat::S_OK);

    plat::CLSID clsid;
    ASSERT_EQ(registry.ClsidFromProgId(u"VL.Shared", clsid), plat::S_OK);
    EXPECT_EQ(clsid, kClassB);

    // Re-registering a class under a new ProgID drops its old one.
    ASSERT_EQ(registry.RegisterClass(kClassB, u"VL.Renamed", &second), plat::S_OK);
    EXPECT_EQ(registry.ClsidFromProgId(u"VL.Shared", clsid), plat::REGDB_E_CLASSNOTREG);
    // Registering the class again replaces its entry. The reference of the old entry is given
    // back, so the count stays at 1 instead of growing to 2.
    EXPECT_EQ(second.references, 1u);
}

TEST(ClassRegistry, TreatAsFollowsEmulationsAndStopsAtACycle) {
    constexpr plat::CLSID kClassC{0xC0C0C0C0, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 3}};
    plat::ClassRegistry registry;
    plat::CLSID got;
    // S_FALSE says that no emulation is set, and the class itself is still written as the answer.
    EXPECT_EQ(registry.GetTreatAs(kClassA, &got), plat::S_FALSE);
    EXPECT_EQ(got, kClassA);
    ASSERT_EQ(registry.SetTreatAs(kClassA, kClassB), plat::S_OK);
    ASSERT_EQ(registry.SetTreatAs(kClassB, kClassC), plat::S_OK);
    // The whole chain is followed in one call: A leads to B and B to C, so the answer is C and not
    // B.
    EXPECT_EQ(registry.GetTreatAs(kClassA, &got), plat::S_OK);
    EXPECT_EQ(got, kClassC);
    // A cycle ends at the class that would close it.
    ASSERT_EQ(registry.SetTreatAs(kClassC, kClassA), plat::S_OK);
    // The walk from A passes B and reaches C, whose next step would be A again, so it stops at C
    // and still reports success.
    EXPECT_EQ(registry.GetTreatAs(kClassA, &got), plat::S_OK);
    EXPECT_EQ(got, kClassC);
    EXPECT_EQ(registry.SetTreatAs(kClassA, kClassA), plat::E_INVALIDARG);
    EXPECT_EQ(registry.SetTreatAs(plat::GUID_NULL, kClassA), plat::E_INVALIDARG);
    // A null target removes the emulation of A alone, whereas a null source is refused above. The
    // links from B and C remain, but a walk from A no longer reaches them.
    ASSERT_EQ(registry.SetTreatAs(kClassA, plat::GUID_NULL), plat::S_OK);
    EXPECT_EQ(registry.GetTreatAs(kClassA, &got), plat::S_FALSE);
    EXPECT_EQ(got, kClassA);
}

TEST(ClassRegistry, FilesAreKnownByTheirLongestSignatureThenByTheirExtension) {
    constexpr plat::CLSID kClassC{0xC0C0C0C0, 0x1, 0x2, {0, 0, 0, 0, 0, 0, 0, 3}};
    MockClassFactory factory;
    plat::ClassRegistry registry;
    plat::ClassDescription a;
    // This signature is a prefix of the next class's, so a file starting with the four bytes
    // matches both and only the length decides between them.
    a.fileSignature = {'K', 'T'};
    a.fileExtension = u".kta";
    plat::ClassDescription b;
    b.fileSignature = {'K', 'T', 'P', 'C'};
    plat::ClassDescription c;
    c.fileExtension = u".ktc";
    ASSERT_EQ(registry.RegisterClass(kClassA, u"A.1", &factory, a), plat::S_OK);
    ASSERT_EQ(registry.RegisterClass(kClassB, u"B.1", &factory, b), plat::S_OK);
    ASSERT_EQ(registry.RegisterClass(kClassC, u"C.1", &factory, c), plat::S_OK);
    struct Case {
        std::vector<uint8_t> leading;
        std::u16string extension;
        plat::HRESULT result;
        plat::CLSID clsid;
    };
    const Case cases[] = {
        {{'K', 'T', 'P', 'C', 1}, u".ktc", plat::S_OK, kClassB},   // the longer signature wins over all
        {{'K', 'T', 'x'}, u".ktc", plat::S_OK, kClassA},           // a signature before an extension
        {{'K', 'T', 'P'}, u"", plat::S_OK, kClassA},               // too short for the longer one
        {{'z'}, u".KTC", plat::S_OK, kClassC},                     // extensions without regard to case
        {{'z'}, u".txt", plat::MK_E_INVALIDEXTENSION, plat::GUID_NULL},
        {{}, u"", plat::MK_E_INVALIDEXTENSION, plat::GUID_NULL},
    };
    for (const Case& test : cases) {
        plat::CLSID got{};
        EXPECT_EQ(registry.ClassOfFile(test.leading, test.extension, &got), test.result);
        EXPECT_EQ(got, test.clsid);
    }
    // The extension would match the first class, so the refusal is due to the null result pointer
    // alone.
    EXPECT_EQ(registry.ClassOfFile({}, u".kta", nullptr), plat::E_INVALIDARG);
}

}  // namespace class_registry_test
