#pragma once
// The steps the ruby and evenly spacing commands share: the command history, the key table and
// the help id kept by name; the control's last error shown after a failure; the range query of
// the cancel commands; the place the user points at that holds a ruby or an evenly spaced run.

#include <cstdint>
#include <functional>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// Key table modes: the normal table, while a range is asked for, while the user points at a
// place, during a cancel command.
inline constexpr int32_t kNormalKeyMode = 1;
inline constexpr int32_t kRangeQueryKeyMode = 706;
inline constexpr int32_t kPointingKeyMode = 704;
inline constexpr int32_t kCancelKeyMode = 529;
// The range query's answers the commands tell apart.
inline constexpr int32_t kQueryRangesMarked = 1;
inline constexpr int32_t kQueryWithoutRange = 3;
// The ranges' operation code of the cancel commands.
inline constexpr int32_t kCancelOperation = 260;

void ShowCommandHistory(std::u16string_view commandName);
void HideCommandHistory();
void SetKeyTableMode(int32_t mode);
void KeepHelpId(bool keep);
// Runs a command's steps. A failure of a host or control member ends them: the runtime's error
// context is reset, `beforeMessage` runs, the control's last error is shown
// ("ErrorMsgBoxException"), `afterMessage` runs and the command history is hidden. The
// not-implemented error of work not built passes on.
void RunCommandSteps(const std::function<void()>& steps, const std::function<void()>& beforeMessage,
                     const std::function<void()>& afterMessage);
// "ShowErrorByCode"(code, no placeholders, 2) through "ErrorMsgBox".
void ShowRefusal(int32_t code);
// "GetAdvancedRange": the user marked the ranges before the command started.
bool AdvancedRangeFlag();

// The cancel commands' range query, started with `unit`: every unit 1 to 5 allowed, the user's
// start type, no release, continuation 2, the cancel operation tested, no ruled lines.
int32_t AskForCancelRanges(int32_t unit);
// The ranges' refusal of the cancel operation over the marked ranges, shown; 0 when allowed.
int32_t RefuseCancelOverRanges(kelto::CDispatchPart& ranges);

// The wait-cursor object ("GetWaitCursorObject") held for the object's lifetime, with the wait
// message (type 1) shown when asked for; both go on every way out.
class HeldWaitCursor {
public:
    explicit HeldWaitCursor(bool withMessage);
    ~HeldWaitCursor();
    HeldWaitCursor(const HeldWaitCursor&) = delete;
    HeldWaitCursor& operator=(const HeldWaitCursor&) = delete;

private:
    kelto::CMacroValue cursor_;
    bool withMessage_;
};

// The place of a change command: at once from a shortcut menu, else pointed at with key mode
// 704 ("XVLTLPOINTQQ"); while the current character there has no object `member` the user
// points again, until one is found or the query stops. The object when the place was
// confirmed (answer 1) with one, else null.
plat::ComPtr<kelto::CDispatchPart> PointAtCurrentObject(kelto::CDispatchPart& document, const char16_t* member,
                                                        bool fromShortcut);

}  // namespace klib
