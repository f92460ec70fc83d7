#pragma once
// The toolbox's two icon tables ("VL.IconTable.1"), made once for the life of the library with
// the edition's static icons from the program's folder: the small table for every toolbar but
// the standard one, the large table for the standard toolbar; and the opening of the user's
// icons stored in the toolbox file, once per toolbox start.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

inline constexpr int32_t kSmallIconSize = 24;
inline constexpr int32_t kSmallIconSizeNarrow = 16;
inline constexpr int32_t kLargeIconSize = 48;
inline constexpr int32_t kLargeIconSizeNarrow = 32;

// Raise the runtime's errors when the host cannot make the table.
plat::ComPtr<kelto::CDispatchPart> GetSmallIconTable();
plat::ComPtr<kelto::CDispatchPart> GetLargeIconTable();
// The tables as far as they have been made (null before); make nothing.
kelto::CDispatchPart* PeekSmallIconTable();
kelto::CDispatchPart* PeekLargeIconTable();
// Lets both tables go (the library object's end); the next use makes them again.
void ReleaseIconTables();

// OpenUserIcon with the toolbox file's name on each table whose icon-open flag is clear, then
// sets the flag.
void OpenUserIconTables();

// The table's CurrentSize.
void SetIconSize(kelto::CDispatchPart& table, int32_t size);

// GETICONTABLE() -> the small table, the one every toolbar but the standard one shows (the large
// one is the second table, GETICONTABLE2's).
void GetIconTableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
