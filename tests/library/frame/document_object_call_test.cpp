/*
 * Checks that CDocumentObjectCall works as a scope guard: while it lives the warning mode is 1 and
 * the in-call flag is on, and its end undoes both, whether the block finishes or throws. The mode
 * and flag outlive a test, so TearDown sets them back.
 */
#include "library/frame/document_object_call.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace klib {
namespace {

class DocumentObjectCallTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetWarningMode(0);
        SetInDocumentObjectCall(false);
    }
};

TEST_F(DocumentObjectCallTest, ACallSetsWarningModeOneAndTheFlagAndRestoresBoth) {
    // 7 differs from both 0 and 1, so finding it again proves that the earlier mode was saved, not
    // just reset.
    SetWarningMode(7);
    {
        CDocumentObjectCall call;
        EXPECT_EQ(GetWarningMode(), 1);
        EXPECT_TRUE(IsInDocumentObjectCall());
    }
    EXPECT_EQ(GetWarningMode(), 7);
    EXPECT_FALSE(IsInDocumentObjectCall());
}

TEST_F(DocumentObjectCallTest, ACallEndingWithAnErrorRestoresBoth) {
    SetWarningMode(0);
    try {
        CDocumentObjectCall call;
        SetWarningMode(0);  // a member that saves sets its own mode
        // Unwinding destroys `call` before the handler runs.
        throw std::runtime_error("member failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetWarningMode(), 0);
    EXPECT_FALSE(IsInDocumentObjectCall());
}

TEST_F(DocumentObjectCallTest, TheProceduresStoreAndReadTheMode) {
    kelto::CMacroArgs args(1);
    const kelto::CMacroArgSpec mode = kelto::CMacroArgSpec().SetLong(3);
    const kelto::CMacroArgSpec* specs[] = {&mode};
    args.SetFromSpecs(specs);
    kelto::CMacroValue result;
    SetWarningModeProcedure(args, result);
    kelto::CMacroArgs none(0);
    GetWarningModeProcedure(none, result);
    EXPECT_EQ(result.ToLong(), 3);
}

}  // namespace
}  // namespace klib
