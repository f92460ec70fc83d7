// The library's COM server: its six classes by ProgID, registration, the unload test while a
// library object lives.
#include <gtest/gtest.h>

#include "common/dispatch/dispatch_part.h"
#include "library/deliverable/keltolib_exports.h"
#include "library/server/library_classes.h"
#include "platform/com/class_registry.h"

namespace klib::test {
namespace {

// Attaches the library once before the first test of the suite; the tests then register or ask for
// classes as they need. Nothing is detached afterwards, so they share one process-wide state and
// must release what they create.
class LibraryServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(DllProcessAttach()); }
};

TEST_F(LibraryServerTest, RegistersTheSixProgIdsAgainAndAgain) {
    struct Class {
        const char16_t* progId;
        uint32_t firstWord;
    };
    static constexpr Class kClasses[] = {
        {u"VL.KeltoBLibrary.1", 0x300FB0B3},       {u"VL.ErrorBMessage.1", 0x300FB0C5},
        {u"VL.ExtBConvertFile", 0x300FB0B7},       {u"VL.ShortBCut.1", 0x300FB0B5},
        {u"KeltoB.KeisenTableList.1", 0x300FB0BD}, {u"VL.KeyBTable.1", 0x300FB0C1},
    };
    EXPECT_EQ(DllRegisterServer(), plat::S_OK);
    // The second call has to succeed over the entries of the first, and the lookups below run on
    // the result of both.
    EXPECT_EQ(DllRegisterServer(), plat::S_OK);
    for (const Class& entry : kClasses) {
        plat::CLSID clsid;
        ASSERT_EQ(plat::TheClassRegistry().ClsidFromProgId(entry.progId, clsid), plat::S_OK);
        // The first word tells the six classes apart; the last byte is the same for them all, so
        // it checks that the rest of the identifier was stored too.
        EXPECT_EQ(clsid.data1, entry.firstWord);
        EXPECT_EQ(clsid.data4[7], 0xCA);
    }
    plat::CLSID library;
    // The same ProgID in lower case must find the same class, so the lookup ignores case.
    ASSERT_EQ(plat::TheClassRegistry().ClsidFromProgId(u"vl.keltoblibrary.1", library), plat::S_OK);
    EXPECT_EQ(library, kKeltoLibClassId);
}

TEST_F(LibraryServerTest, TableClassesAreMadeByProgId) {
    ASSERT_EQ(DllRegisterServer(), plat::S_OK);
    for (const char16_t* progId : {u"KeltoB.KeisenTableList.1", u"VL.KeyBTable.1"}) {
        plat::IUnknown* object = nullptr;
        ASSERT_EQ(plat::TheClassRegistry().CreateInstance(progId, nullptr, plat::IID_IDispatch,
                                                          reinterpret_cast<void**>(&object)),
                  plat::S_OK);
        // Released at once, because the unload check at the end expects that no object is left.
        object->Release();
    }
    EXPECT_EQ(DllCanUnloadNow(), plat::S_OK);
}

TEST_F(LibraryServerTest, UnloadWaitsForTheLastLibraryObject) {
    // The starting point: it holds only if earlier tests in the process released their objects.
    EXPECT_EQ(DllCanUnloadNow(), plat::S_OK);
    plat::ComPtr<plat::IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(kKeltoLibClassId, plat::IID_IClassFactory, reinterpret_cast<void**>(factory.Out())),
              plat::S_OK);
    plat::IUnknown* library = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, plat::IID_IDispatch, reinterpret_cast<void**>(&library)), plat::S_OK);
    // The live library object alone turns the answer to S_FALSE. The factory is held until the end
    // of the test, yet the answer is S_OK again after the Release below, so a held factory does
    // not block unloading.
    EXPECT_EQ(DllCanUnloadNow(), plat::S_FALSE);
    library->Release();
    EXPECT_EQ(DllCanUnloadNow(), plat::S_OK);
}

TEST_F(LibraryServerTest, UnknownClassIsNotAvailable) {
    void* out = nullptr;
    // One below the first word of the library's own class. It is the first word of the CKeltoLib
    // interface identifier, which must not be accepted as a class.
    constexpr plat::CLSID kOther{0x300FB0B2, 0xFA01, 0x11D1, {0x80, 0xFE, 0x00, 0xA0, 0x24, 0x1E, 0x33, 0xCA}};
    EXPECT_EQ(DllGetClassObject(kOther, plat::IID_IClassFactory, &out), plat::CLASS_E_CLASSNOTAVAILABLE);
}

}  // namespace
}  // namespace klib::test
