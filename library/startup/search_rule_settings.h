#pragma once
// The matching rules of text search, shared by the maker's products under "\Common\DavaRule":
// one long a rule, 1 when the rule is on. The library keeps the last array it read or wrote for
// the run; a setter merges into that array, not into what the key holds now.

#include <span>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr std::u16string_view kSearchRulesKey = u"\\Common\\DavaRule";

struct SearchRuleDefault {
    std::u16string_view name;
    int32_t on;
};
// The 22 rules in their order, each with the value the repair writes.
std::span<const SearchRuleDefault> SearchRuleDefaults();

// The rules as the key holds them (repaired with the defaults first when the key cannot be read
// or holds no rule); the cache takes a copy.
void ReadSearchRules(kelto::CMacroValue& rules);

// GETREGDATAJIASRULE(): the rules. SETREGDATAJIASRULE(rules): the given rules replace the cached
// ones of the same name and the key then holds exactly the merged rules. REPAIRREGKEYJIAS(path):
// the key of the path holds exactly the defaults.
void GetRegDataJiasRule(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRegDataJiasRule(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RepairRegKeyJias(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
