// Footnote numbers that follow the marks, driven through IDocument, IEdit and ICursor by name: a
// footnote deleted with the caret (the host permitting) takes its note from the footnote text,
// and the marks and notes after it count back at once, through Undo and Redo. (The insertion
// before others, the deletion of a selection, a cut and a load: tests/e2e/footnote_numbers.kls.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/shown_store_text.h"

namespace vlk::footnote_numbers_test {
namespace {

constexpr uint32_t kMethod = 1;
// The host's answer that lets the caret delete a footnote.
constexpr int32_t kPermitted = 5;

class PermittingHost : public IControlEventSink {
public:
    int32_t InquireInstruction(uint32_t, int32_t, uintptr_t) override { return kPermitted; }
};

class FootnoteNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"");
        engine_.Control().SetEventSink(&host_);
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    // The member's answer as a number.
    int32_t Call(kelto::CDispatchPart& part, const char16_t* name, std::vector<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& given : arguments) pointers.push_back(&given);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(name), name, kMethod, frame, result);
        return result.ToLong();
    }
    kelto::CDispatchPart& Document() { return document_->DispatchPart(); }
    kelto::CDispatchPart& Edit() { return GetEditRoot(engine_.Control())->DispatchPart(); }
    kelto::CDispatchPart& Cursor() { return GetEditRoot(engine_.Control())->GetCaret().DispatchPart(); }

    // A paragraph of text with a footnote after it whose note reads `note`, at the caret.
    void AddFootnote(const std::u16string& text, const std::u16string& note) {
        Call(Edit(), u"Insert", {kelto::CMacroArgSpec().SetWide(text.c_str())});
        InsertFootnoteHere(note);
        // Back from the note to its mark, then to the end of the body.
        Call(Cursor(), u"JumpStart");
        Call(Cursor(), u"JumpFootnote");
        Call(Cursor(), u"JumpEnd");
    }
    void InsertFootnoteHere(const std::u16string& note) {
        ASSERT_TRUE(Call(Edit(), u"InsertFootnote", {kelto::CMacroArgSpec().SetWide(u""), kelto::CMacroArgSpec().SetLong(-1)}));
        ASSERT_TRUE(Call(Cursor(), u"JumpFootnote"));
        Call(Edit(), u"Insert", {kelto::CMacroArgSpec().SetWide(note.c_str())});
    }

    // What a text shows, fields by their results (breaks as spaces).
    std::u16string Shown(uint16_t textId) {
        CTextStore* store = nullptr;
        EXPECT_TRUE(GetDocumentModel(engine_.Control())->GetTextStores()->FindStore(textId, store));
        return store != nullptr ? test_support::ShownStoreText(*store) : std::u16string();
    }
    std::u16string Body() { return Shown(CDocTextStores::kBodyStoreId); }
    std::u16string Notes() { return Shown(CDocTextStores::kFootnoteStoreId); }

    testing::FixedEngine engine_;
    PermittingHost host_;
    std::unique_ptr<CVireonDocument> document_;
};

TEST_F(FootnoteNumbersTest, BackSpaceOverAMarkTakesItsNoteAndTheOthersCountBack) {
    AddFootnote(u"一", u"注一");
    Call(Edit(), u"InsertReturn", {kelto::CMacroArgSpec().SetLong(1)});
    AddFootnote(u"二", u"注二");
    Call(Cursor(), u"JumpStart");
    InsertFootnoteHere(u"注零");
    ASSERT_EQ(Body(), u"*1一*2 二*3");
    ASSERT_EQ(Notes(), u"*1注零 *2注一 *3注二 Note");

    // The caret after the first mark; the host lets it go.
    Call(Cursor(), u"JumpStart");
    Call(Cursor(), u"JumpFootnote");
    Call(Cursor(), u"JumpStart");
    Call(Cursor(), u"Right", {kelto::CMacroArgSpec().SetLong(1)});
    ASSERT_EQ(Call(Edit(), u"BackSpace", {kelto::CMacroArgSpec().SetLong(1)}), 0);
    EXPECT_EQ(Body(), u"一*1 二*2");
    EXPECT_EQ(Notes(), u"*1注一 *2注二 Note");

    Call(Document(), u"Undo");
    EXPECT_EQ(Body(), u"*1一*2 二*3");
    EXPECT_EQ(Notes(), u"*1注零 *2注一 *3注二 Note");
    Call(Document(), u"Redo");
    EXPECT_EQ(Body(), u"一*1 二*2");
    EXPECT_EQ(Notes(), u"*1注一 *2注二 Note");
}

}  // namespace
}  // namespace vlk::footnote_numbers_test
