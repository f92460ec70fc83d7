#pragma once
// The document's table of anchored text positions (marks): each a position in one text with
// a name. The table owns its marks; the caret's current mark is kept apart.

#include <cstdint>
#include <string>

#include "control/shell/vireon_control.h"
#include "control/textstore/id_map.h"

namespace vlk {

struct TextMark {
    int32_t storeId = -1;  // 16-bit store identifier, -1 when detached from any text
    uint16_t markId = 0;
    int32_t position = -1;
    std::u16string name;
    uint32_t flags = 0;
};

class CTextPositionTable {
public:
    explicit CTextPositionTable(CVireonControl* control) : control_(control) {}
    ~CTextPositionTable();
    CTextPositionTable(const CTextPositionTable&) = delete;
    CTextPositionTable& operator=(const CTextPositionTable&) = delete;

    CVireonControl* GetControl() const { return control_; }
    uint32_t GetCount() const { return marks_.GetCount(); }
    const TextMark& GetCurrentMark() const { return currentMark_; }

private:
    CVireonControl* control_;
    TextMark currentMark_;
    CIdMap<TextMark> marks_;
    CIdMap<TextMark> copyMarks_;  // the marks of a copy of the document being saved
};

}  // namespace vlk
