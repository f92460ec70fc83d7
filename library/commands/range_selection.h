#pragma once
// The interactive selection of ranges: a command asks for its ranges (PluralRangeQ), the user
// marks them one after another (ONERANGEQ with its start and end waits, "RangeStart?" and
// "RangeEnd?"), and the command ends the selection when it has done its work (PluralRangeEnd).
// Each wait reads the host's WorkPlace.Revolve, which returns once a notice procedure has put
// the user's answer (range_notices.h). Answers: 0 cancelled, 1 fixed, 2 fixed with another range
// to follow, 100 Backspace, 101 the Delete key at the end, 200 wait again, 201 an error shown,
// 301-310 a function key.
// The host's and the control's objects are reached by name; a missing object or member makes
// that step do nothing. Every other procedure is called by name, so one not built yet answers
// "not implemented".

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kRangeAnswerCancel = 0;
inline constexpr int32_t kRangeAnswerFixed = 1;
inline constexpr int32_t kRangeAnswerContinue = 2;
inline constexpr int32_t kRangeAnswerNoRange = 3;
inline constexpr int32_t kRangeAnswerBack = 100;
inline constexpr int32_t kRangeAnswerDelete = 101;
inline constexpr int32_t kRangeAnswerAgain = 200;
inline constexpr int32_t kRangeAnswerErrorShown = 201;

// The arguments of a range query after their defaults.
struct RangeQuery {
    int32_t startUnit = 1;
    std::vector<int32_t> allowedUnits{1, 2, 3, 4, 5, 6};
    int32_t startPointMode = 0;
    int32_t releaseExisting = 0;
    int32_t continuationRule = 0;
    int32_t deleteKeyMode = 0;
    const kelto::CMacroValue* commandType = nullptr;  // null: the number 0
    int32_t forced = 0;
    int32_t noUndo = 0;
    std::u16string disableStageName;
    int32_t outOfDocumentAllowed = 1;
    int32_t ruledLineEnabled = 1;
};

// The query itself; the guidance texts are left as they are.
int32_t PluralRangeCore(const RangeQuery& query);
// One range: its start and its end; the answer that ended it.
int32_t OneRange();
int32_t WaitForRangeStart();
int32_t WaitForRangeEnd();
// The error check of a range just taken: 0, 200 (choose again) or 201 (cancelled).
int32_t CheckRangeError(kelto::CDispatchPart& range);
// Ends a range command: releases or restores the ranges when `restore` is non-zero and closes
// the selection's undo group.
void PluralRangeEnd(int32_t restore);

// PluralRangeQ(13 optional arguments), reached also as "PluralRange?".
void PluralRangeQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void OneRangeQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RangeStartQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void RangeEndQProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void CheckRangeErrorProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void PluralRangeEndProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETRANGEMESSAGE(n): the start (1) or end (2) guidance, the edition's texts when empty.
void GetRangeMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
