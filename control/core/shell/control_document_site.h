#pragma once
// What the control asks of its automation document object, which lies above the control: the
// object's part of making the document empty, the path of the document's file and the
// document's passed-time clock.

#include <cstdint>
#include <string>

namespace vlk {

class IControlDocumentSite {
public:
    // The document object's part of making the document empty: its style-format objects are
    // emptied and its file forgotten (the file object keeps its file when keepFile is set).
    virtual void ResetForEmptyDocument(bool keepFile) = 0;
    // The full path of the document's file; empty without one.
    virtual std::u16string DocumentPath() const = 0;
    // The document's title as the conversion library names its file; empty without a file.
    virtual std::u16string DocumentTitle() const { return {}; }
    // The conversion library's handle of the storage the document's stream code works on; -1
    // without one.
    virtual int32_t DocumentStorage() const { return -1; }
    // Pause / resume the document's passed-time clock (nested); a document without a clock
    // keeps these empty.
    virtual void PausePassedTime() {}
    virtual void ResumePassedTime() {}
    // Before a print snapshot is taken: the fields that show document information and the
    // last print's date and time are brought up to date.
    virtual void RefreshFieldsForPrint() {}
    // After the header and footer texts were made anew and show document information: their
    // document-information and current date and time fields are brought up to date (no
    // redraw), and the document notes that it shows such fields.
    virtual void RefreshHeaderFooterFields() {}

protected:
    ~IControlDocumentSite() = default;
};

}  // namespace vlk
