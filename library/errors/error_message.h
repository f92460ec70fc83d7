#pragma once
// One message of a message library: its text with placeholders, type, buttons and help
// references, as the message-file object's GETERRORMESSAGE finds it. The message keeps its
// library loaded for as long as it lives.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/errors/message_library_format.h"
#include "platform/base/runtime_class.h"
#include "platform/com/unknown.h"

namespace klib {

class CErrorMessage : public kelto::CAutomationObject<CErrorMessage> {
    PLAT_DECLARE_DYNAMIC(CErrorMessage)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from error_message.members

    // The message `stored` of `library`; `parent` (the message-file object) is held.
    CErrorMessage(std::shared_ptr<const plat::ResourceLibrary> library, const StoredMessage& stored,
                  plat::ComPtr<kelto::CDispatchPart> parent);
    ~CErrorMessage() override;

    // The text with its placeholders put in, one element a line: each line of the text cut into
    // chunks of at most `limit` characters (moved to keep brackets and closing marks with
    // their text). Empty when the text has no string id.
    std::vector<std::u16string> ComposeLines(int32_t limit) const;
    // The chunk limit of the screen: its width in pixels over 16, at most 60.
    static int32_t ScreenChunkLimit();
    // Where a chunk of `line` that would end at `limit` ends instead (the first character of the
    // next chunk), kept inside 1 .. line size.
    static size_t AdjustBreak(std::u16string_view line, size_t limit);
    // Sets the placeholder values from a keyed array (name -> value); a name the array lacks
    // leaves that placeholder unfilled. An array without elements changes nothing.
    void FillPlaceholders(const kelto::CMacroValue& values);
    int32_t PlaceholderCount() const { return stored_.record.placeholderCount; }
    int32_t Type() const { return stored_.record.type; }
    int32_t HelpContextId() const { return stored_.record.helpContextId; }
    // The captions of button set `set` (1-3); empty for another set or one without buttons.
    std::vector<std::u16string> ButtonCaptions(int32_t set) const;
    std::optional<int32_t> Focus(int32_t set) const;
    // The identifier of button `button` (1-5) of set `set`; nullopt when there is none.
    std::optional<int32_t> ButtonId(int32_t button, int32_t set) const;
    std::u16string HelpFileName() const;
    std::u16string HelpWindowName() const;

    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlaceholderCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlaceholders(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPlaceholders(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtons(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpWindowName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpContextId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCategory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSecondaryCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInnerErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // String `id` of the library in a buffer of that many bytes, as UTF-16; empty for id 0 or a
    // string the library lacks.
    std::u16string LibraryString(uint16_t id, size_t bufferSize) const;
    // The 8-bit text with the placeholders put in, lines split at line feeds.
    std::vector<std::string> ComposeText() const;

    std::shared_ptr<const plat::ResourceLibrary> library_;
    StoredMessage stored_;
    plat::ComPtr<kelto::CDispatchPart> parent_;
    std::array<std::optional<std::string>, kMaxPlaceholders> values_;
};

}  // namespace klib
