#pragma once
// Named styles put on text: the four kinds of a style choice (a named character or paragraph
// style, the standard character or paragraph style) on one range, and a named style on every
// selected range (EXECUTESETCHARPARASTYLE). The style formats are the document's
// (`StyleFormats` of the global "Document").

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Style kinds; kinds 1 and 2 are also the `Type` of a character and a paragraph style format.
namespace style_kind {
inline constexpr int32_t kCharacter = 1;
inline constexpr int32_t kParagraph = 2;
inline constexpr int32_t kStandardCharacter = 3;
inline constexpr int32_t kStandardParagraph = 4;
}  // namespace style_kind

// The `Type` of the document's style format of that name: 1 character, 2 paragraph; 0 when the
// document has no such style or its type is neither.
int32_t StyleFormatType(std::u16string_view name);
// Kind 1 and 3 write `StyleFormatName` of the range's `CharStyle`, 2 and 4 of its `Paragraph`:
// the name for 1 and 2, the standard (Mode 2 = true) for 3 and 4. Another kind writes nothing.
void ApplyStyleToRange(kelto::CDispatchPart& range, std::u16string_view name, int32_t kind);
// `StyleFormatName` = name on every range of the global "Ranges", under the wait message and
// cursor: of the character styles for a character style, of the paragraphs for a paragraph
// style. A name the document has no style for changes nothing. On an error the ranges changed
// keep the style, the window's last error is shown and the error passes on.
void ExecuteSetCharParaStyle(std::u16string_view name);

// EXECUTESETCHARPARASTYLE(name).
void ExecuteSetCharParaStyleProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
