#pragma once
// What the document file object needs of the object that owns it (the automation document
// object): the control it loads into and saves from, the working storage that the document's own
// stream code reads and writes during a transfer, and the answers to the library's information
// requests.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class IUnknown;
}  // namespace plat

namespace vlk {

class CVireonControl;
class IHtmlDocumentPart;
class SecretText;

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
    // The document's automation interface, which external converters are given (no reference
    // added); null for an owner without one.
    virtual plat::IUnknown* AutomationInterface() { return nullptr; }
    // What an HTML load changes on the document object; null for an owner without one.
    virtual IHtmlDocumentPart* HtmlDocumentPart() { return nullptr; }

    // ---- Loads. ----
    // Makes the document empty before a whole load (the control's ClearDocument with the view
    // kept); resetViews then gives every pane the default view settings again.
    virtual void ResetDocumentForLoad(bool resetViews) = 0;
    // The file's content is about to move into the document (after the reset of a whole load):
    // until then a failed load has left the document as it was.
    virtual void ContentMoving() {}
    // Fires xvlInquirePassword for a file that has a password and was given none; the file
    // object's option bit 3 (password inquiry pending) is set meanwhile. The host answers with
    // the password in `password` (0), or cancels: 37, or 0 after clearing bit 3 (the document's
    // check-password result set to false). The converter checks the password like a given one;
    // the owner keeps no copy of it.
    virtual uint16_t InquirePassword(SecretText& password) = 0;
    // Fires xvlGuidance with a guidance code.
    virtual void FireGuidance(int32_t code) = 0;
    // The control's visual-list page.
    virtual uint16_t VisualListPage() const = 0;
    virtual void SetVisualListPage(uint16_t page) = 0;

    // ---- Saves. ----
    // Whether the document has no content of the user's (a version-4 save refuses it).
    virtual bool IsEmpty() const = 0;
    // Whether `capacity` bytes hold the document (with save flag 8 the selected range) saved
    // in the requested code.
    virtual bool HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) = 0;
    // The texts of the document's anchored positions, in position order.
    virtual std::vector<std::u16string> PositionNames() = 0;
    // Adds bits to the document object's busy word (0x20: a fast save keeps the file locked).
    virtual void AddBusyBits(uint32_t bits) = 0;
    // The whole seconds the document has been open for editing since it was made, loaded or
    // last saved; the count starts again. An owner that keeps no such time answers 0.
    virtual uint32_t TakeEditingSeconds() { return 0; }

protected:
    ~IDocFileOwner() = default;
};

}  // namespace vlk
