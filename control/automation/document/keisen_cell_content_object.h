#pragma once
// One cell of the ruled-line cell contents (interface IKeisenCellContent): the line of the
// layout where the cell begins and the index of its part there, read once, at the first read of
// Tdp, Column, Text or the first Select = True, from the layout of that moment: the position of
// its text, its left column (half characters) and its text, the parts on the following lines
// joined. Select = True highlights the cell's parts; False takes the highlight off. The object
// keeps its collection and what it read after the collection let it go.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CParaCursor;
class CRangeRects;
class CVireonControl;

class CKeisenCellContent final
    : public kelto::CAutomationObject<CKeisenCellContent, CLiveControlDispatchPart<CKeisenCellContent>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from keisen_cell_content_object.members

    // The cell whose first part is part `index` of line `line` of the text.
    CKeisenCellContent(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart> collection, uint16_t textId,
                       int32_t line, int32_t index);
    ~CKeisenCellContent() override;
    CKeisenCellContent(const CKeisenCellContent&) = delete;
    CKeisenCellContent& operator=(const CKeisenCellContent&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    // The collection let the item go: the highlight is taken off and the item no longer
    // answers for its parent.
    void DetachCollection();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLdp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTdp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetColumn(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSelect(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct Part {
        int32_t line = 0;
        int32_t start = 0;  // the part's text [start, end)
        int32_t end = 0;
    };

    // Reads the cell from the layout the first time; false when it cannot be had.
    bool Refresh();
    // Highlights the parts read; false when the highlight cannot be made.
    bool ShowHighlight();
    void HideHighlight();

    CVireonControl& control_;
    CLiveControlRef live_;
    plat::ComPtr<kelto::CDispatchPart> collection_;
    uint16_t textId_;
    int32_t line_;
    int32_t index_;
    bool refreshed_ = false;
    int32_t start_ = 0;
    int32_t column_ = 0;
    std::u16string text_;
    std::vector<Part> parts_;
    bool selected_ = false;
    std::unique_ptr<CParaCursor> highlightCursor_;  // the highlight's own, outliving it
    std::unique_ptr<CRangeRects> highlight_;
};

}  // namespace vlk
