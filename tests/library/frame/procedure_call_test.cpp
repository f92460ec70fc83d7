// Named procedures bound through the registered procedure libraries.
#include <gtest/gtest.h>

#include "common/runtime/macro_error.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/frame/procedure_call.h"
#include "tests/library/frame/late_bound_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;

// Registers the fixture object as a procedure library for the length of one test. The list of
// libraries and the current error are shared state, so the destructor clears both.
class ProcedureCallTest : public ::testing::Test {
protected:
    ProcedureCallTest() { kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CLateBoundFixture)); }
    ~ProcedureCallTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ResetMacroError();
    }
};

TEST_F(ProcedureCallTest, ProcedureRunsWithItsArgumentsAndResult) {
    CMacroValue result;
    // 2 + 3 = 5, computed by SumProcedure from arguments 0 and 1.
    CallProcedure(u"SumProc", &result, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(3));
    EXPECT_EQ(result.ToLong(), 5);
    CallProcedure(u"SUMPROC", nullptr, CMacroArgSpec().SetLong(2));
    // With a null result the procedure still writes its answer somewhere, and none of it may stay
    // in the scratch value.
    EXPECT_EQ(kelto::GetScratchValues(1)[0].GetType(), kelto::macro_type::kEmpty);
}

TEST_F(ProcedureCallTest, AnsiFormUsesTheCallersFrame) {
    kelto::CMacroArgs frame(2);
    const CMacroArgSpec a = CMacroArgSpec().SetLong(4);
    const CMacroArgSpec b = CMacroArgSpec().SetLong(6);
    const CMacroArgSpec* specs[] = {&a, &b};
    frame.SetFromSpecs(specs);
    CMacroValue result;
    // The frame belongs to the caller and outlives the call: 4 + 6 = 10 here, and the next line
    // passes the same frame again.
    CallProcedureA("sumproc", &frame, &result);
    EXPECT_EQ(result.ToLong(), 10);
    CallProcedureA("SUMPROC", &frame, nullptr);  // without a result
}

TEST_F(ProcedureCallTest, AnsiFormPopsWhatTheProcedureLeftAboveTheFrame) {
    kelto::CMacroArgs frame(1);
    CallProcedureA("LeaveOnStack", &frame, nullptr);
    // LeaveOnStack reserves two slots above the frame. The top must be back at the end of the
    // single argument.
    EXPECT_EQ(kelto::ReserveValueStack(0), frame.GetBase() + 1);
    EXPECT_EQ(frame.GetCount(), 1);
}

TEST_F(ProcedureCallTest, UnknownAndOverlongNamesRaiseProcedureNotFound) {
    const uint32_t top = kelto::ReserveValueStack(0);
    EXPECT_THROW(CallProcedure(u"NOSUCHPROC", nullptr, CMacroArgSpec().SetWide(u"x")), kelto::CMacroException);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kProcedureNotFound);
    // The string argument was already placed when the lookup failed, so the stack has to be
    // unwound on the error path too.
    EXPECT_EQ(kelto::ReserveValueStack(0), top);
    // The name has 7 + 60 = 67 characters and starts with a procedure that exists. Cutting it
    // short must not make it match.
    EXPECT_THROW(CallProcedureA(("SUMPROC" + std::string(60, 'X')).c_str(), nullptr, nullptr),
                 kelto::CMacroException);
}

}  // namespace
}  // namespace klib::test
