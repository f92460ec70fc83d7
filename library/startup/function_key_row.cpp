/*
 * Drives the host's status bar through late-bound calls, so that its function-key row follows the
 * key table. The mode number is first turned into a row size; that size decides which of the two
 * rows is shown, how many captions are fetched from Keys, and whether the row is hidden instead.
 * The display setting sits on top of this: it stores the choice, sets the bar's height and tells
 * KeltoStatus. The setting and the row height live in one static record, and SetStatusRowHeight
 * has to run before the display is switched, because the bar's height is a multiple of it.
 */
#include "library/startup/function_key_row.h"

#include <string>

#include "common/runtime/macro_error.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CDispatchPart;
using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr int32_t kShortRow = 5;
constexpr int32_t kLongRow = 10;

struct FunctionKeyDisplay {
    bool shown = false;
    int32_t statusRowHeight = 0;
};

FunctionKeyDisplay& Display() {
    static FunctionKeyDisplay display;
    return display;
}

// Modes 2 and 500 to 599 give ten keys, modes 10, 700 to 799 and 901 give none, and the rest give
// five: 550 yields 10, 901 yields 0 and 600 yields 5.
int32_t RowSizeOfMode(int32_t mode) {
    if (mode == 2 || (mode >= 500 && mode <= 599)) return kLongRow;
    if (mode == 10 || (mode >= 700 && mode <= 799) || mode == 901) return 0;
    return kShortRow;
}

void Require(bool found) {
    if (!found) RaiseMissingMember();
}

void ShowRow(CDispatchPart& statusBar, bool show, int32_t keys) {
    Require(CallMethodByName(statusBar, u"ShowFunctionKey", nullptr, CMacroArgSpec().SetBool(show ? 1 : 0),
                             CMacroArgSpec().SetLong(keys)));
}

// Keys count from 1, as their names do ({F1} and up). The row size goes along with each key, since
// the five-key and ten-key rows are addressed by their size.
void SetKeyCaptions(CDispatchPart& statusBar, int32_t keys) {
    for (int32_t key = 1; key <= keys; ++key) {
        const std::array<std::u16string, 4> captions = FunctionKeyCaptions(key);
        Require(CallMethodByName(statusBar, u"SetFunctionKeyCaption", nullptr,
                                 CMacroArgSpec().SetWide(captions[0].c_str()), CMacroArgSpec().SetWide(captions[1].c_str()),
                                 CMacroArgSpec().SetWide(captions[2].c_str()), CMacroArgSpec().SetWide(captions[3].c_str()),
                                 CMacroArgSpec().SetShort(key), CMacroArgSpec().SetLong(keys)));
    }
}

}  // namespace

int32_t FunctionKeyRowSize() {
    try {
        CMacroValue mode;
        Require(GetPropertyByName(*RequireGlobal(u"Keys"), u"Mode", mode));
        return RowSizeOfMode(mode.ToLong());
    } catch (const kelto::CMacroException& error) {
        // Not-implemented passes on to the caller; other macro errors are cleared and become size
        // 0, which ShowFunctionKey treats as a request to hide the row.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
        return 0;
    }
}

std::u16string FunctionKeyCaption(int32_t key, const char16_t* prefix) {
    const std::string digits = std::to_string(key);
    // The lookup name is the prefix followed by the key in braces: key 3 with prefix ~^ asks Keys
    // for "~^{F3}".
    const std::u16string name = std::u16string(prefix) + u"{F" + std::u16string(digits.begin(), digits.end()) + u"}";
    CMacroValue found;
    CallDefaultMember(*RequireGlobal(u"Keys"), found, CMacroArgSpec().SetWide(name.c_str()));
    const CMacroValue& assignment = kelto::Dereferenced(found);
    // Anything but an object means that the key table has no assignment, and the empty text tells
    // this apart from an assignment without a caption, which ends as a single space below.
    if (assignment.GetType() != kelto::macro_type::kObject) return std::u16string();
    CMacroValue caption;
    Require(GetPropertyByName(*RequireObject(assignment), u"Caption", caption));
    const std::u16string text = IsTextValue(caption) ? TextOf(caption) : std::u16string();
    return text.empty() ? std::u16string(u" ") : text;
}

std::array<std::u16string, 4> FunctionKeyCaptions(int32_t key) {
    return {FunctionKeyCaption(key, u""), FunctionKeyCaption(key, u"~"), FunctionKeyCaption(key, u"^"),
            FunctionKeyCaption(key, u"~^")};
}

void ShowFunctionKey(int32_t refresh) {
    const int32_t keys = FunctionKeyRowSize();
    if (keys == 0) {
        HideFunctionKey();
        return;
    }
    const auto statusBar = RequireGlobal(u"StatusBar");
    const int32_t other = keys == kShortRow ? kLongRow : kShortRow;
    // The row of the other size goes first, so that both are not up together: for 5 keys the
    // 10-key row is hidden. Captions are then set while the wanted row has not yet been shown by
    // this call.
    ShowRow(*statusBar, false, other);
    if (refresh != 0) SetKeyCaptions(*statusBar, keys);
    ShowRow(*statusBar, true, keys);
    Require(CallMethodByName(*statusBar, u"SetUseFunctionKey", nullptr, CMacroArgSpec().SetLong(keys),
                             CMacroArgSpec().SetLong(keys)));
}

void HideFunctionKey() {
    try {
        const auto statusBar = RequireGlobal(u"StatusBar");
        // Both sizes are hidden because the mode may have changed since the row was shown. The
        // steps share one try block, so the first error ends them all.
        ShowRow(*statusBar, false, kShortRow);
        ShowRow(*statusBar, false, kLongRow);
        Require(CallMethodByName(*statusBar, u"SetUseFunctionKey", nullptr, CMacroArgSpec().SetLong(0),
                                 CMacroArgSpec().SetLong(-1)));
    } catch (const kelto::CMacroException& error) {
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        kelto::ResetMacroError();
    }
}

void SetFunctionKeyDisplay(bool show) {
    const auto application = GetApplication();
    if (!application) RaiseMissingMember();
    const auto status = RequireGlobal(u"KeltoStatus");
    const auto statusBar = RequireObjectProperty(*application, u"StatusBar");
    FunctionKeyDisplay& display = Display();
    // Stored before the host calls, so IsFunctionKeyDisplayOn already gives the new value while
    // they run, and keeps it if one of them throws.
    display.shown = show;
    // With a row height of 18 the bar becomes 36 high when the row is shown and 18 when it is not.
    const int32_t rows = show ? 2 : 1;
    Require(PutPropertyByName(*statusBar, u"Height", CMacroArgSpec().SetLong(rows * display.statusRowHeight)));
    if (show) {
        // Zero leaves the captions as they are; only the rows are switched.
        ShowFunctionKey(0);
    } else {
        HideFunctionKey();
    }
    Require(CallMethodByName(*status, u"InformDisplayFunctionKey", nullptr, CMacroArgSpec().SetBool(show ? 1 : 0)));
}

bool IsFunctionKeyDisplayOn() { return Display().shown; }
void SetStatusRowHeight(int32_t height) { Display().statusRowHeight = height; }
void ResetFunctionKeyDisplay() { Display() = FunctionKeyDisplay{}; }

void ShowFunctionKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    ShowFunctionKey(kelto::Dereferenced(*args.GetItem(0)).ToLong());
}
void HideFunctionKeyProcedure(kelto::CMacroArgs&, CMacroValue&) { HideFunctionKey(); }

}  // namespace klib
