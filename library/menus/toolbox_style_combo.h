#pragma once
// The toolbox's paragraph-style boxes: refilled with the standard entries and the named styles
// of the active document, each marked as a character or a paragraph style.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kParaStyleControlId = 209;

// "<字>標準", "<段>標準", then each style of the active document by its kind; empty without a
// window.
std::vector<std::u16string> BuildParaStyleNameList();
// A paragraph-style box gets the list.
void FillParaStyleCombo(kelto::CDispatchPart& control);

// Named procedures SETTBXCTRLTABLE_PARASTYLE and TBX_DOSTYLPREOPEN: the paragraph-style boxes.
void RefreshParaStyleControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
