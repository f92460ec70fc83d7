#include "library/file/companion_close_event.h"

#include <algorithm>

#include "library/frame/macro_text_value.h"
#include "platform/text/code_page.h"
#include "platform/win/named_events.h"

namespace klib {
namespace {

constexpr size_t kMaxEventNameBytes = 511;

}  // namespace

std::optional<std::string> CompanionCloseEventName(std::u16string_view path) {
    // The backslashes are turned before the conversion, so that the second byte of a double-byte
    // character that happens to be the backslash's byte stays as it is.
    std::u16string turned(path);
    std::replace(turned.begin(), turned.end(), u'\\', u'/');
    std::optional<std::string> name = plat::Utf16ToCodePage(plat::kJapaneseCodePage, turned);
    if (!name || name->size() > kMaxEventNameBytes) return std::nullopt;
    return name;
}

void InformCompanionCloseProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::optional<std::string> name = CompanionCloseEventName(TextOf(*args.GetItem(0)));
    if (!name) return;
    const plat::win::EventHandle event = plat::win::OpenNamedEvent(plat::win::kEventModifyState, false, *name);
    if (event == 0) return;
    plat::win::SetNamedEvent(event);
    plat::win::CloseEventHandle(event);
}

}  // namespace klib
