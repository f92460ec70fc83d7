/*
 * Turns the edit's hyperlink commands into calls on a CHyperLinkHandler built afresh at the given
 * position; inserting hands it the address table, if there is a source for one, while cancelling
 * works without it.
 */
#include "control/fieldhandlers/edit_hyperlink_commands.h"

#include <new>

#include "control/fieldhandlers/hyperlink_handler.h"

namespace vlk {

int32_t CEditHyperlinkCommands::InsertHyperlink(CEditPublic& edit, const CTextPos& position,
                                                std::u16string_view caption, std::u16string_view address,
                                                std::u16string_view subAddress) {
    try {
        CHyperLinkSettings settings{std::u16string(caption), std::u16string(address), std::u16string(subAddress)};
        CHyperLinkHandler handler(edit, position, addresses_ ? addresses_() : nullptr);
        return handler.Insert(settings);
    } catch (const std::bad_alloc&) {
        // Running out of memory is answered with 0 and not thrown at the caller.
        return 0;
    }
}

int32_t CEditHyperlinkCommands::CancelHyperlink(CEditPublic& edit, const CTextPos& position) {
    CHyperLinkHandler handler(edit, position, nullptr);
    return handler.CancelToText();
}

}  // namespace vlk
