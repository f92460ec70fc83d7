/*
 * Ties the text-search rules to one shared key group: a table of names and defaults feeds the
 * defaults writer, and the group does the reading and merging. A get refills the group's cache
 * from the key, and a set merges into that cache, so a set with no get before it writes only the
 * rules it was given. The repair procedure writes to the path it receives and leaves the cache as
 * it was.
 */
#include "library/startup/search_rule_settings.h"

#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/startup/registry_settings.h"
#include "library/startup/shared_key_group.h"

namespace klib {
namespace {

using kelto::CMacroValue;

constexpr SearchRuleDefault kSearchRuleDefaults[] = {
    {u"MatchCase", 1},         {u"MatchCode", 1},         {u"MatchKanaHiraKata", 1}, {u"MatchKanaMinTyo", 1},
    {u"MatchKanjNewOld", 1},   {u"MatchKanaSmlLrg", 1},   {u"MatchKanaDiZi", 1},     {u"MatchKanaVaBa", 1},
    {u"MatchKanaTliti", 1},    {u"MatchKanaDliZi", 1},    {u"MatchRepeat", 1},       {u"IgnoreKanaTyouon", 0},
    {u"IgnoreDelimiter", 0},   {u"IgnoreSpace", 0},       {u"MatchKanaNewOld", 1},   {u"MatchKanaFyuHyu", 1},
    {u"MatchKanaSheSe", 1},    {u"MatchKanaEiyaEia", 1},  {u"MatchKanaKusaKisa", 1}, {u"MatchKanaFoHo", 1},
    {u"MatchAlphKatuyou", 0},  {u"MatchAlphEiBei", 0},
};

void WriteSearchRuleDefaults(std::u16string_view path) {
    CMacroValue defaults;
    defaults.MakeArray();
    for (const SearchRuleDefault& rule : kSearchRuleDefaults) {
        // The rule name is the array key, so MatchCase goes out as the long 1 and IgnoreSpace as
        // 0.
        defaults.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(rule.name)}).SetLong(rule.on);
    }
    WriteKeyValues(path, defaults);
}

CSharedKeyGroup& SearchRules() {
    // Built on first use and shared by the get, set and repair procedures, since the cache inside
    // must outlast each call.
    static CSharedKeyGroup group(kSearchRulesKey, &WriteSearchRuleDefaults);
    return group;
}

}  // namespace

std::span<const SearchRuleDefault> SearchRuleDefaults() { return kSearchRuleDefaults; }

void ReadSearchRules(CMacroValue& rules) { SearchRules().Read(rules); }

void GetRegDataJiasRule(kelto::CMacroArgs&, CMacroValue& result) { ReadSearchRules(result); }

void SetRegDataJiasRule(kelto::CMacroArgs& args, CMacroValue&) { SearchRules().Merge(kelto::Dereferenced(*args.GetItem(0))); }

void RepairRegKeyJias(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString path;
    args.GetItem(0)->ToString(path);
    SearchRules().WriteDefaults(path.View());
}

}  // namespace klib
