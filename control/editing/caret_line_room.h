#pragma once
// Whether the caret's line still has room for frames anchored there: the text placed on the
// line must end before the limit of its box.

namespace vlk {

class CEditPublic;

// Whether the text placed on the caret's line ends before the limit of its box (the line's last
// stretch); false when the line is not laid out.
bool CaretLineHasRoom(CEditPublic& root);

}  // namespace vlk
