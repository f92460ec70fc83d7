#pragma once
// The field commands of IEdit, which the field handlers above the engine carry out: the engine
// reaches them through its document site (IEditDocumentSite::FieldCommands); with none the
// members raise the not-implemented error.

#include <cstdint>
#include <string_view>

#include "control/editing/text_pos.h"

namespace kelto {
class CMacroArgs;
class CMacroValue;
}

namespace vlk {

class CEditPublic;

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
    // A document button at the end of the position's line: caption shown, width (0: it follows
    // the caption), tag and tag type.
    virtual Outcome InsertDocumentButton(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                                         int32_t width, std::u16string_view tag, int32_t tagType) = 0;
    // The typed fields (kinds 49-54) that the position stands for become padded plain text.
    virtual Outcome CancelField(CEditPublic& edit, const CTextPos& position) = 0;

    // The date, time, document-information and page-number field commands: insert a field at
    // the position, or change the typed field it stands for.
    enum class ValueFieldCommand {
        kInsertDate,
        kInsertTime,
        kInsertDocumentInfo,
        kChangeDate,
        kChangeTime,
        kChangeDocumentInfo,
        kChangeCharacter,
        kChangeNumeral,
        kInsertPageNumber,
        kChangePageNumber,
    };
    // Reads the command's arguments as IEdit takes them (a bad argument raises its error with
    // nothing changed), stores one undo step and runs the command.
    virtual Outcome RunValueFieldCommand(CEditPublic& edit, const CTextPos& position, ValueFieldCommand command,
                                         const kelto::CMacroArgs& args) = 0;
    // ---- The range forms (IRange): each works on the characters [start, end) of one text ----
    struct Span {
        CTextPos start;
        int32_t end = 0;
    };
    // The field commands over a span: set makes the span's characters one field of the kind
    // (they must be plain characters of one paragraph), change rewrites every typed field
    // starting in the span that is not protected from changes over a range. The arguments are
    // read as the IEdit forms read them; one undo step is stored first.
    enum class SpanFieldCommand {
        kSetCharacter,
        kSetNumeral,
        kSetDate,
        kSetTime,
        kSetDocumentInfo,
        kChangeCharacter,
        kChangeNumeral,
        kChangeDate,
        kChangeTime,
        kChangeDocumentInfo,
        kSetPageNumber,
        kChangePageNumber,
    };
    virtual Outcome RunSpanFieldCommand(CEditPublic& edit, const Span& span, SpanFieldCommand command,
                                        const kelto::CMacroArgs& args) = 0;
    // The typed fields starting in the span, or holding its start, become padded plain text.
    virtual Outcome CancelFieldsInSpan(CEditPublic& edit, const Span& span) = 0;
    // The span's characters get the reading as their ruby (EvenlySpacing, Position 1-3).
    virtual Outcome SetRuby(CEditPublic& edit, const Span& span, std::u16string_view reading, bool evenly,
                            int32_t position) = 0;
    // Every ruby starting in the span, or holding its start, gives way to its base text; a span
    // of one position cancels the ruby it stands in.
    virtual Outcome CancelRuby(CEditPublic& edit, const Span& span) = 0;
    // Whether the span may take ruby: mode 1 every check of SetRuby, mode 2 only those of the
    // base text. 0, else the refusal code.
    virtual int32_t TestRuby(CEditPublic& edit, const Span& span, int32_t mode) = 0;
    // Whether the span may become an index entry: 0, else the refusal code.
    virtual int32_t TestIndexEntry(CEditPublic& edit, const Span& span) = 0;
    // The same for the evenly spaced runs: their text stays.
    virtual Outcome CancelEvenSpacing(CEditPublic& edit, const Span& span) = 0;
    // An empty evenly spaced run at the position, which marks a table cell whose calculated
    // result it cannot show; no undo step of its own, and the paragraph is left for the caller to
    // lay out. 1 when it went in.
    [[nodiscard]] virtual int32_t InsertEmptyEvenSpacing(CEditPublic& edit, const CTextPos& position) = 0;
    // The span's characters become one entry of the document's page index: the reading it sorts
    // by (none when empty) and the number of its main entry (0 for a main entry).
    virtual Outcome SetIndexEntry(CEditPublic& edit, const Span& span, std::u16string_view reading,
                                  int32_t parent) = 0;
    // Every index entry starting in the span, or holding its start, goes from the text and the
    // page index; its word stays.
    virtual Outcome CancelIndexEntries(CEditPublic& edit, const Span& span) = 0;
    // The settings of the first typed field of the span as an associative array ("型" and the
    // kind's keys) into out; false (out untouched) when there is none.
    virtual bool ReadFirstField(CEditPublic& edit, const Span& span, kelto::CMacroValue& out) = 0;

    // The text typed into the field that starts at the position (its text and character index)
    // given to the handler of its kind, which turns it into the field's value. 1 when the field
    // took it; 0 for a kind that takes no text (the field keeps the text it has).
    virtual int32_t ApplyTypedText(CEditPublic& edit, const CTextPos& field, std::u16string_view text) = 0;
    // The numeral field (kind 50) that starts at the position takes a number ("-", digits, "."
    // and decimals) as its value and shows it in its format. 1 when it took it; 0 for another
    // field, a field whose value comes from elsewhere (first data unit bit 0) or a text that is
    // no number.
    virtual int32_t SetNumeralValue(CEditPublic& edit, const CTextPos& field, std::u16string_view number) = 0;
    // The jump from the reference object at the position to its target (a footnote's mark to
    // its note's text and back, a numbering to its reference and back, a page reference to its
    // mark). 1 when the caret went there, else 0.
    virtual int32_t JumpFromField(CEditPublic& edit, const CTextPos& position) = 0;
    // A variable space at the position from IEdit's arguments (kind, lineColor, Position, Width,
    // Unit; a bad argument raises its error with nothing changed), as one undo step.
    virtual Outcome InsertVariableSpace(CEditPublic& edit, const CTextPos& position, const kelto::CMacroArgs& args) = 0;
    // The rubies of the first line from the position's on that holds any are marked as passed
    // by the search. 1, or 0 when none follows.
    virtual int32_t ClearRubySearchedFlags(CEditPublic& edit, const CTextPos& position) = 0;
    // A leader at the position from IEdit's arguments (kind, lineColor, Position), as one undo
    // step.
    virtual Outcome InsertLeader(CEditPublic& edit, const CTextPos& position, const kelto::CMacroArgs& args) = 0;
    // IEdit's IsExecutable for a command number whose test the field handlers make at the
    // position: 0 when the command may run there, else its refusal code; false (answer
    // untouched) for a number they do not test.
    virtual bool CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) = 0;
};

}  // namespace vlk
