#pragma once
// The font a host toolbar draws its captions and hints in: a name, a size in points and
// boldness, kept as set.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CToolBarFontObject : public kelto::CAutomationObject<CToolBarFontObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBold(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutBold(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    double size_ = 9;
    bool bold_ = false;
};

}  // namespace khost
