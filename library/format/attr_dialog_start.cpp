/*
 * Builds the nested keyed arrays the two attribute dialogs start from, and tests whether the first
 * marked range refuses a style command. The Keyed writer chains calls so that each value lands in
 * the array the chain last stepped into, and small helpers write the shapes that several
 * attributes share. Both builders clear their result and fill it anew. The range test asks the
 * range collection and may show a message.
 */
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
    // Turns the value into an array at once and keeps only a reference to it, so the value has to
    // outlive the writer.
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
    // Asks for the slot and writes nothing, which leaves the key in the array with an empty value.
    Keyed& Empty(const MacroArray::Key& key) {
        Slot(key);
        return *this;
    }
    // Returns a writer for the child array, so calls chained after it write one level deeper; the
    // chain has no step back up.
    Keyed Sub(const MacroArray::Key& key) { return Keyed(Slot(key)); }

private:
    CMacroValue& Slot(const MacroArray::Key& key) { return array_.GetArray()->Slot(key); }
    CMacroValue& array_;
};

MacroArray::Key StartKey(const char16_t* key) { return MacroArray::Key{std::u16string(key)}; }

void UnchangedFont(Keyed&& font) { font.Text(StartKey(u"Face"), kFontUnchanged).Text(StartKey(u"Style"), kFontUnchanged); }

// Flag goes into the item itself and the rest into its Value child, because Sub moves the chain
// down. CharSize with 3.7 and 2 becomes {Flag: 0, Value: {ABS: 3.7, UNT: 2}}.
void FlaggedLength(Keyed&& item, double absolute, int32_t unit) {
    item.Long(StartKey(u"Flag"), 0).Sub(StartKey(u"Value")).Double(StartKey(u"ABS"), absolute).Long(StartKey(u"UNT"), unit);
}

// The extra number selects this form: CharSpace with 0.3, 10 and 4 gets ABS 0.3, REL 10 and UNT 4.
void FlaggedLength(Keyed&& item, double absolute, double relative, int32_t unit) {
    item.Long(StartKey(u"Flag"), 0).Sub(StartKey(u"Value")).Double(StartKey(u"ABS"), absolute).Double(StartKey(u"REL"), relative).Long(StartKey(u"UNT"), unit);
}

// Unlike the lengths, a colour starts with its flag set and holds the plain number in Value,
// without a child array.
void FlaggedColour(Keyed&& item, int32_t colour) { item.Bool(StartKey(u"Flag"), true).Long(StartKey(u"Value"), colour); }

void AbsoluteRelative(Keyed&& item, double absolute, double relative) {
    item.Double(StartKey(u"ABS"), absolute).Double(StartKey(u"REL"), relative);
}

struct Refusal {
    int32_t command;
    int32_t message;
};
// Indexed by kind: the command asked about, then the message shown when it is refused. Message 0
// means the refusal is only reported to the caller.
constexpr Refusal kRefusals[] = {{0, 0}, {255, 0x010110FE}, {254, 0x01011130}, {0, 0}};

}  // namespace

void InitDlgCharAttr(CMacroValue& result) {
    result.Clear();
    Keyed start(result);
    UnchangedFont(start.Sub(StartKey(u"JapaneseFont")));
    UnchangedFont(start.Sub(StartKey(u"ANSIFont")));
    FlaggedLength(start.Sub(StartKey(u"CharSize")), 3.7, 2);
    FlaggedLength(start.Sub(StartKey(u"CharSpace")), 0.3, 10, 4);
    FlaggedLength(start.Sub(StartKey(u"BaseShift")), 0, 0, 4);
    start.Sub(StartKey(u"Ratio")).Long(StartKey(u"Flag"), 0).Long(StartKey(u"V"), 100).Long(StartKey(u"H"), 100);
    start.Bool(StartKey(u"Mode"), false).Long(StartKey(u"Adjustment"), 2);
    FlaggedColour(start.Sub(StartKey(u"CharColor")), 0);
    FlaggedColour(start.Sub(StartKey(u"DecoColor")), 0);
    FlaggedColour(start.Sub(StartKey(u"ShadowColor")), kShadowGrey);
    start.Sub(StartKey(u"Rotate")).Long(StartKey(u"Flag"), 0).Long(StartKey(u"Value"), 90);
    start.Long(StartKey(u"AsideDot"), 1);
    for (const char16_t* key : {u"Reverse", u"Open", u"Shadow"}) start.Long(StartKey(key), 2);
    for (const char16_t* key : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder", u"PATTERN"}) {
        start.Long(StartKey(key), 1);
    }
}

void InitDlgParaAttr(CMacroValue& result) {
    result.Clear();
    Keyed start(result);
    start.Long(StartKey(u"Alignment"), 1).Long(StartKey(u"LineEndType"), 1);
    Keyed indent = start.Sub(StartKey(u"Indent"));
    indent.Long(StartKey(u"Flag"), 0).Long(StartKey(u"UNT"), 4);
    // The four indent entries have the number keys 1 to 4; only the first starts away from zero,
    // at 7 absolute and 4 relative.
    AbsoluteRelative(indent.Sub(MacroArray::Key{1}), 7, 4);
    for (int32_t k = 2; k <= 4; ++k) AbsoluteRelative(indent.Sub(MacroArray::Key{k}), 0, 0);
    // TYPE, UNT, ABS and REL all go into Value, since the chain has moved there; only Flag stays
    // on LineSpacing itself.
    start.Sub(StartKey(u"LineSpacing"))
        .Long(StartKey(u"Flag"), 0)
        .Sub(StartKey(u"Value"))
        .Long(StartKey(u"TYPE"), 1)
        .Long(StartKey(u"UNT"), 0)
        .Double(StartKey(u"ABS"), 8)
        .Double(StartKey(u"REL"), 100);
    Keyed spacing = start.Sub(StartKey(u"ParaSpacing"));
    spacing.Long(StartKey(u"Flag"), 0).Long(StartKey(u"UNT"), 4);
    for (int32_t k = 1; k <= 2; ++k) AbsoluteRelative(spacing.Sub(MacroArray::Key{k}), 0, 0);
    start.Long(StartKey(u"BasePosition"), 1).Long(StartKey(u"Content"), 1).Long(StartKey(u"ChainedLine"), 2).Long(StartKey(u"CommentLine"), 2);
    start.Sub(StartKey(u"LineLength")).Long(StartKey(u"Flag"), 0).Long(StartKey(u"Value"), 400);
    FlaggedLength(start.Sub(StartKey(u"CharSize")), 3.7, 2);
    Keyed tab = start.Sub(StartKey(u"Tab"));
    tab.Long(StartKey(u"Flag"), 0);
    tab.Sub(StartKey(u"List")).Empty(StartKey(u"ABS")).Empty(StartKey(u"REL"));
    tab.Sub(StartKey(u"Value")).Double(StartKey(u"ABS"), 1).Double(StartKey(u"REL"), 8).Long(StartKey(u"UNT"), 4);
}

bool ExistEmptyRange(int32_t kind) {
    // A kind outside 0 to 3 falls back to entry 0, so 7 asks about command 0 and shows nothing.
    const Refusal refusal = kind >= 0 && kind < static_cast<int32_t>(std::size(kRefusals)) ? kRefusals[kind] : kRefusals[0];
    const plat::ComPtr<kelto::CDispatchPart> ranges = RequireGlobal(u"Ranges");
    // The first item is fetched only when a range exists; an empty collection counts as no
    // refusal.
    if (RequireLongProperty(*ranges, u"Count") < 1) return false;
    CMacroValue first;
    RequireMember(CallMethodByName(*ranges, u"Item", &first, CMacroArgSpec().SetShort(1)));
    const plat::ComPtr<kelto::CDispatchPart> range = RequireObject(first);
    if (RequireLongProperty(*range, u"Unit") != kBlockUnit) return false;
    CMacroValue answer;
    RequireMember(CallMethodByName(*range, u"IsExecutable", &answer, CMacroArgSpec().SetLong(refusal.command)));
    // A nonzero answer means refusal. It is used only as yes or no, and the message comes from the
    // table: kind 2 asks about 254 and shows 0x01011130.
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
