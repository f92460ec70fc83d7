/*
 * Looks up everything a context hands out; pointers that were found stay set even when Open
 * returns 0.
 */
#include "control/textstore/text_area_context.h"

#include "control/textstore/text_document.h"

namespace vlk {

int32_t CTextAreaContext::Open() {
    store_ = model_.FindTextStore(area_);
    styleSheet_ = model_.GetStyleSheet();
    fontTable_ = model_.GetFontTable();
    return store_ != nullptr && styleSheet_ != nullptr && fontTable_ != nullptr;
}

}  // namespace vlk
