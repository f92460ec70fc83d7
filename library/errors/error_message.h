#pragma once
// One message of a message library: its text with placeholders, type, buttons and help
// references. Made by the message-file object's GETERRORMESSAGE; none of its members is built
// yet, so each raises the runtime's not-implemented error.

#include "common/dispatch/automation_object.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CErrorMessage : public kelto::CAutomationObject<CErrorMessage> {
    PLAT_DECLARE_DYNAMIC(CErrorMessage)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from error_message.members
};

}  // namespace klib
