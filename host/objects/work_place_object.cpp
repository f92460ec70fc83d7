/*
 * Lets a script wait for the user without a display: a read of `Revolve` is answered by a value
 * put on the object or from queues filled beforehand. The queues belong to the process, not to one
 * object, because `AnswerWait` and `AnswerWaitScript` are free functions with no work place at
 * hand. Queue mode, dialog input method and settings are stored and given back, with no other
 * effect here.
 */
#include "host/objects/work_place_object.h"

#include <deque>
#include <iostream>
#include <string>
#include <utility>

#include "host/objects/host_value.h"
#include "host/script/macro_run.h"

namespace khost {
namespace {

// A script that queues more answers than it uses is wrong; the queue stays bounded.
constexpr size_t kMaxQueuedWaitAnswers = 256;

std::deque<int32_t>& QueuedWaitAnswers() {
    static std::deque<int32_t> answers;
    return answers;
}

std::deque<std::u16string>& QueuedWaitScripts() {
    static std::deque<std::u16string> scripts;
    return scripts;
}

}  // namespace

// No panel is shown in a headless host: nothing is left on screen to take away.
void CWorkPlaceObject::Dispel(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CWorkPlaceObject::GetRevolve(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The script goes first because it may put the very answer this read returns. It is copied and
    // taken off the queue before it runs, so a read of `Revolve` inside it moves on to the next
    // script instead of starting this one again.
    if (!QueuedWaitScripts().empty()) {
        const std::u16string script = QueuedWaitScripts().front();
        QueuedWaitScripts().pop_front();
        static_cast<void>(RunMacroScript(u"wait", script, {}, std::cout));
    }
    int32_t answer = 0;
    // A put value serves one read and leaves the queue untouched: with 5 and 7 queued and 3 put,
    // four reads give 3, 5, 7 and 0.
    if (put_) {
        answer = *put_;
        put_.reset();
    } else if (!QueuedWaitAnswers().empty()) {
        answer = QueuedWaitAnswers().front();
        QueuedWaitAnswers().pop_front();
    }
    std::cout << "wait -> " << answer << '\n';
    result.SetLong(answer);
}

void CWorkPlaceObject::PutRevolve(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    put_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CWorkPlaceObject::GetQueueMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(queueMode_); }

void CWorkPlaceObject::PutQueueMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    queueMode_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CWorkPlaceObject::GetDialogIme(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(dialogIme_); }
void CWorkPlaceObject::PutDialogIme(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    dialogIme_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

void CWorkPlaceObject::LoadSettings(kelto::CMacroArgs& args, kelto::CMacroValue&) { settings_ = ArgumentText(args, 0); }

void CWorkPlaceObject::GetSettings(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, settings_); }

void AnswerWait(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // With 256 answers waiting, a further one is dropped without an error.
    if (QueuedWaitAnswers().size() < kMaxQueuedWaitAnswers) {
        QueuedWaitAnswers().push_back(kelto::Dereferenced(*args.GetItem(0)).ToLong());
    }
}

void AnswerWaitScript(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (QueuedWaitScripts().size() >= kMaxQueuedWaitAnswers) return;
    QueuedWaitScripts().push_back(ArgumentLines(args, 0));
}

void CWorkPlaceObject::GetDialogUnit(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kHorizontalUnit = 8;
    constexpr int32_t kVerticalUnit = 16;
    const int32_t kind = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    result.SetLong(kind == 3 ? kHorizontalUnit : kind == 4 ? kVerticalUnit : 0);
}

}  // namespace khost
