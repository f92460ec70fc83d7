// The calculation converter library: loaded on first use from the recorded folder or by its
// name, its exports forwarded, freed with the library object and loaded again afterwards.
#include <gtest/gtest.h>

#include <cstdint>

#include "library/commands/calc_library.h"
#include "platform/modules/calc/calc_data_libraries.h"
#include "platform/registry/registry.h"
#include "tests/support/scoped_registry.h"

namespace klib {
namespace {

constexpr char16_t kFolderKey[] = u"SOFTWARE\\VizaRidire\\Common\\SETUP\\Folder";

class CalcLibraryTest : public ::testing::Test {
protected:
    void TearDown() override { FreeCalcLibrary(); }

    static uint32_t Loads() { return plat::TheModuleTable().LoadCount(plat::kCalcConverterLibraryName); }
    void RecordFolder(std::u16string folder) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kFolderKey, u"Vllib32",
                                     plat::RegistryValue::String(std::move(folder))),
                  plat::RegStatus::Success);
    }

    plat::Registry registry_;
    test_support::ScopedRegistry scoped_{registry_};
};

TEST_F(CalcLibraryTest, LoadedOnceFreedAtTheEndAndLoadedAgain) {
    FreeCalcLibrary();
    const uint32_t before = Loads();
    int32_t cells = 0;
    // An unknown source is the library's own refusal: the forward gives its answer.
    EXPECT_EQ(CalcCheckRangeString(12345, u"A1", &cells), -1);
    EXPECT_EQ(CalcListUpNamePair(12345, nullptr), -1);
    EXPECT_EQ(CalcFreeListUpNamePair(nullptr), -1);
    EXPECT_EQ(Loads(), before + 1);
    FreeCalcLibrary();
    EXPECT_EQ(Loads(), before);
    FreeCalcLibrary();
    EXPECT_EQ(Loads(), before);
    EXPECT_EQ(CalcCheckRangeString(12345, u"A1", &cells), -1);
    EXPECT_EQ(Loads(), before + 1);
}

TEST_F(CalcLibraryTest, RecordedFolderIsWhereTheLibraryIsLoadedFrom) {
    FreeCalcLibrary();
    int32_t cells = 0;
    RecordFolder(u"/opt/vllib");
    EXPECT_EQ(CalcCheckRangeString(1, u"A1", &cells), -1);
    FreeCalcLibrary();
    // A folder that names no place: nothing loads and the forwards answer nothing.
    RecordFolder(u"relative\\folder");
    EXPECT_EQ(CalcCheckRangeString(1, u"A1", &cells), std::nullopt);
    EXPECT_EQ(CalcListUpNamePair(1, nullptr), std::nullopt);
}

}  // namespace
}  // namespace klib
