#pragma once
// One message of a message library: its text with placeholders, type, buttons and help
// references, read from the library's resources. Made by the message-file object's
// GETERRORMESSAGE once a library reader exists; PLACEFOLDER (get and put) is not built yet and
// raises the runtime's not-implemented error.

#include <array>
#include <cstdint>
#include <memory>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/errors/message_module.h"
#include "library/errors/message_text.h"
#include "platform/base/runtime_class.h"

namespace klib {

struct MessageRecord {
    uint16_t innerHigh = 0;
    uint16_t innerLow = 0;
    uint16_t textId = 0;
    uint16_t helpFileId = 0;
    uint16_t categoryId = 0;
    uint16_t helpWindowId = 0;
    uint16_t buttonSetName = 0;
    uint16_t type = 0;
    uint16_t placeholderCount = 0;
    uint16_t placeholderTableName = 0;
    int32_t helpContextId = 0;
    int32_t errorCode = 0;
    uint16_t secondaryCode = 0;
};

class CErrorMessage : public kelto::CAutomationObject<CErrorMessage> {
    PLAT_DECLARE_DYNAMIC(CErrorMessage)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from error_message.members

    // Reads message `code` (group << 16 | number) of the library; false when its record is
    // missing or short.
    bool Load(std::shared_ptr<const IMessageModule> module, uint32_t code);

    // The message's lines, each cut into chunks of at most `limit` characters.
    std::vector<std::u16string> Lines(size_t limit) const;

    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlaceholderCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // BUTTONS(set 1-3, default 1): the set's captions; the empty value without buttons.
    void GetButtons(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpWindowName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCategory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVlErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInnerErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETBUTTONID(button 1-5, set 1-3): the identifier of the button's caption.
    void GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Words of button set `set` (1-3); none without the table or outside 1-3.
    std::optional<std::array<uint16_t, 8>> ButtonSet(kelto::CMacroArgs& args, uint32_t setArgument) const;
    void SetString(uint16_t id, size_t bufferBytes, kelto::CMacroValue& result) const;

    std::shared_ptr<const IMessageModule> module_;
    MessageRecord record_;
    std::vector<MessagePlaceholder> placeholders_;
};

}  // namespace klib
