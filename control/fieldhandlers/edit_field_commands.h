#pragma once
// The IEdit field commands carried out by the field handlers.

#include "control/editing/edit_field_commands.h"

namespace vlk {

class IFieldValueSource;

class CEditFieldCommands final : public IEditFieldCommands {
public:
    // The source (borrowed, may be null) of the values that date, time and
    // document-information fields show.
    explicit CEditFieldCommands(IFieldValueSource* source) : source_(source) {}

    bool CanKeepMemoValue(const kelto::CMacroValue& value) override;
    Outcome InsertMemoField(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                            std::u16string_view kindName, const kelto::CMacroValue& value) override;
    Outcome InsertDocumentButton(CEditPublic& edit, const CTextPos& position, std::u16string_view caption,
                                 int32_t width, std::u16string_view tag, int32_t tagType) override;
    // Through the character-field kind's handler: every typed kind is cancelled alike.
    Outcome CancelField(CEditPublic& edit, const CTextPos& position) override;
    Outcome RunValueFieldCommand(CEditPublic& edit, const CTextPos& position, ValueFieldCommand command,
                                 const kelto::CMacroArgs& args) override;
    Outcome RunSpanFieldCommand(CEditPublic& edit, const Span& span, SpanFieldCommand command,
                                const kelto::CMacroArgs& args) override;
    Outcome CancelFieldsInSpan(CEditPublic& edit, const Span& span) override;
    Outcome SetRuby(CEditPublic& edit, const Span& span, std::u16string_view reading, bool evenly,
                    int32_t position) override;
    Outcome CancelRuby(CEditPublic& edit, const Span& span) override;
    int32_t TestRuby(CEditPublic& edit, const Span& span, int32_t mode) override;
    int32_t TestIndexEntry(CEditPublic& edit, const Span& span) override;
    Outcome SetIndexEntry(CEditPublic& edit, const Span& span, std::u16string_view reading, int32_t parent) override;
    Outcome CancelIndexEntries(CEditPublic& edit, const Span& span) override;
    Outcome CancelEvenSpacing(CEditPublic& edit, const Span& span) override;
    int32_t InsertEmptyEvenSpacing(CEditPublic& edit, const CTextPos& position) override;
    bool ReadFirstField(CEditPublic& edit, const Span& span, kelto::CMacroValue& out) override;
    // Date and time fields take the text as their stored value.
    int32_t ApplyTypedText(CEditPublic& edit, const CTextPos& field, std::u16string_view text) override;
    int32_t SetNumeralValue(CEditPublic& edit, const CTextPos& field, std::u16string_view number) override;
    int32_t JumpFromField(CEditPublic& edit, const CTextPos& position) override;
    Outcome InsertVariableSpace(CEditPublic& edit, const CTextPos& position, const kelto::CMacroArgs& args) override;
    int32_t ClearRubySearchedFlags(CEditPublic& edit, const CTextPos& position) override;
    Outcome InsertLeader(CEditPublic& edit, const CTextPos& position, const kelto::CMacroArgs& args) override;
    // The leader test (7), the variable-space tests (8, 9, 106) and the hyperlink test (507).
    bool CheckExecutable(CEditPublic& edit, const CTextPos& position, int32_t command, int32_t& answer) override;

private:
    IFieldValueSource* source_;
};

}  // namespace vlk
