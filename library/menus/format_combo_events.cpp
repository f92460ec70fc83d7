/*
 * Handles the paragraph style, font name and font size boxes of the toolbox, both when their lists
 * close and when a key is pressed in them. Each event is reduced to a text and a flag of 0 or 1
 * and handed to a format command called by name. List closings run under the `closeListBusy`
 * guard, which they share with the drawing lists; key presses neither test nor set it.
 */
#include "library/menus/format_combo_events.h"

#include <concepts>
#include <cstdint>
#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kBoxEnterKey = 13;
constexpr int32_t kBoxEscapeKey = 27;
// Key presses have no flag argument of their own and pass this one.
constexpr int32_t kApplyFromKey = 1;
// The boxes' numbers for RestoreToolboxComboDisplay.
constexpr int32_t kFontNameBox = 1;
constexpr int32_t kFontSizeBox = 2;
constexpr int32_t kParaStyleBox = 3;
constexpr char16_t kStandardFont[] = u"標準";

// The reference points at the argument's own value or at what it refers to, so it must not be kept
// beyond the call.
const CMacroValue& BoxArgument(const kelto::CMacroArgs& args, uint32_t index) {
    return kelto::Dereferenced(*args.GetItem(index));
}

int32_t ApplyFlag(const CMacroValue& flag) { return flag.ToBool() ? 1 : 0; }

// Runs the format command of that name; one the library does not have yet is work not built.
template <std::same_as<CMacroArgSpec>... Specs>
void HandOverToFormatCommand(const char16_t* name, const Specs&... specs) {
    try {
        // Binding first is only a probe. It separates a command that does not exist from one that
        // runs and itself fails with kProcedureNotFound: the call below lies outside the try, so
        // that failure goes on unchanged.
        static_cast<void>(kelto::BindProcedure(name));
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code != kelto::MacroErrorCode::kProcedureNotFound) throw;
        // The recorded not-found error is cleared before the new one is raised in its place.
        kelto::ResetMacroError();
        RaiseNotBuilt();
    }
    CallProcedure(name, nullptr, specs...);
}

// Clears the close-list guard on every way out of the work it guards.
class CloseListBusySpan {
public:
    CloseListBusySpan() { TheToolboxState().closeListBusy = 1; }
    ~CloseListBusySpan() { TheToolboxState().closeListBusy = 0; }
    // A copy would clear the guard when it is destroyed, while the original's work is still going
    // on.
    CloseListBusySpan(const CloseListBusySpan&) = delete;
    CloseListBusySpan& operator=(const CloseListBusySpan&) = delete;
};

// The work under the close-list guard; a guard found set is only cleared.
template <typename Work>
void UnderCloseListGuard(Work&& work) {
    // If a second close arrives while a command runs, it finds 1, sets 0 and returns without doing
    // its work; the outer span writes 0 once more when it ends.
    if (TheToolboxState().closeListBusy != 0) {
        TheToolboxState().closeListBusy = 0;
        return;
    }
    const CloseListBusySpan busy;
    work();
}

std::u16string CellCaption(kelto::CDispatchPart& combo, int32_t index) {
    CMacroValue cell;
    RequireMember(GetPropertyByName(combo, u"Cells", cell, CMacroArgSpec().SetLong(index)));
    return ReadTextMember(*RequireObject(kelto::Dereferenced(cell)), u"Caption");
}

// (index, flag, combo): the caption of the picked cell applied by the command.
void ApplyPickedCell(kelto::CMacroArgs& args, const char16_t* command) {
    UnderCloseListGuard([&] {
        // The arguments are read inside the guard, so an event that is turned away does not
        // convert them.
        const int32_t index = BoxArgument(args, 0).ToLong();
        const DispatchPtr combo = ObjectOf(BoxArgument(args, 2));
        // An index of 0 or less names no cell, so CellCaption is only asked for 1 and up.
        if (index <= 0 || !combo) return;
        const std::u16string caption = CellCaption(*combo, index);
        HandOverToFormatCommand(command, CMacroArgSpec().SetWide(caption.c_str()),
                                CMacroArgSpec().SetLong(ApplyFlag(BoxArgument(args, 1))));
    });
}

// The focused font put at the top of the box's career (taken out of its old place first, the
// box redrawn); answers the focused index.
int32_t MoveFocusedFontToTop(kelto::CDispatchPart& combo) {
    // Focus, font type and face are all read before the career is changed, so they describe the
    // box as it was when the list closed, not as it is after the redraw.
    const int32_t focus = ReadLongMember(combo, u"FocusIndex");
    const int32_t fontType = ReadLongMember(combo, u"GetFocusFontType");
    const std::u16string face = ReadTextMember(combo, u"GetFocusString");
    const DispatchPtr careers = RequireObjectProperty(*RequireObjectProperty(combo, u"CareerTable"), u"FontCareers");
    CMacroValue position;
    RequireMember(CallMethodByName(*careers, u"GetCareerIndex", &position, CMacroArgSpec().SetWide(face.c_str())));
    const int32_t held = kelto::Dereferenced(position).ToLong();
    // 0 means the career does not hold the face yet. A face held at 3 is deleted there, the box is
    // redrawn and the face is added; a new face is only added. Without the deletion it would be
    // entered a second time.
    if (held != 0) {
        RequireMember(CallMethodByName(*careers, u"Delete", nullptr, CMacroArgSpec().SetLong(held)));
        CallPlainMethod(combo, u"CareerRedisp");
    }
    RequireMember(CallMethodByName(*careers, u"Add", nullptr, CMacroArgSpec().SetLong(fontType),
                                   CMacroArgSpec().SetWide(face.c_str()), CMacroArgSpec().SetLong(focus)));
    return focus;
}

// (key, combo): Enter hands the box to `enter`, Escape restores the box's display.
template <typename Enter>
void OnBoxKey(kelto::CMacroArgs& args, int32_t box, Enter&& enter) {
    // Keys other than Enter and Escape do nothing. Escape needs only the box number, so it works
    // without a combo object; Enter is ignored without one.
    const int32_t key = BoxArgument(args, 0).ToLong();
    if (key == kBoxEscapeKey) {
        HandOverToFormatCommand(u"RestoreToolboxComboDisplay", CMacroArgSpec().SetLong(box));
    } else if (key == kBoxEnterKey) {
        if (const DispatchPtr combo = ObjectOf(BoxArgument(args, 1))) enter(*combo);
    }
}

}  // namespace

void TbxDoParaStylCloseListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyPickedCell(args, u"ApplyStyleFromCombo");
}

void TbxDoFontSizeCloseListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyPickedCell(args, u"ApplyToolboxFontSize");
}

// The arguments are index, font name, flag and combo, so flag and combo sit one place later than
// in the other two close-lists.
void TbxDoFontNameCloseListProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    int32_t index = BoxArgument(args, 0).ToLong();
    const int32_t flag = ApplyFlag(BoxArgument(args, 2));
    const DispatchPtr combo = ObjectOf(BoxArgument(args, 3));
    // This happens before the guard is tested, so the career is updated even when the command is
    // then skipped. The focused index replaces the one passed in and decides the name below.
    if (flag != 0 && combo) index = MoveFocusedFontToTop(*combo);
    UnderCloseListGuard([&] {
        if (index <= 0) return;
        // Entry 1 stands for the standard font: its name is fixed here and the text passed in is
        // ignored. With index 5 the text of argument 1 is used.
        const std::u16string name = index == 1 ? std::u16string(kStandardFont) : TextOf(BoxArgument(args, 1));
        // Without a combo the spec stays unset but is still passed, so the command gets three
        // arguments either way.
        CMacroArgSpec box;
        if (combo) box.SetObject(combo.Get());
        HandOverToFormatCommand(u"ApplyToolboxFontName", CMacroArgSpec().SetWide(name.c_str()),
                                CMacroArgSpec().SetLong(flag), box);
    });
}

// Enter runs the same command as closing the list, with the typed text in place of a cell's
// caption.
void TbxParaStyleComboKeyPressProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    OnBoxKey(args, kParaStyleBox, [](kelto::CDispatchPart& combo) {
        const std::u16string text = ReadTextMember(combo, u"Text");
        HandOverToFormatCommand(u"ApplyStyleFromCombo", CMacroArgSpec().SetWide(text.c_str()),
                                CMacroArgSpec().SetLong(kApplyFromKey));
    });
}

void TbxFontNameComboKeyPressProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    OnBoxKey(args, kFontNameBox, [](kelto::CDispatchPart& combo) {
        // The font name box is read through `TextString`, the other two through `Text`. The
        // command also gets the combo itself, as it does from the close-list.
        const std::u16string text = ReadTextMember(combo, u"TextString");
        HandOverToFormatCommand(u"ApplyToolboxFontName", CMacroArgSpec().SetWide(text.c_str()),
                                CMacroArgSpec().SetLong(kApplyFromKey), CMacroArgSpec().SetObject(&combo));
    });
}

void TbxFontSizeComboKeyPressProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    OnBoxKey(args, kFontSizeBox, [](kelto::CDispatchPart& combo) {
        const std::u16string text = ReadTextMember(combo, u"Text");
        HandOverToFormatCommand(u"ApplyToolboxFontSize", CMacroArgSpec().SetWide(text.c_str()),
                                CMacroArgSpec().SetLong(kApplyFromKey));
    });
}

}  // namespace klib
