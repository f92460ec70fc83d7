// The control's window procedure, its posted button clicks, the background-pagination timer
// and the container's commands.

#include <algorithm>
#include <optional>

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/edit_root_link.h"
#include "control/core/shell/engine_assembly.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"
#include "platform/util/word_packing.h"
#include "platform/win/drag_drop.h"
#include "platform/win/drop_files.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr uint32_t kHelpMessage = 0x53;  // WM_HELP
// The "POST_FIRE_EVENT" kind of a document button's click.
constexpr uintptr_t kButtonClickEvent = 34;
constexpr uint32_t kIdleTimer = 15;
// The message number of the pending LastError is shown with this button set.
constexpr int32_t kErrorButtonSet = 100;
constexpr int32_t kCaretHeldHiddenMode = 16;

}  // namespace

uint32_t CVireonControl::InputMethodUndoMessage() {
    static const uint32_t number = plat::win::RegisterWindowMessage(u"IVRA Message for Undo Previous Result String");
    return number;
}

namespace {

// Holds a reference on the control while one of its messages is answered: a host that lets the
// control go during an event leaves it alive until the answer is given.
class CReferenceHold {
public:
    explicit CReferenceHold(plat::CCmdTarget& target) : target_(target) { target_.ExternalAddRef(); }
    ~CReferenceHold() { target_.ExternalRelease(); }
    CReferenceHold(const CReferenceHold&) = delete;
    CReferenceHold& operator=(const CReferenceHold&) = delete;

private:
    plat::CCmdTarget& target_;
};

}  // namespace

intptr_t CVireonControl::WindowProc(const plat::win::Message& message) {
    const CReferenceHold hold(*this);
    if (postFireEventMessage_ == 0) postFireEventMessage_ = plat::win::RegisterWindowMessage(u"POST_FIRE_EVENT");
    if (message.message == kHelpMessage) return 0;
    const uint32_t undoMessage = InputMethodUndoMessage();
    if (undoMessage != 0 && message.message == undoMessage) {
        UndoInputMethodResult(message.wParam);
        return 1;
    }
    if (postFireEventMessage_ != 0 && message.message == postFireEventMessage_) {
        return message.wParam == kButtonClickEvent && FireQueuedClick(static_cast<uint32_t>(message.lParam)) ? 1 : 0;
    }
    intptr_t result = 0;
    try {
        result = OnMessage(message);
    } catch (const plat::CException&) {
        result = static_cast<intptr_t>(message.wParam);
    }
    ShowPendingError();
    return result;
}

intptr_t CVireonControl::OnMessage(const plat::win::Message& message) {
    if (message.message == plat::win::WM_CREATE) {
        SetWindow(message.window);
        const std::optional<plat::gfx::Rect> client = plat::win::GetClientRect(message.window);
        const int32_t result = client ? OnCreate(client->right, client->bottom) : -1;
        if (result != 0) SetWindow(0);
        // Files dropped beside the sheets come here and go to the host as they are.
        if (result == 0) plat::win::DragAcceptFiles(message.window, true);
        return result;
    }
    if (message.message == plat::win::WM_DESTROY) {
        // The drop target registered when the window was made holds the control: it goes first.
        static_cast<void>(plat::win::RevokeDragDrop(message.window));
    }
    if (message.message == plat::win::WM_COMMAND) {
        static_cast<void>(RunCommand(plat::LowHalf(message.wParam)));
        return 0;
    }
    if (IControlMessageHandlers* handlers = GetMessageHandlers()) {
        intptr_t result = 0;
        if (handlers->OnMessage(message, result)) return result;
    }
    if (message.message == plat::win::WM_DROPFILES) {
        OnDropFiles(message.wParam);
        return 0;
    }
    if (message.message == plat::win::WM_NCDESTROY) SetWindow(0);
    return CVlControl::WindowProc(message);
}

void CVireonControl::UndoInputMethodResult(uintptr_t steps) {
    if (documentSite_ != nullptr) documentSite_->PausePassedTime();
    // Mode 16 holds the caret hidden already and keeps it so.
    const bool hideCaret = editRoot_ != nullptr && functionMode_ != kCaretHeldHiddenMode;
    if (hideCaret) editRoot_->HoldCaretHidden(true);
    // The count comes from the message: it ends when the journal has nothing left to undo.
    for (uintptr_t step = 0; step < steps && journal_ != nullptr && journal_->GetUndoCount() > 0; ++step) {
        if (journal_->Undo() == 0) break;
    }
    if (hideCaret && editRoot_ != nullptr) editRoot_->HoldCaretHidden(false);
    if (documentSite_ != nullptr) documentSite_->ResumePassedTime();
}

uint32_t CVireonControl::QueueButtonClick(int32_t tagType, std::u16string tagText) {
    if (postFireEventMessage_ == 0) postFireEventMessage_ = plat::win::RegisterWindowMessage(u"POST_FIRE_EVENT");
    if (window_ == 0 || postFireEventMessage_ == 0) return 0;
    uint32_t id = lastClickId_ + 1;
    if (id == 0) id = 1;  // ids wrap past the last; an id still queued is never reused meanwhile
    while (std::any_of(queuedClicks_.begin(), queuedClicks_.end(), [id](const QueuedClick& c) { return c.id == id; })) {
        if (++id == 0) id = 1;
    }
    queuedClicks_.push_back({id, tagType, std::move(tagText)});
    if (!plat::win::PostMessage(window_, postFireEventMessage_, kButtonClickEvent, static_cast<intptr_t>(id))) {
        queuedClicks_.pop_back();
        return 0;
    }
    lastClickId_ = id;
    return id;
}

bool CVireonControl::FireQueuedClick(uint32_t id) {
    const auto it =
        std::find_if(queuedClicks_.begin(), queuedClicks_.end(), [id](const QueuedClick& c) { return c.id == id; });
    if (it == queuedClicks_.end()) return false;
    const QueuedClick click = std::move(*it);
    queuedClicks_.erase(it);
    FireDocumentButtonClicked(click.tagText, click.tagType, 0);
    return true;
}

void CVireonControl::ShowPendingError() {
    if (lastError_ == 0 || inInquiry_) return;
    inInquiry_ = true;
    static_cast<void>(FireInquireInstruction(static_cast<uint32_t>(lastError_), kErrorButtonSet));
    inInquiry_ = false;
    lastError_ = 0;
}

uint32_t CVireonControl::StartIdleTimer(uint32_t elapse) {
    if (idleTimerEnabled_ && idleTimerId_ == 0) {
        idleTimerId_ = static_cast<uint32_t>(plat::win::SetTimer(window_, kIdleTimer, elapse));
    }
    return idleTimerId_;
}

int32_t CVireonControl::SiteCommand(int32_t code) {
    switch (code) {
        case 11:
        case 13:
            if (panes_ != nullptr) panes_->RefreshActiveRulers();
            return 0;
        case 14:
            if (panes_ != nullptr) panes_->RefreshAllSheets();
            return 0;
        default: return code - 14;
    }
}

void CVireonControl::SetMessageHandlers(std::unique_ptr<IControlMessageHandlers> handlers) {
    messageHandlers_ = std::move(handlers);
    messageHandlersAsked_ = true;
}

IControlMessageHandlers* CVireonControl::GetMessageHandlers() {
    if (!messageHandlersAsked_ && engineBuilt_) {
        messageHandlersAsked_ = true;
        if (IEngineAssembly* assembly = GetEngineAssembly()) messageHandlers_ = assembly->MakeMessageHandlers(*this);
    }
    return messageHandlers_.get();
}

bool CVireonControl::RunCommand(uint32_t command) {
    IControlMessageHandlers* handlers = GetMessageHandlers();
    return handlers != nullptr && handlers->OnCommand(command);
}

void CVireonControl::SetAutomationObjects(plat::ComPtr<kelto::CDispatchPart> document,
                                          plat::ComPtr<kelto::CDispatchPart> panes) {
    documentObject_ = std::move(document);
    panesObject_ = std::move(panes);
}

}  // namespace vlk
