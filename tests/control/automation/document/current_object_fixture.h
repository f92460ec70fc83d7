/*
 * Makes a document object on the control of the field text fixture for each test and calls members
 * on it by name. Call turns a name into its dispatch id and invokes it; ObjectOf, Number, Text and
 * Put build on it and differ in how they treat the answer. Objects live in macro values held by
 * the caller or the fixture, and the pointers handed out are only borrowed from those. PlaceCaret
 * chooses the item that later reads will see.
 */
#pragma once
// A control with a document object and a body text to put in-text items into, for the tests of
// the objects that describe what stands at the caret: their members called by name as a client
// calls them.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/editing/edit_caret.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::testing {

class CurrentObjectFixture : public FieldTextFixture {
protected:
    static constexpr uint32_t kMethod = 1;
    static constexpr uint32_t kGet = 2;
    static constexpr uint32_t kPut = 4;

    void SetUp() override {
        // The base comes first, because the document is made on the Control() it sets up.
        FieldTextFixture::SetUp();
        document_ = std::make_unique<CVireonDocument>(Control());
    }
    void TearDown() override { document_.reset(); }

    static void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                     std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        // The frame owns the arguments and has to last until InvokeByDispid returns, so it is kept
        // in a local.
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    static kelto::CDispatchPart* PartOf(const kelto::CMacroValue& value) {
        // Null for a value that is no object and for an object of another class. The type is
        // checked before GetObject is called.
        return value.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(value.GetObject())
                                                             : nullptr;
    }
    // The object a property answers, kept in `holder`; null when it answers empty.
    static kelto::CDispatchPart* ObjectOf(kelto::CDispatchPart& part, const char16_t* name, kelto::CMacroValue& holder) {
        // Clearing lets go of what an earlier call left in `holder`, so a pointer obtained through
        // the same holder must not be used after this.
        holder.Clear();
        Call(part, name, kGet, {}, holder);
        return PartOf(holder);
    }
    static std::optional<double> Number(kelto::CDispatchPart& part, const char16_t* name) {
        kelto::CMacroValue result;
        Call(part, name, kGet, {}, result);
        // An empty answer becomes nullopt, which keeps "no such value here" apart from members
        // that answer 0 or -1.
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToDouble();
    }
    static std::u16string Text(kelto::CDispatchPart& part, const char16_t* name) {
        kelto::CMacroValue result;
        Call(part, name, kGet, {}, result);
        kelto::CMacroString holder;
        result.ToString(holder);
        // Copied into a string of its own, since the view ends with the local `holder`.
        return std::u16string(holder.View());
    }
    static void Put(kelto::CDispatchPart& part, const char16_t* name, const kelto::CMacroArgSpec& value) {
        kelto::CMacroValue result;
        Call(part, name, kPut, {value}, result);
    }

    kelto::CDispatchPart& CurrentCharacter() {
        // Asked for again at every call, with character_ as the one holder, so a reference from an
        // earlier call should not be kept.
        character_.Clear();
        Call(document_->DispatchPart(), u"CurrentCharacter", kGet, {}, character_);
        return *PartOf(character_);
    }
    kelto::CDispatchPart& Present() {
        present_.Clear();
        Call(document_->DispatchPart(), u"Present", kGet, {}, present_);
        return *PartOf(present_);
    }
    void PlaceCaret(int32_t index) {
        ASSERT_EQ(EditRoot().GetCaret().MoveToCharIndexQuiet(index), 1);
        // Checks that the caret stands exactly where asked and was not settled on a neighbouring
        // position, as the tests reckon from that index.
        ASSERT_EQ(EditRoot().GetCaret().GetCharIndex(), index);
    }
    int32_t UndoSteps() { return Control().GetUndoJournal()->GetChangedStepCount(); }
    void Undo() {
        kelto::CMacroValue undone;
        Call(document_->DispatchPart(), u"Undo", kMethod, {}, undone);
    }

    std::unique_ptr<CVireonDocument> document_;
    kelto::CMacroValue character_;
    kelto::CMacroValue present_;
};

}  // namespace vlk::testing
