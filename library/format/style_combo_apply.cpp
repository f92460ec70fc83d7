/*
 * Applies the style picked in the toolbox's style box to the marked ranges, or to the current
 * paragraph when nothing is marked, and records it. ApplyPicked decides whether the text is an
 * entry of the box or a plain style name, checks the ranges, turns the text into a kind and a
 * name, and then applies and records in that order. The focus and the box are seen to afterwards,
 * also when the pick was refused, because a refusal is a plain return.
 */
#include "library/format/style_combo_apply.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/document_focus.h"
#include "library/format/range_items.h"
#include "library/format/style_on_ranges.h"
#include "library/format/toolbox_refresh.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_style_combo.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kStandardCharacterEntry[] = u"<字>標準";
constexpr char16_t kStandardParagraphEntry[] = u"<段>標準";
// Length of the leading mark in UTF-16 units: "<字>" and "<段>" are three each.
constexpr size_t kEntryMarkLength = 3;

// The recorded command of each kind, from kind 1.
constexpr int32_t kStyleKindCommands[] = {660, 636, 658, 628};

std::vector<std::u16string> PlainStyleNames() {
    CMacroValue names;
    RequireMember(CallMethodByName(*RequireObjectProperty(*RequireGlobal(u"Document"), u"StyleFormats"), u"GetNameList",
                                   &names, CMacroArgSpec().SetLong(0)));
    std::vector<std::u16string> plain;
    const CMacroValue& list = kelto::Dereferenced(names);
    if (list.GetType() != kelto::macro_type::kArray || !list.GetArray()) return plain;
    list.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& name) { plain.push_back(TextOf(name)); });
    return plain;
}

bool Holds(const std::vector<std::u16string>& list, const std::u16string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The style chosen: its kind (0 for none) and name.
struct StyleChoice {
    int32_t kind = 0;
    std::u16string name;
};

// The two standard entries are matched whole, before the mark is cut, and carry a kind but no
// name. Otherwise "<字>Title" from the box becomes "Title", while a plain name is kept whole. The
// min keeps substr in range for a text shorter than the mark, on which it would throw.
StyleChoice ChoiceOf(const std::u16string& text, bool fromCombo) {
    if (text == kStandardCharacterEntry) return {style_kind::kStandardCharacter, {}};
    if (text == kStandardParagraphEntry) return {style_kind::kStandardParagraph, {}};
    StyleChoice choice{0, fromCombo ? text.substr(std::min(kEntryMarkLength, text.size())) : text};
    choice.kind = StyleFormatType(choice.name);
    return choice;
}

// The style type a kind tests the ranges with: 1 character, 2 paragraph.
int32_t StyleTypeOf(int32_t kind) {
    return kind == style_kind::kCharacter || kind == style_kind::kStandardCharacter ? style_kind::kCharacter
                                                                                    : style_kind::kParagraph;
}

// The range query and the test of the marked ranges; true when they may take the style.
bool MarkedRangesAccept(int32_t marked, kelto::CDispatchPart& ranges) {
    CMacroValue units;
    SetLongArray(units, {1});
    CMacroValue answer;
    CallProcedure(u"PluralRangeQ", &answer, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetArray(units.GetArray()));
    // A single range is tested for being empty, several by the check that shows its own refusal.
    // In both cases 0 means they may take the style.
    if (marked == 1) {
        CMacroValue empty;
        CallProcedure(u"Exist_ENPTYRANGE?", &empty);
        return kelto::Dereferenced(empty).ToLong() == 0;
    }
    return ShowRefusalOverRanges(ranges, true) == 0;
}

void ApplyChoice(const StyleChoice& choice, int32_t marked, kelto::CDispatchPart& window, kelto::CDispatchPart& ranges) {
    if (marked == 0) {
        // Without marked ranges a character style changes nothing; the paragraph kinds go to the
        // document's current paragraph.
        if (choice.kind != style_kind::kParagraph && choice.kind != style_kind::kStandardParagraph) return;
        const DispatchPtr paragraph = RequireObjectProperty(*RequireGlobal(u"Document"), u"CurrentParagraph");
        const DispatchPtr style = RequireObjectProperty(*paragraph, u"Style");
        if (choice.kind == style_kind::kStandardParagraph) {
            RequireMember(PutPropertyByName(*style, u"StyleFormatName", CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(1)));
        } else {
            RequireMember(PutPropertyByName(*style, u"StyleFormatName", CMacroArgSpec().SetWide(choice.name.c_str())));
        }
        return;
    }
    CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
    try {
        // Held for the length of the try block, so it is released before the handler runs.
        const DispatchPtr waitCursor = CreateWaitCursor();
        ApplyGrouped(window, ranges, false, [&] {
            ForEachRangeItem(ranges, [&](kelto::CDispatchPart& range) { ApplyStyleToRange(range, choice.name, choice.kind); });
        });
    } catch (...) {
        // Hidden first, so that an error in the reset cannot leave the message up.
        CallProcedure(u"HideWaitGuidance", nullptr);
        ResetAfterFailure(window, ranges, false);
        throw;
    }
    CallProcedure(u"HideWaitGuidance", nullptr);
}

void RecordChoice(const StyleChoice& choice) {
    if (!IsRecording()) return;
    CMacroValue elements;
    elements.MakeArray();
    if (choice.kind == style_kind::kCharacter || choice.kind == style_kind::kParagraph) {
        SetTextValue(elements.GetArray()->Slot(kelto::MacroArray::Key{1}), choice.name);
    }
    // The table starts at kind 1, so kind 2 takes index 1, which is 636. Kind 0 would read before
    // the table; ApplyPicked does not let it through.
    RecordStatement(kStyleKindCommands[choice.kind - 1], elements);
}

void ApplyPicked(std::u16string_view picked) {
    SetToolboxControlText(kParaStyleControlId, picked);
    // The bare "標準" is taken as the standard paragraph style, not the character one.
    const std::u16string text = picked == u"標準" ? std::u16string(kStandardParagraphEntry) : std::u16string(picked);
    const bool fromCombo = Holds(BuildParaStyleNameList(), text);
    // The plain names are fetched when the box's list has no match; a text in neither ends here,
    // before the history is shown.
    if (!fromCombo && !Holds(PlainStyleNames(), text)) return;

    CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(u"文字段落ｽﾀｲﾙ"));
    const DispatchPtr window = RequireGlobal(u"Window");
    const DispatchPtr ranges = RequireGlobal(u"Ranges");
    const int32_t marked = MarkedRangeCount(*ranges, *RequireGlobal(u"Cursor"));
    if (marked > 0 && !MarkedRangesAccept(marked, *ranges)) {
        EndRangeMode();
        CallProcedure(u"HideComHistory", nullptr);
        return;
    }
    const StyleChoice choice = ChoiceOf(text, fromCombo);
    // A style the document no longer has (the box's list was older) is not applied.
    if (choice.kind != 0 && !EmptyRangeMarked(StyleTypeOf(choice.kind))) {
        ApplyChoice(choice, marked, *window, *ranges);
        // Comes after the change, so a style whose application threw is not recorded.
        RecordChoice(choice);
    }
    if (marked > 0) EndRangeMode();
    CallProcedure(u"HideComHistory", nullptr);
}

}  // namespace

void ApplyStyleFromCombo(std::u16string_view text, int32_t apply) {
    // With `apply` 0 the text is ignored, and just the focus and refresh steps below run.
    if (apply != 0) ApplyPicked(text);
    FocusDocumentThroughStatus();
    RefreshToolboxInformation({kStyleBoxFlag});
}

void ApplyStyleFromComboProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ApplyStyleFromCombo(TextOf(kelto::Dereferenced(*args.GetItem(0))), args.GetItem(1)->ToLong());
}

}  // namespace klib
