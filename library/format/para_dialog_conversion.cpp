#include "library/format/para_dialog_conversion.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using Key = kelto::MacroArray::Key;

// SetParaAttribute's argument positions, one-based.
enum ParaArgument : int32_t {
    kAlignmentArg = 1, kLineEndArg, kAbsIndentArg, kRelIndentArg = 7, kSpacingTypeArg = 11, kAbsSpacingArg,
    kRelSpacingArg, kAbsTopArg, kAbsBottomArg, kRelTopArg, kRelBottomArg, kBasePositionArg, kContentLineArg,
    kChainedLineArg, kCommentLineArg, kLineLengthArg, kAbsTabsArg, kRelTabsArg, kCharSizeArg,
};

constexpr int32_t kRelativeUnit = 4;
constexpr int32_t kUnchangedChoice = 1;
constexpr int32_t kUnchangedLineSwitch = 2;
constexpr int32_t kNoContentLineChoice = 8;
constexpr int32_t kSpacingAmountType = 7;
constexpr int32_t kSpacingExactType = 8;
constexpr int32_t kMostTabEntries = 32;

Key Name(const char16_t* text) { return Key{std::u16string(text)}; }

class ParaDialogReader {
public:
    ParaDialogReader(const CMacroValue& dialog, CMacroValue& result) : dialog_(kelto::Dereferenced(dialog)), result_(result) {
        if (dialog_.GetType() != kelto::macro_type::kArray || !dialog_.GetArray()) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
        }
        result_.Clear();
        result_.MakeArray();
    }

    // dialog(keys...) read into `out`, a reference resolved.
    void Read(std::initializer_list<Key> keys, CMacroValue& out) const {
        std::vector<CMacroValue> indices(keys.size());
        size_t k = 0;
        for (const Key& key : keys) {
            if (const auto* number = std::get_if<int32_t>(&key)) {
                indices[k++].SetLong(*number);
            } else {
                SetTextValue(indices[k++], std::get<std::u16string>(key));
            }
        }
        CMacroValue read;
        dialog_.GetArray()->Read(indices, &read);
        out.Clear();
        out.Copy(kelto::Dereferenced(read));
    }
    double Number(std::initializer_list<Key> keys) const {
        CMacroValue value;
        Read(keys, value);
        return value.ToDouble();
    }
    int32_t Long(std::initializer_list<Key> keys) const {
        CMacroValue value;
        Read(keys, value);
        return value.ToLong();
    }
    bool Flag(const char16_t* group) const {
        CMacroValue value;
        Read({Name(group), Name(u"Flag")}, value);
        return value.ToBool();
    }
    bool Relative(std::initializer_list<Key> unitKeys) const { return Long(unitKeys) == kRelativeUnit; }

    CMacroValue& Out(int32_t argument) { return result_.GetArray()->Slot(Key{argument}); }
    void Copy(int32_t argument, std::initializer_list<Key> keys) { Read(keys, Out(argument)); }

private:
    const CMacroValue& dialog_;
    CMacroValue& result_;
};

// A choice list whose choice 1 leaves the attribute unchanged and choice c gives the code c - 2.
void Choice(ParaDialogReader& dialog, const char16_t* key, int32_t argument) {
    const int32_t choice = dialog.Long({Name(key)});
    if (choice != kUnchangedChoice) dialog.Out(argument).SetLong(plat::SaturateInt32(int64_t{choice} - 2));
}

void Indents(ParaDialogReader& dialog) {
    if (!dialog.Flag(u"Indent")) return;
    const bool relative = dialog.Relative({Name(u"Indent"), Name(u"UNT")});
    const int32_t first = relative ? kRelIndentArg : kAbsIndentArg;
    for (int32_t k = 1; k <= 4; ++k) dialog.Copy(first + k - 1, {Name(u"Indent"), Key{k}, Name(relative ? u"REL" : u"ABS")});
}

void LineSpacing(ParaDialogReader& dialog) {
    if (!dialog.Flag(u"LineSpacing")) return;
    const int32_t type = dialog.Long({Name(u"LineSpacing"), Name(u"Value"), Name(u"TYPE")});
    if (type >= 1 && type <= 6) {
        dialog.Out(kSpacingTypeArg).SetLong(6 - type);
    } else if (type == kSpacingExactType) {
        dialog.Out(kSpacingTypeArg).SetLong(6);
    } else if (type == kSpacingAmountType) {
        const bool relative = dialog.Relative({Name(u"LineSpacing"), Name(u"Value"), Name(u"UNT")});
        dialog.Copy(relative ? kRelSpacingArg : kAbsSpacingArg,
                    {Name(u"LineSpacing"), Name(u"Value"), Name(relative ? u"REL" : u"ABS")});
    }
}

void ParaSpacing(ParaDialogReader& dialog) {
    if (!dialog.Flag(u"ParaSpacing")) return;
    const bool relative = dialog.Relative({Name(u"ParaSpacing"), Name(u"UNT")});
    const Key amount = Name(relative ? u"REL" : u"ABS");
    dialog.Copy(relative ? kRelTopArg : kAbsTopArg, {Name(u"ParaSpacing"), Key{1}, amount});
    dialog.Copy(relative ? kRelBottomArg : kAbsBottomArg, {Name(u"ParaSpacing"), Key{2}, amount});
}

void LineKinds(ParaDialogReader& dialog) {
    const int32_t content = dialog.Long({Name(u"Content")});
    if (content != kUnchangedChoice) dialog.Out(kContentLineArg).SetLong(content == kNoContentLineChoice ? 0 : plat::SaturateInt32(int64_t{content} - 1));
    const std::pair<const char16_t*, int32_t> switches[] = {{u"ChainedLine", kChainedLineArg},
                                                             {u"CommentLine", kCommentLineArg}};
    for (const auto& [key, argument] : switches) {
        if (dialog.Long({Name(key)}) != kUnchangedLineSwitch) dialog.Copy(argument, {Name(key)});
    }
}

void Tabs(ParaDialogReader& dialog) {
    if (!dialog.Flag(u"Tab")) return;
    const bool relative = dialog.Relative({Name(u"Tab"), Name(u"Value"), Name(u"UNT")});
    CMacroValue list;
    dialog.Read({Name(u"Tab"), Name(u"List"), Name(relative ? u"REL" : u"ABS")}, list);
    CMacroValue& out = dialog.Out(relative ? kRelTabsArg : kAbsTabsArg);
    out.Clear();
    out.MakeArray();
    const kelto::MacroArray* entries = list.GetType() == kelto::macro_type::kArray ? list.GetArray() : nullptr;
    for (int32_t i = 1; entries && i <= kMostTabEntries; ++i) {
        const CMacroValue* entry = entries->Find(Key{i});
        if (!entry || kelto::Dereferenced(*entry).ToDouble() == 0.0) break;
        out.GetArray()->Slot(Key{i}).Copy(kelto::Dereferenced(*entry));
    }
}

}  // namespace

void CnvParaDlgToAttr(const CMacroValue& source, CMacroValue& result) {
    ParaDialogReader dialog(source, result);
    Choice(dialog, u"Alignment", kAlignmentArg);
    Choice(dialog, u"LineEndType", kLineEndArg);
    Indents(dialog);
    LineSpacing(dialog);
    ParaSpacing(dialog);
    Choice(dialog, u"BasePosition", kBasePositionArg);
    LineKinds(dialog);
    if (dialog.Flag(u"LineLength")) {
        dialog.Out(kLineLengthArg).SetDouble(dialog.Number({Name(u"LineLength"), Name(u"Value")}) * 0.1);
    }
    Tabs(dialog);
    if (dialog.Flag(u"CharSize")) dialog.Copy(kCharSizeArg, {Name(u"CharSize"), Name(u"Value"), Name(u"ABS")});
}

}  // namespace klib
