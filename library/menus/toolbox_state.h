#pragma once
// The toolbox's module state between the host's calls: the toolbox table (one entry per
// toolbar in build order), the read table (which toolbars read their definition), the read and
// modify flags, the count of toolbars still showing a saved image, the icon-open flags and this
// start's mark, with the named procedures that read and change them.

#include <cstdint>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

struct ToolboxState {
    kelto::CMacroValue table;      // array indexed from 1 of entries keyed "ORG", "ID", "Name" ...
    kelto::CMacroValue readTable;  // array keyed by toolbar caption: Boolean
    int32_t readFlag = 0;
    int32_t imageToolBarCount = 0;
    int32_t modifyFlag = 0;
    int32_t iconOpenFlag = 0;
    int32_t largeIconOpenFlag = 0;
    int32_t fontListFlag = 0;
    int32_t paragraphStyleListFlag = 0;
    int32_t closeListBusy = 0;
    std::u16string guidanceText;
    std::u16string thisTime;
};

ToolboxState& TheToolboxState();

// Empties both tables and clears every flag, count and text but this start's mark.
void ResetToolboxState();
// The read table's entry for the caption = value.
void SetReadTableValue(std::u16string_view caption, bool value);
bool ReadTableValue(std::u16string_view caption);
// The toolbox table's entry at the index = a copy of the entry.
void SetToolboxTableEntry(int32_t index, const kelto::CMacroValue& entry);
// The "Name" of the toolbox table's entry at the index; "" when there is none.
std::u16string ToolboxGroupName(int32_t index);
// The "ID" of the first entry of that name; 0 when there is none or it has no id.
int32_t ToolboxIdOfName(std::u16string_view name);
// Lowers the image-toolbar count: at 1 or 0 the read flag becomes 1; a negative count stays.
void DecreaseImageToolBarCount();

// Named procedures.
void TbxInfoInit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetToolboxTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetTest(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetTest(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetOrgNameToTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetIdToTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetToolboxGroupCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// "" when the index has no entry or the entry no name.
void GetToolboxGroupName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetToolboxGroupName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetToolboxGroupVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetToolboxGroupVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ADDTOOLBOXTABLE(name, visible): the new entry's index.
void AddToolboxTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_GETEXISTNAME(name): some entry has exactly that name.
void TbxGetExistName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETTOOLBOXINDEX(name): the 1-based index of the first entry of that name; 0 when none.
// TBX_GETIDFROMNAME(name): that entry's "ID"; 0 when there is none or it has no id.
void GetToolboxIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetIdFromName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// TBX_GETFIXEDVALUE(name): 1 when the first entry of that name is fixed, 0 when not, -1 when none.
void TbxGetFixedValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetReadTableValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetReadTableValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetReadTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetReadFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetReadFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxIncImageCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxDecImageCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetImageCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetModify(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetModify(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetIconOpenFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetIconOpenFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetIconOpenFlag2(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetIconOpenFlag2(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxSetFontListFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetFontListFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetParagraphStyleListFlag(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void TbxGetPermission(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
