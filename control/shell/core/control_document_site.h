#pragma once
// What the control asks of its automation document object, which lies above the control: the
// object's part of making the document empty and the path of the document's file.

#include <string>

namespace vlk {

class IControlDocumentSite {
public:
    // The document object's part of making the document empty: its style-format objects are
    // emptied and its file forgotten (the file object keeps its file when keepFile is set).
    virtual void ResetForEmptyDocument(bool keepFile) = 0;
    // The full path of the document's file; empty without one.
    virtual std::u16string DocumentPath() const = 0;

protected:
    ~IControlDocumentSite() = default;
};

}  // namespace vlk
