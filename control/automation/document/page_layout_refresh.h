#pragma once
// What follows a change of the page layout or of a page style: the document laid out again from
// the caret's page (or from the first page), every sheet and the edit view drawn again and the
// caret placed anew; and the caret's page that the page members start from.

#include <cstdint>

namespace vlk {

class CVireonControl;

void RelayOutFromCaret(CVireonControl& control);
// The same from the first page, for a change that pages before the caret's show.
void RelayOutWhole(CVireonControl& control);
// The page of the caret, placed again first (through the edit root object, made when there is
// none); 0 without one.
int32_t CaretPage(CVireonControl& control);

}  // namespace vlk
