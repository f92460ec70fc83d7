#pragma once
// What the data-sheet fuzzer puts around a chart: the embedded item whose Object is the chart,
// and the procedure library that answers the sheet check's confirmation with a chosen button.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kelto::fuzz {

class CChartItemStandIn : public CAutomationObject<CChartItemStandIn> {
public:
    static const MemberTableDesc kMembers;
    CChartItemStandIn(plat::ComPtr<CDispatchPart> chart, int32_t button) : chart_(std::move(chart)), button_(button) {}

    void GetObject(CMacroArgs& args, CMacroValue& result) { result.SetObject(chart_.Get(), macro_ref::kAddRef); }
    void Confirm(CMacroArgs& args, CMacroValue& result) { result.SetLong(button_); }

private:
    plat::ComPtr<CDispatchPart> chart_;
    int32_t button_;
};

}  // namespace kelto::fuzz
