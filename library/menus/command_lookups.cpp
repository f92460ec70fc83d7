/*
 * Each lookup is one late-bound call on the host's global "KeltoStatus" object, whose answer is
 * then read as text or as a number. The public functions only choose the member and the kind
 * constants; AskStatus makes the call, so a missing object or member fails the same way for all of
 * them. Nothing is cached here, so repeated lookups ask the host again.
 */
#include "library/menus/command_lookups.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Kinds of the names that GetName answers and GetCommandID takes.
constexpr int32_t kToolboxNameKind = 1;
constexpr int32_t kCommandNameKind = 2;
constexpr int32_t kIdKind = 3;
constexpr int32_t kMenuCaptionStyle = 1;

template <typename... Specs>
void AskStatus(const char16_t* member, CMacroValue& answer, const Specs&... specs) {
    RequireMember(CallMethodByName(*RequireGlobal(u"KeltoStatus"), member, &answer, specs...));
}

std::u16string NameOf(int32_t commandId, int32_t kind) {
    CMacroValue name;
    AskStatus(u"GetName", name, CMacroArgSpec().SetLong(commandId), CMacroArgSpec().SetLong(kind));
    return TextOf(name);
}

int32_t IdOf(std::u16string_view name, int32_t kind) {
    // SetWide gets a bare pointer, and a string view need not end in a null character, so a
    // terminated copy is made that outlives the call.
    const std::u16string text(name);
    CMacroValue id;
    AskStatus(u"GetCommandID", id, CMacroArgSpec().SetWide(text.c_str()), CMacroArgSpec().SetLong(kind));
    return kelto::Dereferenced(id).ToLong();
}

}  // namespace

std::u16string GetToolboxItemName(int32_t commandId) { return NameOf(commandId, kToolboxNameKind); }

std::u16string GetCommandName(int32_t commandId) { return NameOf(commandId, kCommandNameKind); }

int32_t GetCommandIdOfToolboxName(std::u16string_view toolboxName) { return IdOf(toolboxName, kToolboxNameKind); }

int32_t GetCommandIdOfCommandName(std::u16string_view commandName) { return IdOf(commandName, kCommandNameKind); }

std::u16string GetMenuCaptionOf(int32_t commandId) {
    CMacroValue caption;
    // Here the kind describes the first argument, a command id, whereas in GetName it selects
    // which name comes back.
    AskStatus(u"GetMenuCaption", caption, CMacroArgSpec().SetLong(commandId), CMacroArgSpec().SetLong(kIdKind),
              CMacroArgSpec().SetLong(kMenuCaptionStyle));
    return TextOf(caption);
}

std::u16string GetHelpTextOf(int32_t commandId) {
    CMacroValue text;
    AskStatus(u"GetHelpText", text, CMacroArgSpec().SetLong(commandId), CMacroArgSpec().SetLong(kIdKind));
    return TextOf(text);
}

}  // namespace klib
