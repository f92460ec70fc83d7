#pragma once
// The font-information component ("VL.FontInformation", made by the macro engine): its factory
// makes one font-information object per `CreateFontInfo`(selection mask, 0, 0). The objects
// keep only the mask they were made for and their serial number (1 for the first one made);
// listing fonts is not built yet.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CFontInformationFactory : public kelto::CAutomationObject<CFontInformationFactory> {
public:
    static const kelto::MemberTableDesc kMembers;

    // (mask, 0, 0): a new font-information object.
    void CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t made_ = 0;
};

class CFontInfoObject : public kelto::CAutomationObject<CFontInfoObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CFontInfoObject(int32_t mask, int32_t serial) : mask_(mask), serial_(serial) {}
    void GetMask(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSerial(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t mask_;
    int32_t serial_;
};

}  // namespace khost
