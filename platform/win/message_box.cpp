/*
 * Answers message boxes without showing anything. MessageBox records the request, takes the oldest
 * queued answer or works out the default button, and then tells the watcher. The answers, the
 * record and the watcher share one mutex.
 */
#include "platform/win/message_box.h"

#include <deque>
#include <mutex>

#include "platform/util/process_wide.h"

namespace plat::win {

namespace {

// A long-running host keeps only the newest boxes.
constexpr size_t kMaxAskedBoxes = 1024;

struct Script {
    std::mutex mutex;
    std::deque<int32_t> answers;
    std::deque<AskedMessageBox> asked;
    MessageBoxWatcher watcher;
};

Script& TheScript() {
    static plat::ProcessWide<Script> script;
    return *script;
}

// The rows stand in the order of the MB_ button sets. Style 0x103 picks row 3 (Yes, No, Cancel)
// and button 1, so IDNO; an unknown set falls back to OK and a button past the row to its first.
int32_t DefaultAnswer(uint32_t style) {
    static const std::vector<int32_t> kButtons[] = {
        {IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL},
    };
    const uint32_t set = style & 0xF;
    const std::vector<int32_t>& buttons = set < std::size(kButtons) ? kButtons[set] : kButtons[0];
    const size_t chosen = (style >> 8) & 0xF;
    return buttons[chosen < buttons.size() ? chosen : 0];
}

}  // namespace

int32_t MessageBox(WindowHandle owner, const std::u16string& text, const std::u16string& caption, uint32_t style) {
    Script& script = TheScript();
    const AskedMessageBox box{owner, text, caption, style};
    int32_t answer = 0;
    MessageBoxWatcher watcher;
    {
        std::lock_guard lock(script.mutex);
        if (script.asked.size() >= kMaxAskedBoxes) script.asked.pop_front();
        script.asked.push_back(box);
        if (script.answers.empty()) {
            answer = DefaultAnswer(style);
        } else {
            // A scripted answer is given as it stands, even if the style has no such button.
            answer = script.answers.front();
            script.answers.pop_front();
        }
        watcher = script.watcher;
    }
    // Called on a copy after the lock is released, so a watcher may itself call the functions here
    // without deadlock.
    if (watcher) watcher(box, answer);
    return answer;
}

void SetMessageBoxWatcher(MessageBoxWatcher watcher) {
    Script& script = TheScript();
    std::lock_guard lock(script.mutex);
    script.watcher = std::move(watcher);
}

void ScriptMessageBoxAnswer(int32_t answer) {
    Script& script = TheScript();
    std::lock_guard lock(script.mutex);
    script.answers.push_back(answer);
}

std::vector<AskedMessageBox> TakeAskedMessageBoxes() {
    Script& script = TheScript();
    std::lock_guard lock(script.mutex);
    std::vector<AskedMessageBox> out(script.asked.begin(), script.asked.end());
    script.asked.clear();
    // Answers still queued are dropped too, so they cannot reach a later box.
    script.answers.clear();
    return out;
}

}  // namespace plat::win
