#pragma once
// The chart-format collection ("VL.ChartFormats.1"): FULLPATH, the path of the chart formats
// file it reads its formats from (kept as given: at most kMaxFormatsPathUnits units, a longer one
// the invalid-call error). Its formats by name or index (ITEM, the default member) are not
// built: the call raises not-implemented.

#include <cstddef>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

inline constexpr char16_t kChartFormatsProgId[] = u"VL.ChartFormats.1";
inline constexpr size_t kMaxFormatsPathUnits = 1024;

class CChartFormatsObject : public kelto::CAutomationObject<CChartFormatsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFullPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFullPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string fullPath_;
};

}  // namespace kchart
