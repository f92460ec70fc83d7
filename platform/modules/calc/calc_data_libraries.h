#pragma once
// The two outside libraries that read calculation data files (calc_data_file.h), as our own
// modules: the document data access library "VLVDA.DLL" opens a file and unlocks it with its
// password; the calculation converter library "REVAVAR.DLL" lists the named ranges of an open
// file and tests a range text. Every argument and result is a machine word; texts are
// NUL-terminated UTF-16 (at most 32768 units are read).
//
//   VDA_OpenFile (path, mode, ModuleWord* file)   0 with the open file; -1 a file that cannot be
//                                                 read or holds no calculation data; -2 a mode
//                                                 other than 4 (read)
//   VDA_CloseFile (file)                          0; -1 for a file not open
//   VDA_CreateInfo (const char* tag)              an information object; 0 for a tag other
//                                                 than "VII"
//   VDA_SetInfoField (info, index, value)         0; -1 for no object or an index other than 0
//   VDA_ApplyInfo (file, info, password, flags)   0 when the file is unlocked (an object whose
//                                                 field 0 is 0x1000000b, flags 0x10000, the
//                                                 file's password; a file without one is open
//                                                 already); -1 otherwise
//   VDA_FreeInfo (info)                           0
//   REVAVAR_ListUpNamePair (file, uint8_t** table)
//                                                 the number of names, with the table: a 16-bit
//                                                 count n, n pairs {16-bit name length, 16-bit
//                                                 text length} in UTF-16 units, then each name
//                                                 followed by its text; -1 for a file not open
//                                                 or still locked
//   REVAVAR_FreeListUpNamePair (table)            0; -1 for no table of this library
//   REVAVAR_CheckRangeString (file, range, int32_t* cells)
//                                                 0 with the cells the range covers, for a cell
//                                                 range or a name of the file; -1 a file not
//                                                 open or locked; -2 a text that is no range

#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kDataAccessLibraryName = "VLVDA.DLL";
inline constexpr std::string_view kCalcConverterLibraryName = "REVAVAR.DLL";

bool EnsureDataAccessLibraryRegistered(ModuleTable& table);
bool EnsureCalcConverterLibraryRegistered(ModuleTable& table);

}  // namespace plat
