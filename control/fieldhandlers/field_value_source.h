#pragma once
// Where the fields that show a value from the clock or the document take it: the document's
// current moment (read from the clock once and kept, so that every field of one pass shows
// the same moment) and the open document's information.

#include <cstdint>
#include <string_view>

#include "control/fields/doc_info_values.h"
#include "control/fieldhandlers/value_field_data.h"
#include "platform/convlib/document_properties.h"

namespace vlk {

class IFieldValueSource {
public:
    virtual ~IFieldValueSource() = default;
    // The document's current moment.
    virtual plat::PropertyMoment CurrentMoment() = 0;
    // The open document's information and its file's properties; both null when there are none.
    virtual DocInfoSource Information() = 0;
    // A field that shows the current date or time went into the document.
    virtual void NoteCurrentValueField() {}
    // Whether the document keeps its information from the reading of fields (QAM on): the first
    // typed field of a range then passes document-information fields over.
    virtual bool HidesDocumentInformation() { return false; }
    // Writes a text item of the open document's information (a field's typed value); false when
    // the document has no information to write or does not take the text.
    virtual bool WriteInformationText(plat::InformationItem /*item*/, std::u16string_view /*text*/) { return false; }
};

namespace value_field {

// The value of a date or time field for its input way: the current moment (2), the last print
// date or time (3; a two-digit year of a date gets its century when any part is set), zeros
// for any other way. Without a source every value is zero.
DateValue SourceDate(IFieldValueSource* source, uint16_t inputWay);
TimeValue SourceTime(IFieldValueSource* source, uint16_t inputWay);

}  // namespace value_field

}  // namespace vlk
