#pragma once
// A stand-in for the document and window that the timer and format tests need: the document's
// open time, its numbering formats (the value put and the reference style kept) and the window's
// format flags.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost::test {

class CFormatTargetFixture : public kelto::CAutomationObject<CFormatTargetFixture> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetPassedTime(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(passedTime); }
    // NumberingFormats is this object again.
    void GetNumberingFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Value(index) = value: both kept.
    void PutValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReferStyleSheetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFormatInitialized(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(formatInitialized); }
    void PutFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t passedTime = 0;
    int32_t valueIndex = -1;
    kelto::CMacroValue value;
    std::u16string referStyle;
    int32_t formatInitialized = 0;
};

}  // namespace khost::test
