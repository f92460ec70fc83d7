#pragma once
// The hyperlink library "VLHLINK.DLL": our own module that keeps the browsing history of
// hyperlink jumps. Each browse context (a number from 1, 0 is none) has one navigation list,
// numbered as the context, of visited places (path, mark, title, a 32-byte position option) and a
// current position (-1 while the list is empty); a new place reached from the middle of the list
// drops the places after it, as a browser does. The entered addresses form one list of their own.
// Texts are NUL-terminated 8-bit strings, compared byte by byte; texts handed out stay valid
// until the next call that changes that list. Lists are bounded: the oldest place or address
// goes when a list is full.
//
//   VLHL_GetNavigateListNo (ctx)                   the list number; 0 for an unknown context
//   VLHL_GetCurrentPos (list)                      the current position; -1 for none or unknown
//   VLHL_GetDataNum (list, int32_t* count)         1 with the number of places; 0 unknown
//   VLHL_GetData (list, pos, const char** path, const char** mark, const char** title)
//                                                  1 with the place's texts; 0 out of range
//   VLHL_GetCurrentData (list, path*, mark*, title*) the same for the current place; a title
//                                                  never given stays null
//   VLHL_SetOptionData (list, pos, const uint8_t* block)       stores 32 bytes; 1 / 0
//   VLHL_GetOptionData (list, pos, uint8_t* block, size)       copies up to size (at most 32)
//                                                  bytes of a stored block; 1, or 0 when none
//   VLHL_DeleteBrowseContext (ctx)                 1 when it existed
//   VLHL_IsBrowseContext (ctx)                     1 when it exists
//   VLHL_IsCurrent (ctx, path or null, null, title or null)
//                                                  1 when the current place has that path and
//                                                  title (a null one is not compared)
//   VLHL_NavigateToStringReference (0, 0, window, flags, ctx)
//                                                  flags 8 one place forward, 4 one back; with
//                                                  0x80000000 only the position moves (the
//                                                  document is shown already), else the target
//                                                  opener opens the place first; 1 when moved
//   VLHL_NavigateToPosition (pos | 0x80000000, window, ctx)  the same move to a position
//   VLHL_OnNavigate (window, ctx, 0, path, mark, title, int32_t* position)
//                                                  records the place reached (the current place
//                                                  again only updates its title); 1, 0 unknown
//   VLHL_SplitOption (option, const char** rest)   for "/HLINK/<ctx>/\"<rest>\"": the context
//                                                  (a new one for 0 or no number) and the rest
//                                                  without its quotes; 0 for anything else
//   VLHL_RegistInputURL (address)                  1 when added (again: moved to the front)
//   VLHL_GetInputURLNum ()                         the number of addresses, newest first
//   VLHL_GetInputURL (index, char* buffer or null, int32_t* size)
//   VLHL_AssistInputURL (text, char* buffer or null, int32_t* size)
//                                                  with a null buffer the size (bytes with the
//                                                  NUL) is given; else the text is copied when
//                                                  it fits. GetInputURL: 1 / 0 for a bad index;
//                                                  AssistInputURL: 1 with the newest address
//                                                  that begins with the text, else 0

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kHyperlinkLibraryName = "VLHLINK.DLL";
inline constexpr size_t kHyperlinkOptionBytes = 32;
inline constexpr size_t kHyperlinkPlacesPerList = 100;
inline constexpr size_t kHyperlinkInputUrls = 50;

// Opens the place of a move between documents; false when it cannot be opened (the list then
// stays where it was). Without an opener such moves fail.
using HyperlinkTargetOpener = std::function<bool(uint32_t context, std::string_view path, std::string_view mark)>;
void SetHyperlinkTargetOpener(HyperlinkTargetOpener opener);

bool EnsureHyperlinkLibraryRegistered(ModuleTable& table);

// Drops every context and address and the opener (tests).
void ResetHyperlinkLibrary();

}  // namespace plat
