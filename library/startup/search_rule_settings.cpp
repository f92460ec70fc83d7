#include "library/startup/search_rule_settings.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr SearchRuleDefault kSearchRuleDefaults[] = {
    {u"MatchCase", 1},         {u"MatchCode", 1},         {u"MatchKanaHiraKata", 1}, {u"MatchKanaMinTyo", 1},
    {u"MatchKanjNewOld", 1},   {u"MatchKanaSmlLrg", 1},   {u"MatchKanaDiZi", 1},     {u"MatchKanaVaBa", 1},
    {u"MatchKanaTliti", 1},    {u"MatchKanaDliZi", 1},    {u"MatchRepeat", 1},       {u"IgnoreKanaTyouon", 0},
    {u"IgnoreDelimiter", 0},   {u"IgnoreSpace", 0},       {u"MatchKanaNewOld", 1},   {u"MatchKanaFyuHyu", 1},
    {u"MatchKanaSheSe", 1},    {u"MatchKanaEiyaEia", 1},  {u"MatchKanaKusaKisa", 1}, {u"MatchKanaFoHo", 1},
    {u"MatchAlphKatuyou", 0},  {u"MatchAlphEiBei", 0},
};

// The last rules read or written in this run; empty until then.
CMacroValue& CachedSearchRules() {
    static CMacroValue cache;
    return cache;
}

void WriteSearchRuleDefaults(std::u16string_view path) {
    CMacroValue defaults;
    defaults.MakeArray();
    for (const SearchRuleDefault& rule : kSearchRuleDefaults) {
        defaults.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(rule.name)}).SetLong(rule.on);
    }
    WriteKeyValues(path, defaults);
}

bool HoldsRules(const CMacroValue* values) {
    return values && values->GetType() == kelto::macro_type::kArray && values->GetArray()->Count() != 0;
}

}  // namespace

std::span<const SearchRuleDefault> SearchRuleDefaults() { return kSearchRuleDefaults; }

void ReadSearchRules(CMacroValue& rules) {
    CMacroValue keyArray;
    ReadKeyArray(kSearchRulesKey, &WriteSearchRuleDefaults, keyArray);
    // A key that was never written reads as no values: it gets the defaults like a broken one.
    if (!HoldsRules(KeyValuesOf(keyArray, kSearchRulesKey))) {
        WriteSearchRuleDefaults(kSearchRulesKey);
        ReadKeyArray(kSearchRulesKey, &WriteSearchRuleDefaults, keyArray);
    }
    rules.Clear();
    if (const CMacroValue* values = KeyValuesOf(keyArray, kSearchRulesKey);
        values && values->GetType() == kelto::macro_type::kArray) {
        rules.Copy(*values);
    } else {
        rules.MakeArray();
    }
    CachedSearchRules().Clear();
    CachedSearchRules().Copy(rules);
}

void GetRegDataJiasRule(kelto::CMacroArgs&, CMacroValue& result) {
    CMacroValue rules;
    ReadSearchRules(rules);
    result.Clear();
    result.Copy(rules);
}

void SetRegDataJiasRule(kelto::CMacroArgs& args, CMacroValue&) {
    CMacroValue given;
    given.Copy(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue merged;
    if (CachedSearchRules().GetType() == kelto::macro_type::kArray) {
        merged.Copy(CachedSearchRules());
    } else {
        merged.MakeArray();
    }
    CallProcedure(u"ArraySrcOR", nullptr, CMacroArgSpec().SetValueRef(&merged), CMacroArgSpec().SetValueRef(&given));
    CachedSearchRules().Clear();
    CachedSearchRules().Copy(merged);
    WriteKeyValues(kSearchRulesKey, merged);
}

void RepairRegKeyJias(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString path;
    args.GetItem(0)->ToString(path);
    WriteSearchRuleDefaults(path.View());
}

}  // namespace klib
