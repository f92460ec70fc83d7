/*
 * Turns a click on a status bar slot into the command behind it. The gadget's kind is compared
 * with the kind the status bar reports for its function-key row: on a match a key name is built
 * and its assignment in Keys is run, while any other gadget is picked by its name and answers a
 * plain click only. Nothing is stored here; the function mode, the ranges and the current unit are
 * asked of the host when a click needs them.
 */
#include "library/commands/gadget_clicks.h"

#include "library/commands/host_calls.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/range_units.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<CDispatchPart>;

// The argument for GetDisplayType, not the kind itself; gadgets are compared with the answer to
// that call.
constexpr int32_t kFunctionKeyRowKind = 2;
constexpr int32_t kOtherKeyAssignment = 2;

namespace click {
// The values add up from 1 for the click, 2 for Shift and 4 for Ctrl, so Shift+Ctrl is 1 + 2 + 4 =
// 7.
constexpr int32_t kPlain = 1;
constexpr int32_t kShift = 3;
constexpr int32_t kCtrl = 5;
constexpr int32_t kShiftCtrl = 7;
}  // namespace click

namespace unit {
constexpr int32_t kCharacter = 1;
constexpr int32_t kLine = 2;
constexpr int32_t kParagraph = 3;
constexpr int32_t kPage = 4;
constexpr int32_t kBlock = 5;
constexpr int32_t kWord = 6;
constexpr int32_t kFromHere = 20;
constexpr int32_t kAll = 30;
}  // namespace unit

// Function modes in which the ranges stay.
constexpr int32_t kPointMode = 5;
constexpr int32_t kModalMode9 = 9;

// Gives 0 for a unit outside the cycle, which CycleRangeUnit takes as leaving the document's unit
// alone.
int32_t NextCycledUnit(int32_t current) {
    switch (current) {
        case unit::kCharacter: return unit::kWord;
        case unit::kWord: return unit::kLine;
        case unit::kLine: return unit::kParagraph;
        case unit::kParagraph: return unit::kPage;
        // The block unit is a stop only while there are no ranges: then 4 goes to 5 and on to 30,
        // otherwise 4 goes straight to 30.
        case unit::kPage: return LongOnGlobal(u"Ranges", u"Count") != 0 ? unit::kAll : unit::kBlock;
        case unit::kBlock:
        case unit::kFromHere: return unit::kAll;
        case unit::kAll: return unit::kCharacter;
        default: return 0;
    }
}

void ReleaseRangesByGadget() {
    const int32_t mode = WindowFunctionMode();
    // In these two modes neither the ranges nor the two range slots are touched.
    if (mode == kPointMode || mode == kModalMode9) return;
    CallOnGlobal(u"Ranges", u"Release", nullptr);
    HideMode(u"Bef_Range1");
    HideMode(u"Bef_Range2");
}

int32_t FunctionKeyRowKind() {
    const DispatchPtr controls = ObjectOnGlobal(u"StatusBar", u"Controls");
    CMacroValue kind;
    if (!controls || !CallMethodByName(*controls, u"GetDisplayType", &kind, CMacroArgSpec().SetLong(kFunctionKeyRowKind))) {
        return 0;
    }
    return kelto::Dereferenced(kind).ToLong();
}

void RunFunctionKeyGadget(CDispatchPart& gadget, int32_t clicked) {
    const char16_t* prefix = clicked == click::kShift       ? u"~"
                             : clicked == click::kCtrl      ? u"^"
                             : clicked == click::kShiftCtrl ? u"~^"
                                                            : u"";
    // Click 7 on a gadget named "F1_5" gives "~^{F1}".
    const std::u16string key = MakeGadgetKeyName(prefix, TextMemberOf(gadget, u"Name"));
    const DispatchPtr keys = GetGlobalObject(u"Keys");
    if (!keys) return;
    CMacroValue keyObject;
    CallDefaultMember(*keys, keyObject, CMacroArgSpec().SetWide(key.c_str()));
    const DispatchPtr found = ObjectOf(keyObject);
    // The lookup's own result is not tested; a key without an assignment shows here, as no object,
    // and the click ends.
    if (!found) return;
    CallProcedure(u"KEYASSINGCOMMANDEXECUTE", nullptr, CMacroArgSpec().SetObject(found.Get()));
}

// Names are compared exactly, and an unknown one does nothing. "Bef_Range2" only writes the
// document's unit, while "RANGE" runs the range function for the next unit.
void RunGadgetClick(std::u16string_view name) {
    if (name == u"Bef_Range1") {
        ReleaseRangesByGadget();
    } else if (name == u"Bef_Range2") {
        CycleRangeUnit();
    } else if (name == u"InputMode") {
        // The Japanese text is the command's name by which COMMANDSETRUN finds it, not a caption,
        // so it must stay as it is.
        CallProcedure(u"COMMANDSETRUN", nullptr, CMacroArgSpec().SetWide(u"上書入力"), CMacroArgSpec().SetLong(1));
    } else if (name == u"RANGE") {
        RunRangeFunction(GetNextRangeUnit());
    } else if (name == u"Kei_2") {
        CallProcedure(u"FUNCSWDRAWDEL", nullptr);
    } else if (name == u"Kei_LCO") {
        CallProcedure(u"FUNCCOLOPE", nullptr);
    } else if (name == u"Kei_3") {
        CallProcedure(u"FUNCLINEPOSI", nullptr);
    } else if (name == u"Kei_4") {
        CallProcedure(u"FUNCCOLPOSI", nullptr);
    } else if (name == u"Kei_5") {
        CallProcedure(u"FUNCSWRANGE", nullptr);
    }
}

}  // namespace

void CycleRangeUnit() {
    if (KeyAssignmentSetting() == kOtherKeyAssignment) return;
    const int32_t next = NextCycledUnit(LongOnGlobal(u"Document", u"UnitRange"));
    if (next != 0) PutOnGlobal(u"Document", u"UnitRange", CMacroArgSpec().SetLong(next));
}

std::u16string MakeGadgetKeyName(std::u16string_view prefix, std::u16string_view name) {
    // Only the first underscore counts: "F12_3_1" with prefix "^" gives "^{F12}".
    const size_t mark = name.find(u'_');
    if (mark == std::u16string_view::npos) return {};
    std::u16string key(prefix);
    key += u'{';
    key += name.substr(0, mark);
    key += u'}';
    return key;
}

void EventClickGadgetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const DispatchPtr gadget = ObjectOf(*args.GetItem(0));
    const int32_t clicked = LongArgumentAt(args, 1);
    // Comes before the lookup in Keys, which needs the key table loaded.
    CallProcedure(u"LOADKEYTABLEFILE", nullptr);
    if (!gadget) return;
    if (LongMemberOf(*gadget, u"KindNumber") == FunctionKeyRowKind()) {
        if (clicked == click::kPlain || clicked == click::kShift || clicked == click::kCtrl ||
            clicked == click::kShiftCtrl) {
            RunFunctionKeyGadget(*gadget, clicked);
        }
        // A function-key gadget never falls through to the names below, also when the click value
        // is none of the four.
        return;
    }
    if (clicked == click::kPlain) RunGadgetClick(TextMemberOf(*gadget, u"Name"));
}

}  // namespace klib
