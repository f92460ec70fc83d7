#pragma once
// The registry tree as JSON text:
//   {"HKEY_LOCAL_MACHINE": {"keys": {"SOFTWARE": {...}},
//                           "values": [{"name": "Name", "type": "string", "data": "text"},
//                                      {"name": "E", "type": "expand_string", "data": "%X%\\a"},
//                                      {"name": "N", "type": "dword", "data": 5},
//                                      {"name": "B", "type": "binary", "data": "00ff"}]}, ...}
// Values keep their order; keys are written in name order.
// The text is outside input: text that is not a JSON object gives nullopt; a key, a value or a
// root of the wrong shape, over the registry's limits, or repeating a name in another case is
// skipped, as are members of other names, and *dropped (when given) says whether anything was.
// The writer writes compactly (no indentation), and its text always reads back whole as long as
// names are well-formed UTF-16 (the registry refuses others).

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry_tree.h"

namespace plat {

[[nodiscard]] std::optional<RegistryTree> RegistryTreeFromJson(std::string_view text, bool* dropped = nullptr);
std::string RegistryTreeToJson(const RegistryTree& tree);

}  // namespace plat
