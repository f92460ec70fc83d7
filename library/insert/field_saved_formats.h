#pragma once
// The document's numbering, numbering-reference, page-reference and footnote formats kept as the
// defaults for new documents (handed to the registry procedures "SetRegNumbering",
// "SetRegNumberingRefer", "SetRegPageRefer" and "SetRegFootnote" by name), and the small state
// the numbering and footnote insertion shares with its dialogs: the initial numbers with their
// flags and the footnote-format strings kept for the macro recorder.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct FieldFormatState {
    int32_t initNumberingValue = 0;
    bool initNumberingFlag = false;
    int32_t initFootnoteNumberingValue = 0;
    bool initFootnoteNumberingFlag = false;
    std::u16string footnoteRecFormat;
    std::u16string footnoteRecStyleSheetName;
    std::u16string footnoteRecStyleSheetNameInFootnote;
};
FieldFormatState& FormatState();

// The three footnote strings replaced at once (the footnote insertion clears them after it
// recorded them).
void SetFootnoteRecStrings(std::u16string_view format, std::u16string_view styleSheetName,
                           std::u16string_view styleSheetNameInFootnote);

// The key of numbering format i: the name with i in decimal appended.
std::u16string NumberedKey(std::u16string_view name, int32_t index);

// SAVENUMBERINGFORMAT, SAVENUMBERINGREFERFORMAT, SAVEPAGEREFERFORMAT, SAVEFOOTNOTEFORMAT,
// SETPAGEREFERFORMATVALUE(array), SETFOOTNOTEFORMATVALUE(array),
// SETFOOTNOTEFORMATFORMACROREC(string, string, string), and the getters and setters of the
// initial numbers and their flags.
void SaveNumberingFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SaveNumberingReferFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SavePageReferFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SaveFootnoteFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetPageReferFormatValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFootnoteFormatValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetFootnoteFormatForMacroRecProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInitNumberingValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInitNumberingValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInitNumberingFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInitNumberingFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInitFootnoteNumberingValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInitFootnoteNumberingValueProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetInitFootnoteNumberingFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetInitFootnoteNumberingFlagProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
