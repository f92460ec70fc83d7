#pragma once
// The data sheet control's WORKSHEETS without an index: COUNT (2), ITEM(1 | 2) (the default
// member), CURRENT (the worksheet the user works in) and ADD(before?, after?, count?), which
// answers the current worksheet: the control always holds its two worksheets.

#include <memory>

#include "chartserver/data_sheet_objects.h"

namespace kchart {

class CWorksheetsObject : public kelto::CAutomationObject<CWorksheetsObject> {
public:
    static const kelto::MemberTableDesc kMembers;
    explicit CWorksheetsObject(std::shared_ptr<DataSheetData> data) : data_(std::move(data)) {}

    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::shared_ptr<DataSheetData> data_;
};

}  // namespace kchart
