/*
 * Builds the entries of the paragraph-style boxes and puts them into a control. A fill empties the
 * box and then adds a freshly built list, so no list is kept between calls. The names and kinds
 * are read from the host's active document through late-bound calls, while the refresh procedure
 * only hands on the control id.
 */
#include "library/menus/toolbox_style_combo.h"

#include "common/runtime/macro_array.h"
#include "library/file/dialog_list_entry.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_fill.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kCharacterStyle = 1;
constexpr int32_t kParagraphStyle = 2;

// The style is looked up by name and its TYPE picks the mark: a style "A" of type 1 becomes
// "<字>A", of type 2 "<段>A", and of another type an empty text.
std::u16string MarkedStyleName(kelto::CDispatchPart& styleFormats, const std::u16string& name) {
    CMacroValue style;
    CallDefaultMember(styleFormats, style, CMacroArgSpec().SetWide(name.c_str()));
    switch (ReadLongMember(*RequireObject(style), u"TYPE")) {
        case kCharacterStyle: return u"<字>" + name;
        case kParagraphStyle: return u"<段>" + name;
        default: return std::u16string();
    }
}

}  // namespace

std::vector<std::u16string> BuildParaStyleNameList() {
    std::vector<std::u16string> entries;
    // Must come before Document is read: without a window the list stays empty, lacking even the
    // two standard entries.
    if (static_cast<int16_t>(ReadLongMember(*RequireGlobal(u"Windows"), u"Count")) <= 0) return entries;
    entries = {u"<字>標準", u"<段>標準"};
    const auto styleFormats = RequireObjectProperty(*RequireGlobal(u"Document"), u"StyleFormats");
    CMacroValue names;
    RequireMember(CallMethodByName(*styleFormats, u"GetNameList", &names, CMacroArgSpec().SetLong(0)));
    const CMacroValue& list = kelto::Dereferenced(names);
    // A name list that is no array leaves just the two standard entries.
    if (list.GetType() != kelto::macro_type::kArray) return entries;
    list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& name) {
        entries.push_back(MarkedStyleName(*styleFormats, TextOf(kelto::Dereferenced(name))));
    });
    return entries;
}

void FillParaStyleCombo(kelto::CDispatchPart& control) {
    // Emptied first, since the texts are added at the tail and a refill would otherwise follow the
    // old entries.
    RequireMember(CallMethodByName(control, u"RemoveAll", nullptr));
    AddTailTexts(control, BuildParaStyleNameList());
}

void RefreshParaStyleControls(kelto::CMacroArgs&, CMacroValue&) { FillControlsById(kParaStyleControlId); }

}  // namespace klib
