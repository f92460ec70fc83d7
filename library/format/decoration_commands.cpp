/*
 * Runs thirteen character decorations through one sequence, driven by one table row per code.
 * Decorate builds a DecorationRun, whose Steps counts the marked ranges and takes
 * MarkedRangesFirst or DialogFirst; each answers whether Apply should follow. Apply settles the
 * ranges if that is still open, reads the saved dialog values and hands them to the row's applier.
 * Steps then takes back the neutral mode, the command history display and the pending display. The
 * reopen entry shares only the table and ShowPending with a run.
 */
#include "library/format/decoration_commands.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/decoration_appliers.h"
#include "library/format/pending_decoration_display.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Picks the pair of calls ShowPending and HidePending make. Four rows share kLine and four share
// kColour, so the show calls of those two also get the row's names; bold and italic show nothing.
enum class PendingDisplay { kNone, kAsideDot, kLine, kPattern, kColour, kRotation };
using Applier = void (*)(const CMacroValue&);

// dialogName opens the dialog and dataName fetches its saved values; they are separate because two
// rows differ, as code 13 opens "Undrline" and reads "Underline".
struct Decoration {
    const char16_t* dialogName;
    const char16_t* dataName;
    const char16_t* repeatName;
    const char16_t* reopenProcedure;
    Applier applier;
    PendingDisplay display;
};

// A row's position is its code less one: code 7 finds element 6, strike-through. Moving a row
// would shift the codes bound in the header's procedure names and the three constants below.
constexpr Decoration kDecorations[] = {
    {u"傍点", u"傍点", u"AsideDot", u"OpenAsideDotDialog", ApplyColorAttribute, PendingDisplay::kAsideDot},
    {u"強調", u"強調", u"xvlTLBold", u"OpenBoldDialog", ApplyBoldAttribute, PendingDisplay::kNone},
    {u"文字囲", u"文字囲", u"CharBorder", u"OpenCharBorderDialog", ApplyLineAttribute, PendingDisplay::kLine},
    {u"斜体", u"斜体", u"Italic", u"OpenItalicDialog", ApplyItalicAttribute, PendingDisplay::kNone},
    {u"塗潰し", u"塗潰し", u"xvlTLPattern", u"OpenPatternDialog", ApplyLineAttribute, PendingDisplay::kPattern},
    {u"影文字", u"影文字", u"Shadow", u"OpenShadowDialog", ApplyColorAttribute, PendingDisplay::kColour},
    {u"取消Line", u"取消Line", u"StrikeThrough", u"OpenStrikeThroughDialog", ApplyLineAttribute, PendingDisplay::kLine},
    {u"UpprLine", u"UpperLine", u"UpperLine", u"OpenUpperLineDialog", ApplyLineAttribute, PendingDisplay::kLine},
    {u"文字色", u"文字色", u"CharColor", u"OpenCharColorDialog", ApplyColorAttribute, PendingDisplay::kColour},
    {u"回転角", u"回転角", u"RotateAngle", u"OpenRotateAngleDialog", ApplyLineAttribute, PendingDisplay::kRotation},
    {u"反転", u"反転", u"xvlTLReverse", u"OpenReverseDialog", ApplyColorAttribute, PendingDisplay::kColour},
    {u"中抜き", u"中抜き", u"xvlTLOpenFace", u"OpenOpenFaceDialog", ApplyColorAttribute, PendingDisplay::kColour},
    {u"Undrline", u"Underline", u"UnderLine", u"OpenUnderLineDialog", ApplyLineAttribute, PendingDisplay::kLine},
};

constexpr int32_t kBoldCode = 2;
constexpr int32_t kItalicCode = 4;
constexpr int32_t kRotationCode = 10;

// The range check comes before the subtraction, so codes 0 and 14 raise the error instead of
// indexing outside the table.
const Decoration& DecorationOf(int32_t code) {
    if (code < 1 || code > static_cast<int32_t>(std::size(kDecorations))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    return kDecorations[code - 1];
}

// Must agree with the element each applier reads as its cancel flag: code 4 gives 3, code 5 gives
// 4.
int32_t CancelElementOf(int32_t code) { return code == kBoldCode || code == kItalicCode ? 3 : 4; }

void ShowPending(const Decoration& decoration) {
    switch (decoration.display) {
        case PendingDisplay::kNone: return;
        case PendingDisplay::kAsideDot: DisplayMode_AsideDot(); return;
        case PendingDisplay::kLine: DisplayMode_Line(decoration.dataName, decoration.reopenProcedure); return;
        case PendingDisplay::kPattern: DisplayMode_Pattern(); return;
        case PendingDisplay::kColour: DisplayMode_Color(decoration.dataName, decoration.reopenProcedure); return;
        case PendingDisplay::kRotation: DisplayMode_RotateAngle(); return;
    }
}

void HidePending(const Decoration& decoration) {
    switch (decoration.display) {
        case PendingDisplay::kNone: return;
        case PendingDisplay::kAsideDot: HideMode_AsideDot(); return;
        case PendingDisplay::kLine: HideMode_Line(); return;
        case PendingDisplay::kPattern: HideMode_Pattern(); return;
        case PendingDisplay::kColour: HideMode_Color(); return;
        case PendingDisplay::kRotation: HideMode_RotateAngle(); return;
    }
}

// The range query of a command that waits for its ranges.
int32_t AskForDecorationRanges(int32_t code) {
    // Code 10 alone passes 2 and false; the other twelve codes pass 0 and true.
    const bool rotation = code == kRotationCode;
    return AskForRanges(1, {1, 2, 5}, rotation ? 2 : 0, kAttributeCommandType, !rotation);
}

// Serves one run only: the flags and counts start at their defaults and are not reset afterwards.
class DecorationRun {
public:
    // Members initialise in the order they are declared, so a bad code is rejected before any host
    // object is asked for. The name is kept as a view, so the caller's text must outlive the run.
    DecorationRun(std::u16string_view commandName, int32_t direct, int32_t code)
        : name_(commandName), direct_(direct), code_(code), decoration_(DecorationOf(code)),
          window_(RequireGlobal(u"Window")), ranges_(RequireGlobal(u"Ranges")), cursor_(RequireGlobal(u"Cursor")) {}

    void Run() { RunResettingAfterFailure(*window_, *ranges_, neutral_, [&] { Steps(); }); }

private:
    void Steps() {
        // A view need not end in a null character, which SetWide's plain pointer relies on, so the
        // name is copied into a string that lives through the call.
        const std::u16string held(name_);
        CallProcedure(u"DisplayComHistory", nullptr, CMacroArgSpec().SetWide(held.c_str()));
        marked_ = MarkedRangeCount(*ranges_, *cursor_);
        const bool apply = marked_ > 0 ? MarkedRangesFirst() : DialogFirst();
        if (apply) Apply();
        if (neutral_) SetNeutralMode(*window_, 0);
        CallProcedure(u"HideComHistory", nullptr);
        // Goes by the count taken at the start, not by ranges marked during the run. It is also
        // reached when the dialog was cancelled before anything was shown.
        if (marked_ == 0) HidePending(decoration_);
    }

    bool MarkedRangesFirst() {
        result_ = CheckMarkedRanges(1, kAttributeCommandType);
        if (EmptyRangeMarked()) {
            EndRangeMode();
            return false;
        }
        // Only a rotation over several ranges asks here: with code 10 and three ranges a non-zero
        // answer ends the command, while with one range the call is not made.
        if (code_ == kRotationCode && marked_ > 1 && ShowRefusalOverRanges(*ranges_, false) != 0) {
            EndRangeMode();
            return false;
        }
        if (direct_ == 0) {
            // The neutral mode is on before the dialog opens. The flag makes Steps switch it off
            // again on whichever way this method returns, and is also handed to the failure
            // handling in Run.
            SetNeutralMode(*window_, 1);
            neutral_ = true;
            const int32_t answer = OpenDialog(decoration_.dialogName);
            if (answer == kDialogCancelled) {
                StoreRepeatRecord(name_, nullptr);
                EndRangeMode();
                return false;
            }
            if (answer != kDialogConfirmed) return false;
            StoreRepeatRecord(name_, decoration_.repeatName);
        }
        // Tells Apply that result_ already holds the answer of CheckMarkedRanges, so the user is
        // not asked for ranges again.
        settled_ = true;
        return true;
    }

    bool DialogFirst() {
        // With a non-zero direct flag the dialog is skipped, and the values saved earlier are the
        // ones applied.
        if (direct_ == 0 && OpenDialog(decoration_.dialogName) == kDialogCancelled) {
            StoreRepeatRecord(name_, nullptr);
            EndRangeMode();
            return false;
        }
        ShowPending(decoration_);
        // Passes on the reopen procedure's name, and has to come before Apply starts waiting for
        // the ranges.
        CallProcedure(u"SetKeyTableAssignEx", nullptr, CMacroArgSpec().SetLong(kWaitingKeyMode),
                      CMacroArgSpec().SetWide(decoration_.reopenProcedure));
        return true;
    }

    void Apply() {
        if (!settled_) result_ = AskForDecorationRanges(code_);
        // Read after the range query, so values saved by reopening the dialog during the wait are
        // the ones applied.
        CMacroValue data;
        GetDialogData(decoration_.dataName, data);
        // Turns the Delete ending into an ordinary apply: the cancel flag is set in the values
        // just read, and the result is changed so that the next test passes. Any other result than
        // kRangesStand applies nothing but still ends the range mode.
        if (result_ == kEndedByDelete) {
            SetCancelFlag(data, CancelElementOf(code_));
            result_ = kRangesStand;
        }
        if (result_ == kRangesStand) {
            ApplyGrouped(*window_, *ranges_, false, [&] { decoration_.applier(data); });
        }
        EndRangeMode();
    }

    std::u16string_view name_;
    int32_t direct_;
    int32_t code_;
    const Decoration& decoration_;
    plat::ComPtr<kelto::CDispatchPart> window_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    plat::ComPtr<kelto::CDispatchPart> cursor_;
    int32_t marked_ = 0;
    int32_t result_ = 0;
    bool neutral_ = false;
    bool settled_ = false;
};

}  // namespace

void Decorate(std::u16string_view commandName, int32_t direct, int32_t code) {
    DecorationRun(commandName, direct, code).Run();
}

void OpenCharAttributeDialogPage(int32_t code) {
    const Decoration& decoration = DecorationOf(code);
    // Without a confirmed dialog the display already in place is left alone.
    if (OpenDialog(decoration.dialogName) == kDialogConfirmed) ShowPending(decoration);
}

void DecorateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // The text made here lives until the full call ends, which is as long as the run needs its
    // view of the name.
    Decorate(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), args.GetItem(2)->ToLong());
}

void DecorateWithFrame(const kelto::CMacroArgs& args, int32_t code) {
    Decorate(TextOf(*args.GetItem(0)), args.GetItem(1)->ToLong(), code);
}

}  // namespace klib
