#pragma once
// The field commands of IEdit, which the field handlers above the engine carry out: the engine
// reaches them through its document site (IEditDocumentSite::FieldCommands); with none the
// members raise the not-implemented error.

#include <cstdint>
#include <string_view>

namespace kelto {
class CMacroArgs;
class CMacroValue;
}

namespace vlk {

class CEditPublic;
class CTextPos;

class IEditFieldCommands {
public:
    virtual ~IEditFieldCommands() = default;

    // The outcome of a command: done (1) or not (0), and the refusal code to report as the
    // last error (0 when there is none to report).
    struct Outcome {
        int32_t done = 0;
        int32_t refusal = 0;
    };
    // Whether the value can be kept by a memo field.
    virtual bool CanKeepMemoValue(const kelto::CMacroValue& value) = 0;
    // A memo field at the position: caption shown, kind name (at most 15 units kept), value.
    virtual Outcome InsertMemoField(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                                    std::u16string_view kindName, const kelto::CMacroValue& value) = 0;
    // The typed fields (kinds 49-54) that the position stands for become padded plain text.
    virtual Outcome CancelField(CEditPublic& edit, const CTextPos& position) = 0;

    // The date, time and document-information field commands: insert a field at the position,
    // or change the typed field it stands for.
    enum class ValueFieldCommand {
        kInsertDate,
        kInsertTime,
        kInsertDocumentInfo,
        kChangeDate,
        kChangeTime,
        kChangeDocumentInfo,
    };
    // Reads the command's arguments as IEdit takes them (a bad argument raises its error with
    // nothing changed), stores one undo step and runs the command.
    virtual Outcome RunValueFieldCommand(CEditPublic& edit, const CTextPos& position, ValueFieldCommand command,
                                         const kelto::CMacroArgs& args) = 0;
    // The text typed into the field that starts at the position (its text and character index)
    // given to the handler of its kind, which turns it into the field's value. 1 when the field
    // took it; 0 for a kind that takes no text (the field keeps the text it has).
    virtual int32_t ApplyTypedText(CEditPublic& edit, const CTextPos& field, std::u16string_view text) = 0;
    // A variable space at the position from IEdit's arguments (kind, lineColor, Position, Width,
    // Unit; a bad argument raises its error with nothing changed), as one undo step.
    virtual Outcome InsertVariableSpace(CEditPublic& edit, const CTextPos& position, const kelto::CMacroArgs& args) = 0;
};

}  // namespace vlk
