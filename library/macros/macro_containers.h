#pragma once
// The macro collections that the macro procedures run, debug and add macros in: the system
// macros (the engine's "VL.Macros.1", made once and kept, its APPLICATION and Parent set to the
// application object) and a document's macros (its "DocumentMacros"): the current document's,
// the global "Document", or that of the window with a given caption.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "library/macros/macro_calls.h"

namespace klib {

// Which collection a macro is in: the engine's kinds of its macro stack.
namespace macro_container {
inline constexpr int32_t kSystem = 1;
inline constexpr int32_t kDocument = 2;
}  // namespace macro_container

// The system collection, made on first use; null when the engine cannot make it.
kelto::CDispatchPart* SystemMacroCollection();
// The collection as far as it has been made (null before); makes nothing.
kelto::CDispatchPart* MadeSystemMacroCollection();
// Releases it (the library's clean-up).
void ReleaseSystemMacroCollection();
// Loads the system collection from GETMACROFILENAME's file.
void LoadSystemMacros(kelto::CDispatchPart& collection);

// The global "Document" and its "DocumentMacros"; null when there is no document or it holds
// no macro collection.
MacroObject CurrentDocument();
MacroObject CurrentDocumentMacros();
// The "DocumentMacros" of the "Document" of the first window whose "Caption" is `caption`;
// null when no window bears it.
MacroObject WindowDocumentMacros(std::u16string_view caption);

// The macro a collection's default member answers for the name; null when the answer is no
// object. Errors of the look-up pass on.
MacroObject LookUpMacro(kelto::CDispatchPart& collection, std::u16string_view name);

// GETSYSTEMMACROS() -> the system collection (empty when the engine cannot make it).
void GetSystemMacrosProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
