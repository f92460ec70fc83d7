#pragma once
// A stand-in for what the library's coded messages reach by name, so that the tests of the
// commands that show messages see which message each step shows and answer it: one object that is the host's macro
// engine ("MacroEngine"), the message-file object it makes, every message that object finds, and
// the host's dialogs ("Dialogs") with the message dialog they add. Each message offers the same
// five buttons, answering yes 5, no 6, cancel 4, retry 2 and go on 3 (the first has the focus);
// the dialog presses the button of the next queued answer, else of the standing answer, and is
// closed without one.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeMessageHost : public kelto::CAutomationObject<CFakeMessageHost> {
public:
    static const kelto::MemberTableDesc kMembers;

    void CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetErrorMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPlaceFolderCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPlaceFolder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtons(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetButtonId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DoModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::set<int32_t> placeholderCodes;  // the messages that take placeholders
    std::deque<int32_t> answers;         // button identifiers to press, in order
    int32_t standingAnswer = 0;          // the button identifier pressed once they are used up
    // Each message shown: its code and the dialog it showed in ("MsgBox", "MsgCfm").
    std::vector<std::pair<int32_t, std::u16string>> shown;
    kelto::CMacroValue placeholders;  // the last placeholders a message took

private:
    int32_t code_ = 0;  // the message found last
};

// Registers a new stand-in as "MacroEngine" and "Dialogs" for the lifetime of the object, with
// the library's shared message-file object let go before and after.
class ScopedMessageHost {
public:
    ScopedMessageHost();
    ~ScopedMessageHost();
    ScopedMessageHost(const ScopedMessageHost&) = delete;
    ScopedMessageHost& operator=(const ScopedMessageHost&) = delete;

    CFakeMessageHost& operator*() const { return *host_; }
    CFakeMessageHost* operator->() const { return host_; }

private:
    CFakeMessageHost* host_;
    plat::ComPtr<kelto::CDispatchPart> part_;
};

}  // namespace klib::test
