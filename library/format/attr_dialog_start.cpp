#include "library/format/attr_dialog_start.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kFontUnchanged = u"変更しない";
constexpr int32_t kShadowGrey = 0x808080;
constexpr int32_t kBlockUnit = 5;

// Writes the elements of a keyed array in order.
class Keyed {
public:
    explicit Keyed(CMacroValue& array) : array_(array) { array_.MakeArray(); }
    Keyed& Long(const MacroArray::Key& key, int32_t value) {
        Slot(key).SetLong(value);
        return *this;
    }
    Keyed& Double(const MacroArray::Key& key, double value) {
        Slot(key).SetDouble(value);
        return *this;
    }
    Keyed& Bool(const MacroArray::Key& key, bool value) {
        Slot(key).SetBool(value ? 1 : 0);
        return *this;
    }
    Keyed& Text(const MacroArray::Key& key, const char16_t* text) {
        SetTextValue(Slot(key), text);
        return *this;
    }
    Keyed& Empty(const MacroArray::Key& key) {
        Slot(key);
        return *this;
    }
    Keyed Sub(const MacroArray::Key& key) { return Keyed(Slot(key)); }

private:
    CMacroValue& Slot(const MacroArray::Key& key) { return array_.GetArray()->Slot(key); }
    CMacroValue& array_;
};

MacroArray::Key K(const char16_t* key) { return MacroArray::Key{std::u16string(key)}; }

void UnchangedFont(Keyed&& font) { font.Text(K(u"Face"), kFontUnchanged).Text(K(u"Style"), kFontUnchanged); }

void FlaggedLength(Keyed&& item, double absolute, int32_t unit) {
    item.Long(K(u"Flag"), 0).Sub(K(u"Value")).Double(K(u"ABS"), absolute).Long(K(u"UNT"), unit);
}

void FlaggedLength(Keyed&& item, double absolute, double relative, int32_t unit) {
    item.Long(K(u"Flag"), 0).Sub(K(u"Value")).Double(K(u"ABS"), absolute).Double(K(u"REL"), relative).Long(K(u"UNT"), unit);
}

void FlaggedColour(Keyed&& item, int32_t colour) { item.Bool(K(u"Flag"), true).Long(K(u"Value"), colour); }

void AbsoluteRelative(Keyed&& item, double absolute, double relative) {
    item.Double(K(u"ABS"), absolute).Double(K(u"REL"), relative);
}

struct Refusal {
    int32_t command;
    int32_t message;
};
constexpr Refusal kRefusals[] = {{0, 0}, {255, 0x010110FE}, {254, 0x01011130}, {0, 0}};

}  // namespace

void InitDlgCharAttr(CMacroValue& result) {
    result.Clear();
    Keyed start(result);
    UnchangedFont(start.Sub(K(u"JapaneseFont")));
    UnchangedFont(start.Sub(K(u"ANSIFont")));
    FlaggedLength(start.Sub(K(u"CharSize")), 3.7, 2);
    FlaggedLength(start.Sub(K(u"CharSpace")), 0.3, 10, 4);
    FlaggedLength(start.Sub(K(u"BaseShift")), 0, 0, 4);
    start.Sub(K(u"Ratio")).Long(K(u"Flag"), 0).Long(K(u"V"), 100).Long(K(u"H"), 100);
    start.Bool(K(u"Mode"), false).Long(K(u"Adjustment"), 2);
    FlaggedColour(start.Sub(K(u"CharColor")), 0);
    FlaggedColour(start.Sub(K(u"DecoColor")), 0);
    FlaggedColour(start.Sub(K(u"ShadowColor")), kShadowGrey);
    start.Sub(K(u"Rotate")).Long(K(u"Flag"), 0).Long(K(u"Value"), 90);
    start.Long(K(u"AsideDot"), 1);
    for (const char16_t* key : {u"Reverse", u"Open", u"Shadow"}) start.Long(K(key), 2);
    for (const char16_t* key : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder", u"PATTERN"}) {
        start.Long(K(key), 1);
    }
}

void InitDlgParaAttr(CMacroValue& result) {
    result.Clear();
    Keyed start(result);
    start.Long(K(u"Alignment"), 1).Long(K(u"LineEndType"), 1);
    Keyed indent = start.Sub(K(u"Indent"));
    indent.Long(K(u"Flag"), 0).Long(K(u"UNT"), 4);
    AbsoluteRelative(indent.Sub(MacroArray::Key{1}), 7, 4);
    for (int32_t k = 2; k <= 4; ++k) AbsoluteRelative(indent.Sub(MacroArray::Key{k}), 0, 0);
    start.Sub(K(u"LineSpacing"))
        .Long(K(u"Flag"), 0)
        .Sub(K(u"Value"))
        .Long(K(u"TYPE"), 1)
        .Long(K(u"UNT"), 0)
        .Double(K(u"ABS"), 8)
        .Double(K(u"REL"), 100);
    Keyed spacing = start.Sub(K(u"ParaSpacing"));
    spacing.Long(K(u"Flag"), 0).Long(K(u"UNT"), 4);
    for (int32_t k = 1; k <= 2; ++k) AbsoluteRelative(spacing.Sub(MacroArray::Key{k}), 0, 0);
    start.Long(K(u"BasePosition"), 1).Long(K(u"Content"), 1).Long(K(u"ChainedLine"), 2).Long(K(u"CommentLine"), 2);
    start.Sub(K(u"LineLength")).Long(K(u"Flag"), 0).Long(K(u"Value"), 400);
    FlaggedLength(start.Sub(K(u"CharSize")), 3.7, 2);
    Keyed tab = start.Sub(K(u"Tab"));
    tab.Long(K(u"Flag"), 0);
    tab.Sub(K(u"List")).Empty(K(u"ABS")).Empty(K(u"REL"));
    tab.Sub(K(u"Value")).Double(K(u"ABS"), 1).Double(K(u"REL"), 8).Long(K(u"UNT"), 4);
}

bool ExistEmptyRange(int32_t kind) {
    const Refusal refusal = kind >= 0 && kind < static_cast<int32_t>(std::size(kRefusals)) ? kRefusals[kind] : kRefusals[0];
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    if (RequireLongProperty(*ranges, u"Count") < 1) return false;
    CMacroValue first;
    RequireMember(CallMethodByName(*ranges, u"Item", &first, CMacroArgSpec().SetShort(1)));
    const plat::ComPtr<kelto::CDispatchPart> range = RequireObject(first);
    if (RequireLongProperty(*range, u"Unit") != kBlockUnit) return false;
    CMacroValue answer;
    RequireMember(CallMethodByName(*range, u"IsExecutable", &answer, CMacroArgSpec().SetLong(refusal.command)));
    if (kelto::Dereferenced(answer).ToLong() == 0) return false;
    if (refusal.message != 0) {
        CallProcedure(u"ErrorMsgBoxEx", nullptr, CMacroArgSpec().SetLong(refusal.message), CMacroArgSpec());
    }
    return true;
}

void InitDlgCharAttrProcedure(kelto::CMacroArgs&, CMacroValue& result) { InitDlgCharAttr(result); }

void InitDlgParaAttrProcedure(kelto::CMacroArgs&, CMacroValue& result) { InitDlgParaAttr(result); }

void ExistEmptyRangeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& kind = kelto::Dereferenced(*args.GetItem(0));
    result.SetBool(ExistEmptyRange(kelto::IsEmptyValue(kind) ? 0 : kind.ToLong()) ? 1 : 0);
}

}  // namespace klib
