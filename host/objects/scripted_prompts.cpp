/*
 * Keeps first-in, first-out queues of answers, one per message code or dialog name, and lets
 * messages and dialogs take from them instead of waiting for a user. The ANSWER procedures fill
 * the queues; showing a message or opening a dialog removes one answer, prints a line to standard
 * output and returns the result. Plain message boxes are the exception: their answers go straight
 * to the platform layer.
 */
#include "host/objects/scripted_prompts.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <string>
#include <variant>

#include "common/runtime/macro_array.h"
#include "host/objects/chart_figure_dialogs.h"
#include "host/objects/host_value.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "platform/win/message_box.h"

namespace khost {
namespace {

constexpr int32_t kMessageCancelled = 4;
constexpr int32_t kDialogCancelled = 1;
// A script that queues more answers than it uses is wrong; the queues stay bounded.
constexpr size_t kMaxQueuedAnswers = 256;
// Bounds the distinct keys; together with the limit above, at most 256 * 256 = 65536 answers are
// held.
constexpr size_t kMaxPrompts = 256;

using PromptKey = std::variant<int32_t, std::u16string>;

// Codes and names share one map without clashing, because the variant keeps the number 5 and the
// text "5" as different keys. Names compare exactly, letter case included.
std::map<PromptKey, std::deque<int32_t>>& QueuedAnswers() {
    static std::map<PromptKey, std::deque<int32_t>> answers;
    return answers;
}

void Queue(PromptKey key, int32_t answer) {
    // A full map still accepts answers for a key it already has; only a new key is dropped,
    // without an error.
    if (QueuedAnswers().size() >= kMaxPrompts && !QueuedAnswers().contains(key)) return;
    std::deque<int32_t>& answers = QueuedAnswers()[std::move(key)];
    if (answers.size() < kMaxQueuedAnswers) answers.push_back(answer);
}

int32_t TakeAnswer(const PromptKey& key, int32_t cancelled) {
    // Looks up with find rather than the index operator, so asking for a key that was never queued
    // adds no entry. A queue that runs empty stays in the map and still counts towards
    // kMaxPrompts.
    auto found = QueuedAnswers().find(key);
    if (found == QueuedAnswers().end() || found->second.empty()) return cancelled;
    const int32_t answer = found->second.front();
    found->second.pop_front();
    return answer;
}

std::string Utf8(const std::u16string& text) { return plat::Utf16ToUtf8(text); }

// Each entry becomes a space, the key, "=" and the value's text, so the result can follow the
// message number directly. Anything but an array gives an empty text.
std::string PlaceholderText(const kelto::CMacroValue& placeholders) {
    const kelto::CMacroValue& array = kelto::Dereferenced(placeholders);
    if (array.GetType() != kelto::macro_type::kArray || !array.GetArray()) return {};
    std::string text;
    array.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& value) {
        text += ' ';
        text += std::holds_alternative<int32_t>(key) ? std::to_string(std::get<int32_t>(key))
                                                     : Utf8(std::get<std::u16string>(key));
        text += "=" + Utf8(klib::TextOf(value));
    });
    return text;
}

}  // namespace

void AnswerMessage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Queue(args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong());
}

void AnswerMessageBox(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    plat::win::ScriptMessageBoxAnswer(args.GetItem(0)->ToLong());
}

void AnswerDialog(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    Queue(ArgumentText(args, 0), args.GetItem(1)->ToLong());
}

int32_t ShowScriptedMessage(int32_t code, std::string_view placeholders) {
    const int32_t answer = TakeAnswer(code, kMessageCancelled);
    // Room enough for every code: "0x", at most eight hex digits and the terminator take 11
    // characters. The cast makes -1 print as 0xffffffff.
    char number[16];
    std::snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(code));
    std::cout << "message " << number << placeholders << " -> " << answer << '\n';
    return answer;
}

void MessageByCode(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(ShowScriptedMessage(args.GetItem(0)->ToLong(), PlaceholderText(*args.GetItem(1))));
}

int32_t TakeDialogAnswer(std::u16string_view name, int32_t cancelled) {
    return TakeAnswer(std::u16string(name), cancelled);
}

void OpenDialog(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string name = ArgumentText(args, 0);
    int32_t answer = TakeAnswer(name, kDialogCancelled);
    // The queued answer is taken first and handed to the figure dialog, whose return value
    // replaces it; the line printed and the result both carry the replaced value.
    if (IsChartFigureDialog(name)) answer = RunChartFigureDialog(name, args, answer);
    std::cout << "dialog " << Utf8(name) << " -> " << answer << '\n';
    result.SetLong(answer);
}

}  // namespace khost
