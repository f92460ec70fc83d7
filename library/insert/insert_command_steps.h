#pragma once
// The steps the insert commands share: the grayout queue held for a command, the undo group of one
// insertion, the pointing loop that inserts once per pointed place, the numeric module state read
// and written by name, and a failure of one insertion shown without ending the command.

#include <cstdint>
#include <functional>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// Point answers the insert commands tell apart.
inline constexpr int32_t kPointNone = 0;
inline constexpr int32_t kPointFixed = 1;
inline constexpr int32_t kPointFixedGoOn = 2;
inline constexpr int32_t kPointBackspace = 100;
// The button kind of a refusal after which the user may point again, and the button that says so.
inline constexpr int32_t kErrorButtons = 1;
inline constexpr int32_t kButtonPointAgain = 2;
// The grayout queue of the insert commands.
inline constexpr int32_t kInsertGrayout = 130;

// Grayout queue `id` set while the object lives.
class HeldGrayout {
public:
    explicit HeldGrayout(int32_t id);
    ~HeldGrayout();
    HeldGrayout(const HeldGrayout&) = delete;
    HeldGrayout& operator=(const HeldGrayout&) = delete;

private:
    int32_t id_;
};

// Document.GroupUndoStorage(1) now and (0) on every way out.
class InsertUndoGroup {
public:
    InsertUndoGroup();
    ~InsertUndoGroup();
    InsertUndoGroup(const InsertUndoGroup&) = delete;
    InsertUndoGroup& operator=(const InsertUndoGroup&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> document_;
};

// Runs one insertion; a host or control failure is shown ("ErrorMsgBoxException") and the command
// goes on. The not-implemented error of work not built passes on.
void RunInsertion(const std::function<void()>& insertion);

// Runs a command's steps: a failure is shown as the window's last error; the command history is
// hidden on every way out.
void RunInsertCommand(const std::function<void()>& steps);

// Key table 704 and "XVLTLPOINTQQ" with the execute-point mode and the command type, the other
// arguments missing; the answer.
int32_t PointForInsertion(int32_t executePointMode, int32_t commandType);
// The pointing loop: the first pass with execute-point mode 0, later ones with 1; each fixed point
// runs `insertOne`; goes on while the answer is 2.
void InsertAtPointedPlaces(int32_t commandType, const std::function<void()>& insertOne);

// A procedure of no arguments read as a long; one of one long argument run.
int32_t LongOfProcedure(const char16_t* name);
void RunWithLong(const char16_t* name, int32_t value);

// The in-text object at the cursor deleted (Edit.Delete, one repeat, mode 2) as one undo step,
// recorded as statement 1194 with an empty value (`emptyArray`: an empty array).
void DeleteObjectAtCursor(bool emptyArray);
// SetCommandStatus(status): which use of a shared dialog is running, inserting or changing.
inline constexpr int32_t kDialogForInsert = 1;
inline constexpr int32_t kDialogForChange = 2;
void SetCommandStatus(int32_t status);
// The change command's dialog was reached through the shortcut menu: the object at the cursor is
// taken without pointing.
bool ChangeFromShortcut();

// Ranges.Release with a missing argument.
void ReleaseMarkedRanges();
// Document.ReferPoint deleted when there is one.
void DeleteReferPoint();
// The value (a reference followed) as a long, `fallback` when it is empty.
int32_t LongOr(const kelto::CMacroValue& value, int32_t fallback);

}  // namespace klib
