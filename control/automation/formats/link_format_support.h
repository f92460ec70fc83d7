#pragma once
// What the numbering, page-reference and footnote format objects share: the document tables of
// their control, the style-name rule of their setters, the undo step before a change, the
// application of changed settings to the fields of the caret's text, and the reading of the
// values their members take.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CLayoutStyleSheet;
class CVireonControl;
class ITextDocument;

namespace link_format {

// The name the settings fall back to when no style has the name given.
inline constexpr std::u16string_view kStandardName = u"標準";
// The MagicNumber of a Value put that brings the document's fields up to date at once.
inline constexpr int32_t kApplyNow = 7;

// The settings tables are made on first use.
inline constexpr int32_t kMakeSettings = 0;

// The document tables of the control; null without a document model.
ITextDocument* TextDocumentOf(CVireonControl& control);
CLayoutStyleSheet* StyleSheetOf(CVireonControl& control);
// Whether a text-layout style of the document has the name.
bool HasTextStyle(CVireonControl& control, std::u16string_view name);
// The name itself when a style has it, else the fallback.
std::u16string NameOrFallback(CVireonControl& control, std::u16string_view name, std::u16string_view fallback);
// Whether a style setter takes the name: a style has it, or it is the standard name. A name no
// style has would leave the fields without a style, so the setters change nothing for it.
bool IsStyleNameTaken(CVireonControl& control, std::u16string_view name);

// The control's IVLKelto object into the result (nothing when it has none).
void SetControlParent(CVireonControl& control, kelto::CMacroValue& result);

// Opens the undo step of a settings change.
void OpenUndoStep(CVireonControl& control);
// Marks the fields of the settings kind (field_settings) in the caret's text for update and
// brings them up to date, then lays the text out and redraws it by the mode.
void ApplySettings(CVireonControl& control, uint16_t kind, int32_t mode);

// The text of a value.
std::u16string TextOf(const kelto::CMacroValue& value);
void SetText(kelto::CMacroValue& result, std::u16string_view text);
// The elements of an array value in their order; empty for any other value. The pointers live
// as long as the value.
std::vector<const kelto::CMacroValue*> ArrayElements(const kelto::CMacroValue& value);
// The array of a Value put (its last argument, references resolved) into `holder`; false when
// it is no array.
bool PutArray(kelto::CMacroArgs& args, kelto::CMacroValue& holder);

}  // namespace link_format
}  // namespace vlk
