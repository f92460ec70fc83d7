// The proofreading confirmation: 1 until it is read; mode 1 reads "Confirm" of the settings key
// "\Common\Pelmo\Flags" (with its repair procedure named), every mode answers the value held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/menus/proofreading_confirm.h"
#include "tests/library/menus/proofreading_flags_fixture.h"

namespace klib::test {
namespace {

class ProofreadingConfirmTest : public ::testing::Test {
protected:
    ProofreadingConfirmTest() { kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeProofreadingFlags)); }
    ~ProofreadingConfirmTest() override {
        ResetProofreadingConfirm();
        TheProofreadingFlags() = {};
        kelto::ClearProcedureLibraries();
        kelto::ResetMacroError();
    }
};

TEST_F(ProofreadingConfirmTest, OneUntilReadThenTheSettingsValue) {
    EXPECT_EQ(GetProofreadingConfirm(0), 1);
    EXPECT_EQ(GetProofreadingConfirm(2), 1);
    EXPECT_TRUE(TheProofreadingFlags().reads.empty());
    const struct {
        const char16_t* stored;
        int32_t confirm;
    } cases[] = {{u"0", 0}, {u"3", 3}, {u"", 0}};  // a value that is not there reads as 0
    for (const auto& c : cases) {
        TheProofreadingFlags().confirm = c.stored;
        EXPECT_EQ(GetProofreadingConfirm(1), c.confirm);
        TheProofreadingFlags().confirm = u"7";
        EXPECT_EQ(GetProofreadingConfirm(0), c.confirm);  // kept until read again
    }
    EXPECT_EQ(TheProofreadingFlags().reads,
              std::vector<std::u16string>(3, u"\\Common\\Pelmo\\Flags|RepairPelmoFlagsRegKey"));
}

}  // namespace
}  // namespace klib::test
