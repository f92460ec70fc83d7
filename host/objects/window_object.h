#pragma once
// One document window of the host: its caption (the default member) and its 1-based position
// among the windows.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CWindowObject : public kelto::CAutomationObject<CWindowObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CWindowObject(std::u16string caption, int32_t index) : caption_(std::move(caption)), index_(index) {}

    const std::u16string& Caption() const { return caption_; }

    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string caption_;
    int32_t index_;
};

}  // namespace khost
