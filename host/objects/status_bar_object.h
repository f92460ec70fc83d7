#pragma once
// The host's status bar ("StatusBar"): a caption, its visibility, and the row of function-key
// captions that the library shows with 5 or 10 keys or hides.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CStatusBarObject : public kelto::CAutomationObject<CStatusBarObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (show, key count): shows the row with that many keys, or hides it.
    void ShowFunctionKey(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Keys in the row; 0 while it is hidden.
    void GetFunctionKeyCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string caption_;
    bool visible_ = true;
    int32_t functionKeys_ = 0;
};

}  // namespace khost
