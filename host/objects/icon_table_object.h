#pragma once
// The icon-table component ("VL.IconTable.1"): the static icon file and the user's icon file it
// opened, and the colour depth and size of the icons it hands out. This host draws no icons; it
// keeps what it was told so that a toolbox start can be checked.

#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CIconTableObject : public kelto::CAutomationObject<CIconTableObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetCurrentColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrentColor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrentSize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void OpenStaticIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void OpenUserIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStaticFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUserFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // (command name): where the icon's image lies; 0, none, since this host holds no images.
    void GetIconAddress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SaveAs(file): the user's icons stored (an empty name: where they were opened); this host
    // holds no icon images, so there is nothing to write.
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // CloseUserIcon(): the user's icon file is let go. Close(): both files are let go.
    void CloseUserIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The user's icons: AddIcon() -> the new icon's number (1, 2, ...); SetIcon(number, address)
    // takes an image, none here; SetIconName(number or name, name) names it; IconName(number).
    // A number outside the icons raises the invalid-call error.
    void AddIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetIcon(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetIconName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIconName(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    int32_t color_ = 0;
    int32_t size_ = 0;
    std::u16string staticFile_;
    std::u16string userFile_;
    std::vector<std::u16string> userIconNames_;
};

}  // namespace khost
