/*
 * Copies the user's matching rules into the search options of the active window's document, one
 * boolean property at a time. The rules are read into an array keyed by rule name, and a fixed
 * table supplies the option name for each. A rule that cannot be read as a switch is passed over,
 * so the document keeps that option's present value.
 */
#include "library/commands/search_rule_handover.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/startup/search_rule_settings.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// The document's option of each rule, in the settings' order; two are spelt differently there.
constexpr struct {
    // Key in the settings array; it must match the spelling there, which is not always the
    // option's: MatchKanaDliZi is set as MatchDliZi on the document.
    const char16_t* rule;
    const char16_t* option;
} kRuleOptions[] = {
    {u"MatchCase", u"MatchCase"},
    {u"MatchCode", u"MatchCode"},
    {u"MatchKanaHiraKata", u"MatchKanaHiraKata"},
    {u"MatchKanaMinTyo", u"MatchKanaMintyo"},
    {u"MatchKanjNewOld", u"MatchKanjNewOld"},
    {u"MatchKanaSmlLrg", u"MatchKanaSmlLrg"},
    {u"MatchKanaDiZi", u"MatchKanaDiZi"},
    {u"MatchKanaVaBa", u"MatchKanaVaBa"},
    {u"MatchKanaTliti", u"MatchKanaTliTi"},
    {u"MatchKanaDliZi", u"MatchDliZi"},
    {u"MatchRepeat", u"MatchRepeat"},
    {u"IgnoreKanaTyouon", u"IgnoreKanaTyouon"},
    {u"IgnoreDelimiter", u"IgnoreDelimiter"},
    {u"IgnoreSpace", u"IgnoreSpace"},
    {u"MatchKanaNewOld", u"MatchKanaNewOld"},
    {u"MatchKanaFyuHyu", u"MatchKanaFyuHyu"},
    {u"MatchKanaSheSe", u"MatchKanaSheSe"},
    {u"MatchKanaEiyaEia", u"MatchKanaEiyaEia"},
    {u"MatchKanaKusaKisa", u"MatchKanaKusaKisa"},
    {u"MatchKanaFoHo", u"MatchKanaFoHo"},
    {u"MatchAlphKatuyou", u"MatchAlphKatuyou"},
    {u"MatchAlphEiBei", u"MatchAlphEiBei"},
};

plat::ComPtr<kelto::CDispatchPart> ActiveDocument() { return ObjectOnGlobal(u"Window", u"Document"); }

// The rule's value as a switch; false in `known` when the settings lack it or it is no number.
bool RuleSwitch(const CMacroValue& rules, const char16_t* rule, bool& known) {
    // Starts out false and turns true only after a successful conversion, so each early return
    // reports the rule as unknown. The returned false alone does not mean that a rule is off.
    known = false;
    if (rules.GetType() != kelto::macro_type::kArray) return false;
    const CMacroValue* value = rules.GetArray()->Find(kelto::MacroArray::Key{std::u16string(rule)});
    if (!value) return false;
    try {
        const bool on = kelto::Dereferenced(*value).ToBool();
        known = true;
        return on;
    } catch (const kelto::CMacroException&) {
        // The failed conversion is treated as an absent rule, so its macro error is cleared and
        // the remaining rules still get their turn.
        kelto::ResetMacroError();
        return false;
    }
}

}  // namespace

void SetJiasRuleDataProcedure(kelto::CMacroArgs&, CMacroValue&) {
    CMacroValue rules;
    ReadSearchRules(rules);
    const auto document = ActiveDocument();
    if (!document) return;
    for (const auto& [rule, option] : kRuleOptions) {
        bool known = false;
        const bool on = RuleSwitch(rules, rule, known);
        // The result is discarded, so a failure reported through it does not stop the rules that
        // follow.
        if (known) static_cast<void>(PutPropertyByName(*document, option, kelto::CMacroArgSpec().SetBool(on ? 1 : 0)));
    }
}

}  // namespace klib
