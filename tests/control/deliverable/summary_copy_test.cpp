// IEdit xvlCopySummarizeContents on the assembled control: the sentences the summary selected,
// as a storage that IEdit xvlInsertSummarizeContents of another control takes in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/document/document_model.h"
#include "control/search/summary_interface.h"
#include "control/textstore/text_store.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

// The code a copy leaves in Result both when no summary has been made and when the display selects
// all the sentences. The returned value stays empty in both cases.
constexpr int32_t kNothingToCopy = 0x010125EA;

using kelto::invoke_flag::kMethod;
using kelto::invoke_flag::kPropertyPut;

// Drives the summarizer through its dispatch interface, then copies through the Edit object, so
// that the tests see what a host's macro would see.
class SummaryCopyTest : public HostedControlTest {
protected:
    // Three paragraphs whose first and last sentence the summary selects at a rate of two
    // sentences.
    void OpenThreeParagraphs() {
        // The middle sentence shares none of the words that the outer two have in common, such as
        // 文書 and 編集. The tests count on it falling outside a selection of two.
        Open(u"文書の編集と文書の印刷を説明します。");
        for (const char16_t* text : {u"今日は晴れ。", u"罫線と文書の表示と文書の編集を変更します。"}) {
            kelto::CMacroArgs args(1);
            args.GetItemAt(0)->SetLong(1);
            kelto::CMacroValue result;
            ASSERT_FALSE(Call(*edit_, u"InsertReturn", kMethod, args, result).has_value());
            Insert(text);
        }
        // The unit has to be set before the rate, because a rate is a number in the current unit.
        // With the default unit, percent, the 2 would not mean two sentences.
        Summarizer(u"RateUnit", kPropertyPut, 2);
        Summarizer(u"Rate", kPropertyPut, 2);
    }
    int32_t Summarizer(const char16_t* name, uint32_t flags, int32_t value = 0) {
        // A property put carries its value as the one argument. Methods are called without
        // arguments here, and value is then ignored.
        kelto::CMacroArgs args(flags == kPropertyPut ? 1 : 0);
        if (flags == kPropertyPut) args.GetItemAt(0)->SetLong(value);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, name, flags, args, result).has_value()) << "raised";
        return result.ToLong();
    }
    // Calls xvlCopySummarizeContents: its result into copied, what it left in Result.
    int32_t Copy(kelto::CMacroValue& copied) {
        kelto::CMacroValue code;
        kelto::CMacroArgs args(1);
        // Result is an argument passed by reference: the method writes its code into this local,
        // while the storage comes back as the call's own result.
        args.GetItemAt(0)->SetValueRef(&code);
        EXPECT_FALSE(Call(*edit_, u"xvlCopySummarizeContents", kMethod, args, copied).has_value()) << "raised";
        return code.ToLong();
    }
    // The body text of a control, its end mark left out.
    static std::u16string BodyOf(const CVireonControl& control) {
        CTextStore* body = GetDocumentModel(control)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        // GetCount includes the end mark, hence the 1 taken off. The buffer is sized for the rest
        // and then cut to the number of units GetChars reports.
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        text.resize(static_cast<size_t>(body->GetChars(0, body->GetCount() - 1, text.data())));
        return text;
    }
};

TEST_F(SummaryCopyTest, NothingSelectedOrEverySentenceShownGivesNoStorage) {
    OpenThreeParagraphs();
    kelto::CMacroValue copied;
    EXPECT_EQ(Copy(copied), kNothingToCopy) << "no summary made yet";
    EXPECT_TRUE(kelto::IsEmptyValue(copied));

    // An abstract of every sentence is the all-selected display.
    Summarizer(u"Rate", kPropertyPut, 3);
    ASSERT_EQ(Summarizer(u"Abstract", kMethod), 0);
    // Pins down the all-selected state first, so that the refusal below comes from it and not from
    // a summary that was never made.
    ASSERT_TRUE(GetDocumentModel(control_)->GetSmIFace(0)->TestStatus(kSummaryThirdHighlight));
    const ControlState before = State();
    EXPECT_EQ(Copy(copied), kNothingToCopy);
    EXPECT_TRUE(kelto::IsEmptyValue(copied));
    EXPECT_EQ(State(), before);
}

TEST_F(SummaryCopyTest, TheStorageHoldsTheSelectedSentencesInTextOrder) {
    OpenThreeParagraphs();
    ASSERT_EQ(Summarizer(u"Highlight", kMethod), 0);
    const ControlState before = State();
    kelto::CMacroValue copied;
    ASSERT_EQ(Copy(copied), 0);
    ASSERT_EQ(copied.GetType(), kelto::macro_type::kUnknown);
    EXPECT_EQ(State(), before) << "a copy changes nothing";

    // A second control with a body of its own: the text found in it can have come in through the
    // storage alone.
    CVireonControl target;
    CreateWindow(target);
    kelto::CDispatchPart* document = DispatchOf(*target.GetKeltoObject(), u"Document");
    ASSERT_NE(document, nullptr);
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->CopyShallow(copied);
    kelto::CMacroValue inserted;
    ASSERT_FALSE(Call(*DispatchOf(*document, u"Edit"), u"xvlInsertSummarizeContents", kMethod, args, inserted));
    EXPECT_EQ(inserted.ToLong(), 0);
    // The middle sentence is left out, and the other two stand in text order with one paragraph
    // break between them.
    EXPECT_EQ(BodyOf(target), u"文書の編集と文書の印刷を説明します。\n罫線と文書の表示と文書の編集を変更します。");
}

}  // namespace
}  // namespace vlk
