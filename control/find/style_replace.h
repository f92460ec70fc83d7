#pragma once
// Character attributes put on a found span: the style replace of the search result object and
// of the style replace-all. The attributes are SetCharAttribute's 32 arguments (Size ...
// BasePos, the first 32 of the call's frame; a missing or Empty one leaves its attribute), put
// through the style cursor's character-attribute command. A span that holds a correction item
// (or whose line does before it) is left as it is: correction marks are not restyled.

#include <cstdint>

#include "control/editing/style_para_cursor.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk {

class CEditPublic;
class CTextStore;

// Whether the characters first..last of the text hold a correction insert or delete field
// (kinds 65, 66).
bool SpanHasCorrectionItems(CTextStore& store, int32_t first, int32_t last);

class CStyleReplacer {
public:
    enum class Outcome { kApplied, kCorrectionItems, kFailed };

    explicit CStyleReplacer(CEditPublic& root);

    // Puts the attributes on the characters start..end (inclusive) of the text.
    Outcome Apply(const kelto::CMacroArgs& attributes, uint16_t textId, int32_t start, int32_t end);

private:
    CEditPublic& root_;
    CStyleParaCursor cursor_;
    int32_t selectedText_ = -1;
};

}  // namespace vlk
