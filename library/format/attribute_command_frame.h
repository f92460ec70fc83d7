#pragma once
// The steps the attribute commands share: the marked-range count, the dialog, the repeat of a
// dialog's range query, the dialog data by name, the grouped application over several ranges
// and the end of the range mode. Every call to the host and to the library's other procedures
// is made by name.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"

namespace klib {

// The range procedures' command type of the attribute commands, the ranges' operation code of
// an attribute over several ranges, the key mode while a command waits for its range.
inline constexpr int32_t kAttributeCommandType = 263;
inline constexpr int32_t kAttributeOperation = 258;
inline constexpr int32_t kWaitingKeyMode = 540;
// The range procedures' command type and the waiting key mode of the width conversion and the
// size kinds.
inline constexpr int32_t kSizeKindCommandType = 255;
inline constexpr int32_t kSizeKindKeyMode = 512;
// The function key whose plain caption is cleared while a command waits for its range.
inline constexpr int32_t kCaptionlessFunctionKey = 10;
// Range answers: the ranges stand; ended by the Delete key. Dialog answers.
inline constexpr int32_t kRangesStand = 1;
inline constexpr int32_t kEndedByDelete = 101;
inline constexpr int32_t kDialogConfirmed = 0;
inline constexpr int32_t kDialogCancelled = 1;

// Ranges marked: the collection's count, one more for a plain selection of the cursor.
int32_t MarkedRangeCount(kelto::CDispatchPart& ranges, kelto::CDispatchPart& cursor);
// "OpenDialog"(name, empty): 0 confirmed, 1 cancelled, or the host's other answers.
int32_t OpenDialog(const char16_t* dialogName);
// "GetDialogData"({1: name}) into `data`.
void GetDialogData(std::u16string_view dataName, kelto::CMacroValue& data);
void SetLongArray(kelto::CMacroValue& array, std::initializer_list<int32_t> items);
// The range query of an attribute command ("PluralRangeQ"): from `unit` with `units` allowed,
// start point and release left to the user, the Delete key ending the selection, arguments 7 to
// 10 omitted; its answer.
int32_t AskForRanges(int32_t unit, std::initializer_list<int32_t> units, int32_t continuation, int32_t commandType,
                     bool ruledLine);
// The range check of marked ranges ("PluralRange?" with the unit as the only allowed one and the
// command type, 0 for none), which turns a plain selection into a range; its answer.
int32_t CheckMarkedRanges(int32_t unit, int32_t commandType);
// "Exist_ENPTYRANGE?", without a kind for kind 0: true when the first range refuses the command.
bool EmptyRangeMarked(int32_t kind = 0);
// "PluralRangeEnd"(1).
void EndRangeMode();
// "GetRangeUnit"(): the range unit the user chose last.
int32_t CurrentRangeUnit();
// The repeat record {command name: {1: repeat name}} after a confirmed dialog, {command name:
// empty} (null repeat name) after a cancelled one, handed to "SetRepeatCommand".
void StoreRepeatRecord(std::u16string_view commandName, const char16_t* repeatName);
// The waiting key mode `mode` without a reopen procedure, with F10's plain caption cleared.
void WaitForRangeKeys(int32_t mode = kWaitingKeyMode);
// Element `element` of the dialog data's values set true: the attribute is removed whatever the
// dialog said.
void SetCancelFlag(kelto::CMacroValue& data, int32_t element);
// The ranges' refusal code of an attribute over several ranges (0: allowed), shown when not 0.
int32_t ShowRefusalOverRanges(kelto::CDispatchPart& ranges, bool withSecondArgument);
// Runs `apply`; over two ranges or more with the window's redraw off and the collection's lump
// at 2 (redraw off also over one range with `redrawOffAlways`), both put back afterwards.
void ApplyGrouped(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, bool redrawOffAlways,
                  const std::function<void()>& apply);
// Puts back the lump, the redraw and, when set, the neutral mode after a failure; errors here
// give way to the one that stopped the command.
void ResetAfterFailure(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, bool neutralSet);
// Runs `steps`; a failure puts those back (the neutral mode when `neutralSet` is true by then) and
// goes on to the caller.
void RunResettingAfterFailure(kelto::CDispatchPart& window, kelto::CDispatchPart& ranges, const bool& neutralSet,
                              const std::function<void()>& steps);
void SetNeutralMode(kelto::CDispatchPart& window, int32_t mode);

}  // namespace klib
