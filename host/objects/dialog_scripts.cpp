/*
 * Keeps a first-in, first-out queue of macro text for each dialog name. AnswerDialogScript fills
 * the shared map, and RunQueuedDialogScript takes one script from it per call.
 */
#include "host/objects/dialog_scripts.h"

#include <deque>
#include <iostream>
#include <map>
#include <string>

#include "host/objects/host_value.h"
#include "host/script/macro_run.h"

namespace khost {
namespace {

// A script that queues more than it uses is wrong; the queues stay bounded.
constexpr size_t kMaxQueuedScripts = 64;
constexpr size_t kMaxScriptedDialogs = 64;

std::map<std::u16string, std::deque<std::u16string>, std::less<>>& QueuedScripts() {
    // Never deleted, so the map stays usable during static destruction.
    static auto* scripts = new std::map<std::u16string, std::deque<std::u16string>, std::less<>>();
    return *scripts;
}

}  // namespace

void AnswerDialogScript(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string name = ArgumentText(args, 0);
    auto& scripts = QueuedScripts();
    // Names keep their entry after their queue empties, so a 65th distinct name is ignored while
    // known names still queue.
    if (scripts.size() >= kMaxScriptedDialogs && !scripts.contains(name)) return;
    std::deque<std::u16string>& queue = scripts[name];
    if (queue.size() < kMaxQueuedScripts) queue.push_back(ArgumentLines(args, 1));
}

void RunQueuedDialogScript(std::u16string_view name) {
    auto found = QueuedScripts().find(name);
    if (found == QueuedScripts().end() || found->second.empty()) return;
    // Moved out and popped before it runs, so a script that gets back here for the same name meets
    // the next entry, not itself.
    const std::u16string script = std::move(found->second.front());
    found->second.pop_front();
    static_cast<void>(RunMacroScript(name, script, {}, std::cout));
}

}  // namespace khost
