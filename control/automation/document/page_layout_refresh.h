#pragma once
// What follows a change of the page layout or of a page style: the document laid out again from
// the caret's page, every sheet and the edit view drawn again and the caret placed anew.

namespace vlk {

class CVireonControl;

void RelayOutFromCaret(CVireonControl& control);

}  // namespace vlk
