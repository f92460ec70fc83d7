/*
 * Turns the dialog's nested values into a flat array of arguments, in which an empty element means
 * that the attribute stays unchanged. ReplaceParaAttrList first clears all 25 elements, then lets
 * one step per attribute group fill in those the dialog changes. The steps share a
 * DialogDataReader, which reads the source by key path and hands out the result's elements for
 * writing. An attribute with an absolute and a relative form has separate arguments for the two,
 * and the dialog's unit decides which is written.
 */
#include "library/format/para_dialog_conversion.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "common/runtime/macro_array.h"
#include "library/format/dialog_data_reader.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// SetParaAttribute's argument positions, one-based.
enum ParaArgument : int32_t {
    // The jumps in the numbering leave room for four indents each: 3 to 6 absolute, 7 to 10
    // relative. From 11 on the names run without a gap, so kCharSizeArg comes out as 25; a name
    // inserted there shifts those that follow.
    kAlignmentArg = 1, kLineEndArg, kAbsIndentArg, kRelIndentArg = 7, kSpacingTypeArg = 11, kAbsSpacingArg,
    kRelSpacingArg, kAbsTopArg, kAbsBottomArg, kRelTopArg, kRelBottomArg, kBasePositionArg, kContentLineArg,
    kChainedLineArg, kCommentLineArg, kLineLengthArg, kAbsTabsArg, kRelTabsArg, kCharSizeArg,
};

constexpr int32_t kRelativeUnit = 4;
constexpr int32_t kUnchangedChoice = 1;
constexpr int32_t kUnchangedLineSwitch = 2;
constexpr int32_t kNoContentLineChoice = 8;
constexpr int32_t kSpacingAmountType = 7;
constexpr int32_t kLastArgument = kCharSizeArg;

bool IsRelative(const DialogDataReader& dialog, std::initializer_list<DialogKey> unitKeys) {
    return dialog.Long(unitKeys) == kRelativeUnit;
}

// The result's element of one of SetParaAttribute's arguments.
CMacroValue& Argument(DialogDataReader& dialog, int32_t argument) { return dialog.Out(DialogKey{argument}); }

// The dialog's element at `keys` copied into an argument.
void CopyTo(DialogDataReader& dialog, int32_t argument, std::initializer_list<DialogKey> keys) {
    dialog.Read(keys, Argument(dialog, argument));
}

// A choice list whose choice 1 leaves the attribute unchanged and choice c gives the code c - 2.
void Choice(DialogDataReader& dialog, const char16_t* key, int32_t argument) {
    // Choice 3 gives the code 1. The subtraction is done in 64 bits and then saturated, since a
    // choice near the lowest 32-bit value would otherwise overflow.
    const int32_t choice = dialog.Long({DialogName(key)});
    if (choice != kUnchangedChoice) Argument(dialog, argument).SetLong(plat::SaturateInt32(int64_t{choice} - 2));
}

void Indents(DialogDataReader& dialog) {
    if (!dialog.Flag(u"Indent")) return;
    const bool relative = IsRelative(dialog, {DialogName(u"Indent"), DialogName(u"UNT")});
    const int32_t first = relative ? kRelIndentArg : kAbsIndentArg;
    const DialogKey amount = DialogName(relative ? u"REL" : u"ABS");
    // Indent k goes to first + k - 1: indent 2 lands in argument 8 under the relative unit and in
    // argument 4 under any other.
    for (int32_t k = 1; k <= 4; ++k) CopyTo(dialog, first + k - 1, {DialogName(u"Indent"), DialogKey{k}, amount});
}

void LineSpacing(DialogDataReader& dialog) {
    if (!dialog.Flag(u"LineSpacing")) return;
    const int32_t type = dialog.Long({DialogName(u"LineSpacing"), DialogName(u"Value"), DialogName(u"TYPE")});
    if (type == kSpacingAmountType) {
        const bool relative = IsRelative(dialog, {DialogName(u"LineSpacing"), DialogName(u"Value"), DialogName(u"UNT")});
        CopyTo(dialog, relative ? kRelSpacingArg : kAbsSpacingArg,
               {DialogName(u"LineSpacing"), DialogName(u"Value"), DialogName(relative ? u"REL" : u"ABS")});
    } else {
        // The codes run against the list order: type 1 gives 5 and type 6 gives 0. A type outside
        // 1 to 7, such as 0, gives 6.
        Argument(dialog, kSpacingTypeArg).SetLong(type >= 1 && type <= 6 ? 6 - type : 6);
    }
}

void ParaSpacing(DialogDataReader& dialog) {
    if (!dialog.Flag(u"ParaSpacing")) return;
    const bool relative = IsRelative(dialog, {DialogName(u"ParaSpacing"), DialogName(u"UNT")});
    const DialogKey amount = DialogName(relative ? u"REL" : u"ABS");
    CopyTo(dialog, relative ? kRelTopArg : kAbsTopArg, {DialogName(u"ParaSpacing"), DialogKey{1}, amount});
    CopyTo(dialog, relative ? kRelBottomArg : kAbsBottomArg, {DialogName(u"ParaSpacing"), DialogKey{2}, amount});
}

void LineKinds(DialogDataReader& dialog) {
    // Choice 8 is singled out because the general rule would turn it into 7 instead of 0; choice 3
    // gives 2.
    const int32_t content = dialog.Long({DialogName(u"Content")});
    if (content != kUnchangedChoice) {
        Argument(dialog, kContentLineArg)
            .SetLong(content == kNoContentLineChoice ? 0 : plat::SaturateInt32(int64_t{content} - 1));
    }
    const std::pair<const char16_t*, int32_t> switches[] = {{u"ChainedLine", kChainedLineArg},
                                                             {u"CommentLine", kCommentLineArg}};
    for (const auto& [key, argument] : switches) {
        const int32_t value = dialog.Long({DialogName(key)});
        if (value != kUnchangedLineSwitch) Argument(dialog, argument).SetLong(value);
    }
}

void Tabs(DialogDataReader& dialog) {
    if (!dialog.Flag(u"Tab")) return;
    const bool relative = IsRelative(dialog, {DialogName(u"Tab"), DialogName(u"Value"), DialogName(u"UNT")});
    // The list is read into a local value first, so that a value of another type does not reach
    // the result and the argument stays empty.
    CMacroValue list;
    dialog.Read({DialogName(u"Tab"), DialogName(u"List"), DialogName(relative ? u"REL" : u"ABS")}, list);
    if (list.GetType() == kelto::macro_type::kArray) Argument(dialog, relative ? kRelTabsArg : kAbsTabsArg).Copy(list);
}

}  // namespace

void ReplaceParaAttrList(const CMacroValue& source, CMacroValue& result) {
    DialogDataReader dialog(source, result);
    // The steps below write just the changed attributes, so without this a reused result would
    // keep arguments from an earlier conversion.
    for (int32_t argument = kAlignmentArg; argument <= kLastArgument; ++argument) Argument(dialog, argument).Clear();
    Choice(dialog, u"Alignment", kAlignmentArg);
    Choice(dialog, u"LineEndType", kLineEndArg);
    Indents(dialog);
    LineSpacing(dialog);
    ParaSpacing(dialog);
    Choice(dialog, u"BasePosition", kBasePositionArg);
    LineKinds(dialog);
    if (dialog.Flag(u"LineLength")) {
        const double length = dialog.Number({DialogName(u"LineLength"), DialogName(u"Value")});
        // The dialog's number is ten times the argument: 405 becomes 40.5.
        Argument(dialog, kLineLengthArg).SetDouble(length * 0.1);
    }
    Tabs(dialog);
    if (dialog.Flag(u"CharSize")) {
        CopyTo(dialog, kCharSizeArg, {DialogName(u"CharSize"), DialogName(u"Value"), DialogName(u"ABS")});
    }
}

}  // namespace klib
