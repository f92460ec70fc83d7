/*
 * Stands in for key lookups: Item strips the braces from the requested name and stores it in a new
 * object, whose GetCaption returns it.
 */
#include "tests/library/format/caption_keys_fixture.h"

#include <algorithm>

#include "library/frame/macro_text_value.h"

namespace klib::test {

void CCaptionKeysFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    auto* assignment = new CCaptionKeysFixture;
    assignment->caption_ = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    std::erase_if(assignment->caption_, [](char16_t c) { return c == u'{' || c == u'}'; });
    // The adopting pointer is a temporary, so the result needs its own reference.
    result.SetObject(kelto::AdoptDispatch(assignment).Get(), kelto::macro_ref::kAddRef);
}

void CCaptionKeysFixture::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, caption_);
}

}  // namespace klib::test
