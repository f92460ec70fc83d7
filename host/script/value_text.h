#pragma once
// How the host prints values: numbers and booleans as written in scripts, strings quoted,
// objects and other kinds by what they are.

#include <string>

#include "common/macro_value.h"

namespace khost {

// UTF-8 text of a value.
std::string ValueText(const kelto::CMacroValue& value);

}  // namespace khost
