#pragma once
// RTF another program put on the clipboard, pasted at the caret: the "Rich Text Format" bytes
// are converted by the document's RTF import into a native document of their own, which goes in
// as a transfer document of another writer (a character range), in one undo step.

#include <cstdint>

namespace vlk {

class CEditPublic;

// 1, or with the document as before: -7 memory, no clipboard or a control without the RTF
// import, -28 bytes that are no RTF the import reads, or the transfer's refusal of the
// converted document at the caret (InsertNativeDocument).
[[nodiscard]] int32_t PasteClipboardRtf(CEditPublic& edit);

}  // namespace vlk
