#include "library/menus/hyperlink_buttons.h"

#include <cstdint>

#include "common/runtime/value_convert.h"
#include "library/file/url_box.h"
#include "library/frame/late_bound_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

// The current window's browse context; 0 without a window or without that member.
int32_t GetBrowseContext() {
    const auto window = CurrentHostWindow();
    kelto::CMacroValue context;
    if (!window || !GetPropertyByName(*window, u"xvlBrowseContext", context)) return 0;
    return kelto::runtime::ConvertToLong(kelto::Dereferenced(context));
}

}  // namespace

void DIZEZ_HLinkCheckGrayout() {
    // A browse context needs the hyperlink library's navigation lists, which are not built yet.
    if (GetBrowseContext() != 0) RaiseNotBuilt();
    GrayHyperlinkButtons();
}

void HLinkCheckGrayoutProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { DIZEZ_HLinkCheckGrayout(); }

}  // namespace klib
