/*
 * Helpers around a load that reach the host through properties and procedures looked up by name:
 * the wait line, the window caption, the messages and the pane join. ScopedFileWait pairs the
 * start and end of the wait line and remembers in shown_ whether an end is still owed. A missing
 * Window leaves the caption alone and missing PANES count as nothing to join, but a member needed
 * once the work has begun raises an error.
 */
#include "library/file/load_services.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_error.h"
#include "library/file/document_management.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

constexpr int32_t kWaitLoad = 1;
constexpr int32_t kWaitAutoLoad = 2;

using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

std::u16string DecimalText(size_t n) {
    const std::string digits = std::to_string(n);
    // Decimal digits are ASCII, so widening them one by one gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

// The captions of the host's windows other than `current`; an error ends the walk with what
// it found so far.
std::vector<std::u16string> OtherWindowCaptions(kelto::CDispatchPart& current) {
    std::vector<std::u16string> captions;
    const DispatchPtr windows = GetGlobalObject(u"Windows");
    if (!windows) return captions;
    try {
        kelto::CMacroValue count;
        if (!GetPropertyByName(*windows, u"Count", count)) return captions;
        const int32_t total = count.ToLong();
        // The host's window list counts from 1. The current window is skipped, so its own caption
        // does not block a number.
        for (int32_t i = 1; i <= total; ++i) {
            kelto::CMacroValue item;
            CallDefaultMember(*windows, item, kelto::CMacroArgSpec().SetLong(i));
            const DispatchPtr window = ObjectOf(item);
            if (!window || window.Get() == &current) continue;
            kelto::CMacroValue caption;
            if (GetPropertyByName(*window, u"Caption", caption)) captions.push_back(TextOf(caption));
        }
    } catch (const kelto::CMacroException&) {
        // The error is cleared because it is handled here; the captions gathered so far are still
        // returned.
        kelto::ResetMacroError();
    }
    return captions;
}

// The guidance line of the host's status bar; the empty text clears it.
void ShowHostGuidance(const char16_t* text) {
    CallProcedure(u"SHOWGUIDANCE", nullptr, kelto::CMacroArgSpec().SetWide(text));
}

}  // namespace

void BeginFileWait(int32_t kind) {
    if (kind == kWaitLoad) ShowHostGuidance(u"しばらくお待ちください");
    if (kind == kWaitAutoLoad) ShowHostGuidance(u"自動読込を実行しています");
}

void EndFileWait(int32_t kind) {
    if (kind == kWaitLoad || kind == kWaitAutoLoad) ShowHostGuidance(u"");
}

void ScopedFileWait::Begin() {
    BeginFileWait(kWaitLoad);
    // Set after the call, so if showing the guidance raises an error the destructor has nothing to
    // end.
    shown_ = true;
}

void ScopedFileWait::End() {
    // The flag is cleared before the end call: a second End does nothing, and if the call raises
    // an error the destructor does not try again.
    if (!std::exchange(shown_, false)) return;
    EndFileWait(kWaitLoad);
}

ScopedFileWait::~ScopedFileWait() {
    if (!shown_) return;
    // An exception leaving a destructor would end the program, so a macro error is swallowed here.
    try {
        EndFileWait(kWaitLoad);
    } catch (const kelto::CMacroException&) {
    }
}

void SetWindowCaption(std::u16string_view name, bool numbered, bool filePartOnly) {
    const DispatchPtr window = GetGlobalObject(u"Window");
    if (!window) return;
    std::u16string_view base = name;
    if (filePartOnly) {
        const size_t separator = name.find_last_of(u"\\/");
        // A name such as "docs\a.txt" gives "a.txt"; a name without a separator is used whole.
        if (separator != std::u16string_view::npos) base = name.substr(separator + 1);
    }
    std::u16string caption(base);
    if (numbered) {
        const std::vector<std::u16string> taken = OtherWindowCaptions(*window);
        // With k captions taken, k + 1 numbers are tried, so at least one is free and the loop
        // ends on it. If "a.txt<1>" is taken, n = 1 matches and n = 2 gives "a.txt<2>".
        for (size_t n = 1; n <= taken.size() + 1; ++n) {
            caption = std::u16string(base) + u"<" + DecimalText(n) + u">";
            const auto same = [&](const std::u16string& other) {
                return plat::EqualsNoCaseAscii<char16_t>(other, caption);
            };
            if (std::none_of(taken.begin(), taken.end(), same)) break;
        }
    }
    // A window that runs embedded or holds a companion document keeps its owner's caption.
    kelto::CMacroValue flag;
    if (GetPropertyByName(*window, u"RunEmbedded", flag) && flag.ToBool()) return;
    const DispatchPtr document = GetGlobalObject(u"Document");
    // The flag is used for both tests, so the first answer is cleared before the second is read. A
    // property that cannot be read counts as not set.
    flag.Clear();
    if (document && GetPropertyByName(*document, u"xvlQAM", flag) && flag.ToBool()) return;
    if (!PutPropertyByName(*window, u"Caption", kelto::CMacroArgSpec().SetWide(caption.c_str()))) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kMemberNotFound);
    }
}

int32_t ShowErrorByCode(int32_t code, int32_t buttonKind) { return ShowErrorByCode(code, nullptr, buttonKind); }

int32_t ShowErrorByCode(int32_t code, const kelto::CMacroValue* placeholders, int32_t buttonKind) {
    // The 0 selects the four-argument overload, a value that callers of this one cannot choose.
    return ShowErrorByCode(code, placeholders, buttonKind, 0);
}

int32_t JoinPanesBeforeLoad() {
    const DispatchPtr panes = GetGlobalObject(u"PANES");
    if (!panes) return 0;
    kelto::CMacroValue count;
    // Fewer than two panes means nothing to join, and the window's redrawing is left untouched.
    if (!GetPropertyByName(*panes, u"Count", count) || count.ToLong() < 2) return 0;
    const DispatchPtr window = GetGlobalObject(u"Window");
    RequireMember(static_cast<bool>(window));
    RequireMember(PutPropertyByName(*window, u"AutoRedraw", kelto::CMacroArgSpec().SetBool(0)));
    int32_t answer = 0;
    // Going from the last pane down keeps the numbers of the remaining ones valid. With three
    // panes, 3 is deleted, then 2, and pane 1 stays. A non-zero answer stops the loop and becomes
    // the result.
    for (int32_t number = count.ToLong(); number >= 2 && answer == 0; --number) {
        kelto::CMacroValue item;
        RequireMember(CallMethodByName(*panes, u"Item", &item, kelto::CMacroArgSpec().SetLong(number)));
        const DispatchPtr pane = ObjectOf(item);
        RequireMember(static_cast<bool>(pane));
        kelto::CMacroValue deleted;
        RequireMember(CallMethodByName(*pane, u"Delete", &deleted));
        answer = Dereferenced(deleted).ToLong();
    }
    // Redrawing is switched on again also when a pane answered non-zero and the loop stopped
    // early.
    RequireMember(PutPropertyByName(*window, u"AutoRedraw", kelto::CMacroArgSpec().SetBool(1)));
    return answer;
}

void ApplyHtmlAsTextLoadType(kelto::CMacroValue& record, const std::u16string& path, const std::u16string& htmlLoadType) {
    // The load type must match "Text" exactly, letter case included; otherwise the record keeps
    // the type it has.
    if (htmlLoadType != u"Text" || !IsHtmlOriginalFile(path)) return;
    kelto::CMacroValue type;
    SetTextValue(type, u"Text");
    // The record may be the array itself or a reference to it; either way the caller's array is
    // changed in place. Without an array nothing is written. ReadLoadRequest later takes a text in
    // element 3 as the load type name.
    kelto::CMacroValue& array = record.GetType() == kelto::macro_type::kArray ? record : kelto::Dereferenced(record);
    if (array.GetArray()) SetArrayItemByIndex(*array.GetArray(), 3, type);
}

}  // namespace klib
