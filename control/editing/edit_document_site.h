#pragma once
// What the editing engine asks of the automation document object, which lies above it. With
// no site installed there is no clock to pause and the document state word is 0.

#include <cstdint>

namespace vlk {

struct CCorrectionSetup;

class IEditDocumentSite {
public:
    virtual ~IEditDocumentSite() = default;

    // Pause / resume the document's passed-time clock (nested).
    virtual void PausePassedTime() {}
    virtual void ResumePassedTime() {}
    // The document state word: bit 0 field mode, bit 1 correction mode, bit 29 editing
    // disapproved.
    virtual uint32_t StateWord() const { return 0; }
    // The document's summary object refreshes after the layout or the view changed.
    virtual void RefreshSummary() {}

    // ---- Typing at the caret ----
    // The state word's correction-mode bit: edits are recorded as correction marks.
    static constexpr uint32_t kCorrectionModeBit = 1u << 1;
    // In function mode 9 the document's proofreading object hears of every edit before it is
    // made (with an undo step).
    virtual void NotifyProofreadingEdit() {}
    // The document's correction setup; false when it has none.
    virtual bool GetCorrectionSetup(CCorrectionSetup& /*setup*/) const { return false; }
    // ---- end of typing at the caret ----
};

}  // namespace vlk
