#pragma once
// A style format's whole definition copied onto another: its 51 style items, read from the
// source by name in SetStyleItem's order, and its units (COPYCHARPARASTYLE).

#include <array>
#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int kStyleItemCount = 51;

// The style format's item properties in the order of SetStyleItem's arguments.
extern const std::array<const char16_t*, kStyleItemCount> kStyleItemNames;

// The target's SetStyleItem answer for the source's items (passed as read, empty ones too); on
// 0 the target's "Unit" becomes the source's, on a refusal it stays as it was.
int32_t CopyStyleFormat(kelto::CDispatchPart& source, kelto::CDispatchPart& target);

// COPYCHARPARASTYLE(source, target).
void CopyCharParaStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
