// "GetErrorDialogOpened" by name: it follows the coded message's dialog, and runs only while a
// library object holds the entries registered.
#include <gtest/gtest.h>

#include "common/runtime/macro_error.h"
#include "library/frame/procedure_call.h"
#include "library/messages/message_box_state.h"
#include "library/messages/message_state_procedures.h"

namespace klib::test {
namespace {

bool ErrorDialogOpenedByName() {
    kelto::CMacroValue result;
    CallProcedure(u"GetErrorDialogOpened", &result);
    return result.ToBool();
}

TEST(MessageStateProceduresTest, FollowsTheMessageDialogWhileRegistered) {
    RegisterMessageStateProcedures();
    RegisterMessageStateProcedures();  // a second library object
    SetMessageDialogUp(true);
    EXPECT_TRUE(ErrorDialogOpenedByName());
    SetMessageDialogUp(false);
    EXPECT_FALSE(ErrorDialogOpenedByName());

    UnregisterMessageStateProcedures();
    EXPECT_FALSE(ErrorDialogOpenedByName());  // still registered for the other object
    UnregisterMessageStateProcedures();
    EXPECT_THROW(ErrorDialogOpenedByName(), kelto::CMacroException);
    kelto::ResetMacroError();
    ClearMessageBoxState();
}

}  // namespace
}  // namespace klib::test
