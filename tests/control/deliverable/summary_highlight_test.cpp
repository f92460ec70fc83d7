// The document's summary on the assembled control: Highlight ranks the body's sentences and
// marks the best of them in their attribute records; Count, RateUnit, the colours and Status
// work on the results.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/document/document_model.h"
#include "control/search/summary_interface.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

constexpr int32_t kNothingToSummarise = 0x010125E8;
constexpr int32_t kIllegalCall = 0x01010001;

class SummaryHighlightTest : public HostedControlTest {
protected:
    CSmIFace& Summary() { return *GetDocumentModel(control_)->GetSmIFace(0); }
    CTextStore& Body() {
        return *GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    }
    int32_t Method(const char16_t* name, std::initializer_list<int32_t> values = {}) {
        kelto::CMacroArgs args(static_cast<uint16_t>(values.size()));
        uint32_t i = 0;
        for (const int32_t value : values) args.GetItemAt(i++)->SetLong(value);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, name, kelto::invoke_flag::kMethod, args, result).has_value()) << "raised";
        return result.ToLong();
    }
    int32_t Read(const char16_t* name, std::initializer_list<int32_t> values = {}) {
        kelto::CMacroArgs args(static_cast<uint16_t>(values.size()));
        uint32_t i = 0;
        for (const int32_t value : values) args.GetItemAt(i++)->SetLong(value);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, name, kelto::invoke_flag::kPropertyGet, args, result).has_value());
        return result.ToLong();
    }
    void Write(const char16_t* name, int32_t value) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(value);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, name, kelto::invoke_flag::kPropertyPut, args, result).has_value());
    }
    // The highlight level of every unit of the body.
    std::vector<int32_t> Levels() {
        CTextStore& body = Body();
        std::vector<int32_t> levels;
        for (int32_t pos = 0; pos + 1 < body.GetCount(); ++pos) {
            CTextAttrRecord record;
            EXPECT_EQ(body.GetCharAttrs(pos, 1, &record), 1);
            levels.push_back(static_cast<int32_t>(record.GetSwitch(CTextAttrRecord::kMarkShift)));
        }
        return levels;
    }
};

constexpr std::u16string_view kFourSentences =
    u"文書の編集と文書の印刷を説明します。文書の編集は簡単です。今日は晴れ。\r罫線と文書の表示を変更します。";

TEST_F(SummaryHighlightTest, AnEmptyBodyHasNothingToSummarise) {
    Open(u"");
    ASSERT_NE(summarizer_, nullptr);
    EXPECT_EQ(Method(u"Highlight"), kNothingToSummarise);
    EXPECT_EQ(Method(u"Abstract"), kNothingToSummarise);
    EXPECT_EQ(Read(u"Count", {2}), 0);
    EXPECT_EQ(Summary().EngineRuns(), 0);
}

TEST_F(SummaryHighlightTest, ANewSummaryHasItsDefaults) {
    Open(u"");
    for (const int32_t level : {1, 2, 3}) {
        EXPECT_EQ(Read(u"PatternColor", {level}), 0xFFFF) << level;
        EXPECT_EQ(Read(u"CharacterColor", {level}), 0) << level;
    }
    EXPECT_EQ(Read(u"Grayout"), 1);
    EXPECT_EQ(Read(u"RateUnit"), 1);
    EXPECT_EQ(Read(u"Rate"), 0) << "no sentences yet";
}

TEST_F(SummaryHighlightTest, HighlightMarksTheBestSentencesOnce) {
    Open(kFourSentences);
    const ControlState before = State();
    EXPECT_EQ(Method(u"Highlight", {1, 2, 3, 4}), kIllegalCall);
    EXPECT_EQ(Summary().EngineRuns(), 0);
    EXPECT_EQ(State(), before);

    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    EXPECT_EQ(Read(u"PatternColor", {3}), 0x00FF00) << "one argument colours every level";
    EXPECT_EQ(Read(u"Status"), 1);
    EXPECT_EQ(Read(u"Count", {2}), 4);
    EXPECT_EQ(Read(u"Count", {5}), 2) << "50 percent of four";
    const std::vector<CSmIFace::ResultSpan> results = Summary().Results();
    ASSERT_EQ(results.size(), 4u);
    // Exactly the units behind the two best results carry level 1.
    std::vector<int32_t> expected(Levels().size(), 0);
    for (size_t r = 0; r < 2; ++r) {
        for (int32_t i = results[r].start; i < results[r].start + results[r].length; ++i) {
            expected[static_cast<size_t>(Summary().PositionMap()[static_cast<size_t>(i)])] = 1;
        }
    }
    EXPECT_EQ(Levels(), expected);
    EXPECT_EQ(State().body, before.body);
    EXPECT_EQ(State().undoSteps, before.undoSteps) << "the display is no edit";

    // The same rate again: no engine run, nothing changed.
    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    EXPECT_EQ(Summary().EngineRuns(), 1);
    EXPECT_EQ(Levels(), expected);

    // A smaller rate takes back the highlight of the results it no longer selects.
    Write(u"RateUnit", 2);
    EXPECT_EQ(Read(u"Rate"), 2);
    Write(u"Rate", 1);
    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    EXPECT_EQ(Summary().EngineRuns(), 1);
    int32_t marked = 0;
    for (const int32_t level : Levels()) marked += level;
    EXPECT_EQ(marked, results[0].length);
    Write(u"RateUnit", 1);
    EXPECT_EQ(Read(u"Rate"), 25);
    Write(u"RateUnit", 3);
    EXPECT_EQ(Read(u"Rate"), results[0].length);

    // Display off clears every highlight.
    Write(u"Status", 5);
    EXPECT_EQ(Read(u"Status"), 1);
    Write(u"Status", 0);
    EXPECT_EQ(Read(u"Status"), 0);
    EXPECT_EQ(Levels(), std::vector<int32_t>(expected.size(), 0));
}

// The bytes of the "Summarizer" stream; empty when there is none.
std::vector<uint8_t> SummarizerBytes(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(u"Summarizer", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return {};
    }
    std::vector<uint8_t> bytes(4096);
    uint32_t read = 0;
    EXPECT_TRUE(plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)));
    bytes.resize(read);
    return bytes;
}

TEST_F(SummaryHighlightTest, TheDisplayIsSavedInItsStream) {
    Open(kFourSentences);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
    EXPECT_EQ(Method(u"Highlight", {0x0000FF, 0x00FF00}), 0);
    ASSERT_EQ(Summary().SaveSummarizerSettings(storage.Get()), 1);
    const std::vector<uint8_t> bytes = SummarizerBytes(storage.Get());
    ASSERT_EQ(bytes.size(), 70u + 8u * 4u);
    plat::BigEndianReader reader(bytes);
    const std::vector<uint32_t> head = {reader.U16(), reader.U16(), reader.U16(), reader.U16(), reader.U32(),
                                        reader.U16(), reader.U16(), reader.U16(), reader.U16(), reader.U32()};
    EXPECT_EQ(head, (std::vector<uint32_t>{1, 8, 1, 0, 102, 1, 0, 0, 1, 50}));
    EXPECT_EQ((std::vector<uint32_t>{reader.U32(), reader.U32(), reader.U32()}),
              (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0x00FF00}));
    Write(u"Status", 0);
    ASSERT_EQ(Summary().SaveSummarizerSettings(storage.Get()), 1);
    EXPECT_TRUE(SummarizerBytes(storage.Get()).empty()) << "no display: the stream is removed";
}

TEST_F(SummaryHighlightTest, UnitsWithoutACodePage932FormKeepTheResultsInPlace) {
    // é and the two halves of an emoji have no code page 932 form: each stands as one 〓.
    Open(u"é😀文書を編集します。ｶﾅと文書の印刷です。");
    EXPECT_EQ(Method(u"Highlight"), 0);
    const std::u16string& text = Summary().ExtractedText();
    ASSERT_EQ(Summary().Results().size(), 2u);
    for (const CSmIFace::ResultSpan& span : Summary().Results()) {
        ASSERT_LE(span.start + span.length, static_cast<int32_t>(text.size()));
        EXPECT_EQ(text[static_cast<size_t>(span.start + span.length - 1)], u'。') << "a sentence ends at its stop";
    }
}

TEST_F(SummaryHighlightTest, AnEditMakesTheSummaryRunAgain) {
    Open(kFourSentences);
    EXPECT_EQ(Method(u"Highlight"), 0);
    Insert(u"追加の文書です。");
    EXPECT_EQ(Method(u"Highlight"), 0);
    EXPECT_EQ(Summary().EngineRuns(), 2);
    EXPECT_EQ(Read(u"Count", {2}), 5);
    EXPECT_EQ(Method(u"IsExecutable"), 0);
    EXPECT_EQ(Method(u"IsExecutable", {2}), kIllegalCall);
    EXPECT_EQ(Read(u"Count", {3}), -1);
}

}  // namespace
}  // namespace vlk
