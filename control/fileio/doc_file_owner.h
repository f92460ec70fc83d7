#pragma once
// What the document file object needs of the object that owns it (the automation document
// object): the control it loads into and saves from, the working storage that the document's own
// stream code reads and writes during a transfer, and the answers to the library's information
// requests.

#include <cstdint>

namespace vlk {

class CVireonControl;

class IDocFileOwner {
public:
    // The control of the document; null when there is none.
    virtual CVireonControl* GetControl() = 0;
    // The storage handle that the document's stream code works on during a transfer.
    virtual void SetDataSource(int32_t storage) = 0;
    // Ends the transfer: no working storage.
    virtual void ResetDataHandle() = 0;
    // The answer to an information request of the library (the page count, item 0x3100000E).
    virtual int32_t AnswerInformation(uint32_t item) = 0;
    // Asks the user (with the control's own message box) or the host (through the control's
    // events) a load question (load_questions.h); 0 to go on, 37 to cancel.
    virtual uint16_t AskLoadQuestion(uint32_t questionCode, bool ownMessageBox) = 0;
    // The top-level window of the control (0 when it has none).
    virtual uintptr_t TopLevelWindow() const = 0;

protected:
    ~IDocFileOwner() = default;
};

}  // namespace vlk
