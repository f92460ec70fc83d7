// The document's summary on the assembled control: Highlight ranks the body's sentences and
// marks the best of them in their attribute records; Count, RateUnit, the colours and Status
// work on the results.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/control_event_sink.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/rank_op.h"
#include "control/editing/text_pos.h"
#include "control/links/abstract_range_table.h"
#include "control/search/summary_interface.h"
#include "control/styles/doc_layout_conversion.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/deliverable/hosted_control_fixture.h"

namespace vlk {
namespace {

// What Highlight and Abstract return for an empty body, before the engine has run.
constexpr int32_t kNothingToSummarise = 0x010125E8;
// What a method returns when it is given more arguments than it takes, for example four colours
// for Highlight or one argument for IsExecutable.
constexpr int32_t kIllegalCall = 0x01010001;
// What both displays return while the panes already show the abstract view.
constexpr int32_t kPaneInAbstractView = 0x010125E7;

// Counts xvlSummarizeStatusChanged.
class SummaryEvents final : public IControlEventSink {
public:
    // Other events arrive here too and are passed over, so the counter moves for the status event
    // alone.
    void Event(const ControlEventInfo& event, std::span<kelto::CMacroValue>) override {
        if (event.dispid == event_id::kSummarizeStatusChanged) ++statusChanged;
    }
    int32_t statusChanged = 0;
};

// Calls the summarizer as a host does, by name through dispatch, and then checks the effect inside
// the control: the summary object, the body's attribute records, the abstract ranges and the
// panes.
class SummaryHighlightTest : public HostedControlTest {
protected:
    // Looked up anew at each use. One test releases the summary halfway through, and a reference
    // kept from before would then point at the old object.
    CSmIFace& Summary() { return *GetDocumentModel(control_)->GetSmIFace(0); }
    CTextStore& Body() {
        return *GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    }
    // A refusal is not an exception: codes such as kIllegalCall come back as the method's result,
    // and the expectation here fails just when the call raised.
    int32_t Method(const char16_t* name, std::initializer_list<int32_t> values = {}) {
        kelto::CMacroArgs args(static_cast<uint16_t>(values.size()));
        uint32_t i = 0;
        for (const int32_t value : values) args.GetItemAt(i++)->SetLong(value);
        kelto::CMacroValue result;
        EXPECT_FALSE(Call(*summarizer_, name, kelto::invoke_flag::kMethod, args, result).has_value()) << "raised";
        return result.ToLong();
    }
    // Reads a property, with the values as its indexes. Count {2}, for instance, asks for the
    // count with index 2.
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
    // The picked-out abstract ranges (first, last) of the document.
    std::vector<std::pair<int32_t, int32_t>> PickedOut() {
        std::vector<std::pair<int32_t, int32_t>> ranges;
        const CAbstractRangeTable* table = GetDocumentModel(control_)->GetAbstractRangeTable(0);
        // A document without a table gives the same empty list as a table without picked-out
        // ranges, so the tests cannot tell the two apart.
        if (table == nullptr) return ranges;
        for (int32_t i = 0; i < table->RangeCount(CAbstractRangeTable::kPickedOut); ++i) {
            const AbstractRange* range = table->GetRange(i, CAbstractRangeTable::kPickedOut);
            // Both ends are inclusive: a range over a single unit has the same number twice.
            ranges.emplace_back(range->start, range->end);
        }
        return ranges;
    }
    bool PanesAbstract() { return control_.GetPanes()->IsSummaryPickShown(); }
    // Ends the caret's paragraph and types a new one.
    void NewParagraph(std::u16string_view text) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(1);
        kelto::CMacroValue result;
        ASSERT_FALSE(Call(*edit_, u"InsertReturn", kelto::invoke_flag::kMethod, args, result).has_value());
        Insert(text);
    }
    // The highlight level of every unit of the body.
    std::vector<int32_t> Levels() {
        CTextStore& body = Body();
        std::vector<int32_t> levels;
        // The bound stops one short of the count to leave out the end mark. An empty body
        // therefore gives an empty vector.
        for (int32_t pos = 0; pos + 1 < body.GetCount(); ++pos) {
            CTextAttrRecord record;
            EXPECT_EQ(body.GetCharAttrs(pos, 1, &record), 1);
            // The level is held as a switch inside the record and has to be taken out of it. It is
            // 0 for a unit that is not highlighted and 1 for one that Highlight has marked.
            levels.push_back(static_cast<int32_t>(record.GetSwitch(CTextAttrRecord::kMarkShift)));
        }
        return levels;
    }
};

// Three sentences in the first paragraph and one in the second. With four, the rates are easy to
// follow: 50 percent is two sentences and one sentence is 25 percent.
constexpr std::u16string_view kFourSentences =
    u"文書の編集と文書の印刷を説明します。文書の編集は簡単です。今日は晴れ。\r罫線と文書の表示を変更します。";

TEST_F(SummaryHighlightTest, AnEmptyBodyHasNothingToSummarise) {
    Open(u"");
    ASSERT_NE(summarizer_, nullptr);
    EXPECT_EQ(Method(u"Highlight"), kNothingToSummarise);
    EXPECT_EQ(Method(u"Abstract"), kNothingToSummarise);
    EXPECT_EQ(Read(u"Count", {2}), 0);
    // The empty body is recognised before the engine is started, so neither call counts as a run.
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
    // The rate is worked out from the sentences, so it is 0 over an empty body although the unit
    // already has its default.
    EXPECT_EQ(Read(u"Rate"), 0) << "no sentences yet";
}

TEST_F(SummaryHighlightTest, HighlightMarksTheBestSentencesOnce) {
    Open(kFourSentences);
    const ControlState before = State();
    // There are three levels to colour, so a fourth argument is one too many. The call has to be
    // refused before it runs the engine or touches the document, as the next two checks show.
    EXPECT_EQ(Method(u"Highlight", {1, 2, 3, 4}), kIllegalCall);
    EXPECT_EQ(Summary().EngineRuns(), 0);
    EXPECT_EQ(State(), before);

    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    EXPECT_EQ(Read(u"PatternColor", {3}), 0x00FF00) << "one argument colours every level";
    EXPECT_EQ(Read(u"Status"), 1);
    // Index 2 gives the number of sentences found and index 5 the number selected at the present
    // rate.
    EXPECT_EQ(Read(u"Count", {2}), 4);
    EXPECT_EQ(Read(u"Count", {5}), 2) << "50 percent of four";
    // The results come ranked, best first, not in text order. This is a copy, so the lengths used
    // further down do not depend on later calls.
    const std::vector<CSmIFace::ResultSpan> results = Summary().Results();
    ASSERT_EQ(results.size(), 4u);
    // Exactly the units behind the two best results carry level 1.
    std::vector<int32_t> expected(Levels().size(), 0);
    for (size_t r = 0; r < 2; ++r) {
        for (int32_t i = results[r].start; i < results[r].start + results[r].length; ++i) {
            // A result's start and length count in the extracted text, while the levels belong to
            // body positions. PositionMap leads from the one to the other, and using the index
            // directly would mark the wrong units as soon as the two differ.
            expected[static_cast<size_t>(Summary().PositionMap()[static_cast<size_t>(i)])] = 1;
        }
    }
    EXPECT_EQ(Levels(), expected);
    EXPECT_EQ(State().body, before.body);
    EXPECT_EQ(State().saved, before.saved) << "the display is no edit of the document";
    EXPECT_EQ(State().undoSteps, before.undoSteps + 1) << "but an undo step";

    // The same rate again: no engine run, nothing changed.
    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    // The body and the options are unchanged, so the ranking is reused. A different rate also
    // needs no new run, as the smaller one below shows: it takes a shorter part of the same
    // ranking.
    EXPECT_EQ(Summary().EngineRuns(), 1);
    EXPECT_EQ(Levels(), expected);

    // A smaller rate takes back the highlight of the results it no longer selects.
    Write(u"RateUnit", 2);
    // Changing the unit converts the rate instead of resetting it: 50 percent of four sentences
    // reads as 2.
    EXPECT_EQ(Read(u"Rate"), 2);
    Write(u"Rate", 1);
    EXPECT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    EXPECT_EQ(Summary().EngineRuns(), 1);
    int32_t marked = 0;
    for (const int32_t level : Levels()) marked += level;
    // Each marked unit adds 1, so the sum is the number of highlighted units. At a rate of one
    // sentence that is the length of the best result.
    EXPECT_EQ(marked, results[0].length);
    Write(u"RateUnit", 1);
    // One selected sentence of four is 25 percent.
    EXPECT_EQ(Read(u"Rate"), 25);
    Write(u"RateUnit", 3);
    // In unit 3 the rate counts characters, so the same selection now reads as the length of the
    // best sentence.
    EXPECT_EQ(Read(u"Rate"), results[0].length);

    // Display off clears every highlight.
    Write(u"Status", 5);
    // 5 is no valid status: the write does not raise, and the display stays as it was.
    EXPECT_EQ(Read(u"Status"), 1);
    Write(u"Status", 0);
    EXPECT_EQ(Read(u"Status"), 0);
    EXPECT_EQ(Levels(), std::vector<int32_t>(expected.size(), 0));
}

// A summary made anew over a body that an earlier one highlighted draws its own selection in one
// pass: the levels its selection does not reach are cleared, the others kept or set.
TEST_F(SummaryHighlightTest, ANewSummaryRedrawsOverTheLevelsLeftBefore) {
    Open(kFourSentences);
    Write(u"RateUnit", 2);
    Write(u"Rate", 3);
    ASSERT_EQ(Method(u"Highlight"), 0);
    const std::vector<CSmIFace::ResultSpan> results = Summary().Results();
    ASSERT_EQ(results.size(), 4u);
    // Builds the levels expected when the given number of best results is highlighted. The spans
    // come from the first summary, but the position map is read at each call, so after the release
    // it is the new summary's map.
    const auto levelsOf = [&](size_t best) {
        std::vector<int32_t> levels(Levels().size(), 0);
        for (size_t r = 0; r < best; ++r) {
            for (int32_t i = results[r].start; i < results[r].start + results[r].length; ++i) {
                levels[static_cast<size_t>(Summary().PositionMap()[static_cast<size_t>(i)])] = 1;
            }
        }
        return levels;
    };
    ASSERT_EQ(Levels(), levelsOf(3));
    // The host lets the summary go; the document keeps its levels.
    GetDocumentModel(control_)->ReleaseSmIFace();
    // The dispatch pointer held by the fixture belongs to the summary just released, so it has to
    // be fetched again before the next call through it.
    summarizer_ = DispatchOf(*document_, u"SummarizerInterface");
    ASSERT_NE(summarizer_, nullptr);
    // The new summary starts with default settings, so unit and rate are both set again, the unit
    // first.
    Write(u"RateUnit", 2);
    Write(u"Rate", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    ASSERT_EQ(Summary().Results().size(), 4u);
    EXPECT_EQ(Summary().Results()[0].start, results[0].start) << "the same ranking";
    // The second and third best results still carried level 1 from the earlier summary. They have
    // to be cleared even though the new summary did not set them.
    EXPECT_EQ(Levels(), levelsOf(1));
}

// The bytes of the "Summarizer" stream; empty when there is none.
std::vector<uint8_t> SummarizerBytes(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    // Opening fails when the storage has no such stream. That is an expected outcome here, so it
    // gives an empty vector and not a test failure.
    if (plat::Failed(storage->OpenStream(u"Summarizer", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        return {};
    }
    // More room than the stream needs; the vector is cut to the bytes actually read, so its size
    // can be checked as the stream's length.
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
    // A fixed part of 70 bytes and 8 bytes for each of the four results: 70 + 32 = 102.
    ASSERT_EQ(bytes.size(), 70u + 8u * 4u);
    plat::BigEndianReader reader(bytes);
    // The reads have to happen in stream order. A braced list is evaluated from left to right,
    // which the arguments of an ordinary function call would not guarantee.
    const std::vector<uint32_t> head = {reader.U16(), reader.U16(), reader.U16(), reader.U16(), reader.U32(),
                                        reader.U16(), reader.U16(), reader.U16(), reader.U16(), reader.U32()};
    // The 102 is the length of the whole stream, as checked above, so it changes with the number
    // of results.
    EXPECT_EQ(head, (std::vector<uint32_t>{1, 8, 1, 0, 102, 1, 0, 0, 1, 50}));
    // Two colours were given for three levels: the third level takes the last one given.
    EXPECT_EQ((std::vector<uint32_t>{reader.U32(), reader.U32(), reader.U32()}),
              (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0x00FF00}));
    Write(u"Status", 0);
    ASSERT_EQ(Summary().SaveSummarizerSettings(storage.Get()), 1);
    // The second save goes to the same storage, so it has to remove the stream written by the
    // first one. Merely writing nothing would leave the old display in the document.
    EXPECT_TRUE(SummarizerBytes(storage.Get()).empty()) << "no display: the stream is removed";
}

TEST_F(SummaryHighlightTest, UnitsWithoutACodePage932FormKeepTheResultsInPlace) {
    // é and the two halves of an emoji have no code page 932 form: each stands as one 〓.
    Open(u"é😀文書を編集します。ｶﾅと文書の印刷です。");
    EXPECT_EQ(Method(u"Highlight"), 0);
    const std::u16string& text = Summary().ExtractedText();
    // The half-width kana take one byte in code page 932 and the kanji two. Spans measured in
    // bytes instead of units would therefore miss the stops checked below.
    ASSERT_EQ(Summary().Results().size(), 2u);
    for (const CSmIFace::ResultSpan& span : Summary().Results()) {
        // Guards the index used in the next line, which reads the last unit of the span.
        ASSERT_LE(span.start + span.length, static_cast<int32_t>(text.size()));
        EXPECT_EQ(text[static_cast<size_t>(span.start + span.length - 1)], u'。') << "a sentence ends at its stop";
    }
}

TEST_F(SummaryHighlightTest, AnEditMakesTheSummaryRunAgain) {
    Open(kFourSentences);
    EXPECT_EQ(Method(u"Highlight"), 0);
    // The typed sentence is the fifth. The rate is the same as before, but results made from the
    // old text no longer fit the body, so the next Highlight has to run the engine again.
    Insert(u"追加の文書です。");
    EXPECT_EQ(Method(u"Highlight"), 0);
    EXPECT_EQ(Summary().EngineRuns(), 2);
    EXPECT_EQ(Read(u"Count", {2}), 5);
    EXPECT_EQ(Method(u"IsExecutable"), 0);
    EXPECT_EQ(Method(u"IsExecutable", {2}), kIllegalCall);
    // An index that Count does not know gives -1 and raises nothing.
    EXPECT_EQ(Read(u"Count", {3}), -1);
}

TEST_F(SummaryHighlightTest, UndoTakesTheDisplayBackAndRedoBringsItAgain) {
    Open(kFourSentences);
    SummaryEvents events;
    control_.SetEventSink(&events);
    // One zero for each unit of the body, taken before the first highlight, as the picture of no
    // display.
    const std::vector<int32_t> none(Levels().size(), 0);
    ASSERT_EQ(Method(u"Highlight", {0x00FF00}), 0);
    const std::vector<int32_t> shown = Levels();
    // Makes sure that something was marked; otherwise the comparisons after undo and redo would
    // hold without proving anything.
    ASSERT_NE(shown, none);
    CUndoJournal& journal = *control_.GetUndoJournal();

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Read(u"Status"), 0) << "no display; the results of the engine run stay";
    // The colours given to Highlight belong to its undo step, so the default comes back together
    // with the levels.
    EXPECT_EQ(Read(u"PatternColor", {1}), 0xFFFF) << "the colours before";
    EXPECT_EQ(Levels(), none);
    // The sink was attached before Highlight, so this one event is the total for the highlight and
    // its undo.
    EXPECT_EQ(events.statusChanged, 1);
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Read(u"Status"), 1);
    EXPECT_EQ(Read(u"PatternColor", {1}), 0x00FF00);
    EXPECT_EQ(Read(u"Count", {2}), 4) << "the results came back with it";
    EXPECT_EQ(Levels(), shown);
    EXPECT_EQ(events.statusChanged, 2);

    // Display off is a step of its own.
    Write(u"Status", 0);
    EXPECT_EQ(Levels(), none);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Read(u"Status"), 1);
    EXPECT_EQ(Levels(), shown);
    // The sink is a local of this test and the control outlives it, so it has to be detached
    // before the test ends.
    control_.SetEventSink(nullptr);
}

TEST_F(SummaryHighlightTest, AbstractNarrowsThePanesToTheHighlightedParagraphs) {
    Open(u"文書の編集と文書の印刷を説明します。");
    NewParagraph(u"今日は晴れ。");
    NewParagraph(u"罫線と文書の表示と文書の編集を変更します。");
    Write(u"RateUnit", 2);
    Write(u"Rate", 2);
    ASSERT_EQ(Method(u"Abstract"), 0);
    EXPECT_EQ(Read(u"Status"), 2);
    EXPECT_TRUE(PanesAbstract());
    // The two best results lie in the first and the last paragraph; the end of the text stays shown.
    const std::u16string body = State().body;
    // The expected ranges are derived from where the paragraphs start. With one unit for each
    // break, the second paragraph starts at 19 and the third at 26, and last is 47. The picked-out
    // ranges are then 0 to 18, 26 to 46 and 47 to 47, and the middle paragraph, 19 to 25, is
    // hidden.
    const auto second = static_cast<int32_t>(body.find(u'今'));
    const auto third = static_cast<int32_t>(body.find(u'罫'));
    const auto last = static_cast<int32_t>(body.size()) - 1;
    const std::vector<std::pair<int32_t, int32_t>> picked = PickedOut();
    ASSERT_FALSE(picked.empty());
    // The range takes in the paragraph's break, which stands just before the second paragraph.
    EXPECT_EQ(picked.front(), std::make_pair(0, second - 1));
    EXPECT_EQ(picked.back(), std::make_pair(last, last));
    EXPECT_NE(std::find(picked.begin(), picked.end(), std::make_pair(third, last - 1)), picked.end());
    // Undo and redo take the ranges and the panes' view back and forth together.
    CUndoJournal& journal = *control_.GetUndoJournal();
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Read(u"Status"), 0);
    EXPECT_FALSE(PanesAbstract());
    EXPECT_TRUE(PickedOut().empty());
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(Read(u"Status"), 2);
    EXPECT_TRUE(PanesAbstract());
    // The redo has to bring back exactly the ranges recorded before the undo, not merely some
    // narrowing.
    EXPECT_EQ(PickedOut(), picked);

    // Highlight ends the narrowing; an abstract of every result narrows nothing.
    ASSERT_EQ(Method(u"Highlight"), 0);
    EXPECT_EQ(Read(u"Status"), 1);
    // The highlight replaces the abstract as the display, so the panes' view and the ranges have
    // to go together. Ranges left behind would describe a view that is no longer shown.
    EXPECT_FALSE(PanesAbstract());
    EXPECT_TRUE(PickedOut().empty());
    Write(u"Rate", 3);
    ASSERT_EQ(Method(u"Abstract"), 0);
    // Status tells which display was asked for, not whether the panes are narrowed: it reads 2
    // although nothing is hidden.
    EXPECT_EQ(Read(u"Status"), 2) << "all selected";
    EXPECT_FALSE(PanesAbstract());
    EXPECT_TRUE(PickedOut().empty());
    Write(u"Status", 0);
    EXPECT_EQ(Read(u"Status"), 0);
}

TEST_F(SummaryHighlightTest, APaneInTheAbstractViewRefusesTheDisplays) {
    Open(kFourSentences);
    // Sets the view on the panes directly, without a summary. The refusals below can then come
    // from the panes' state alone.
    control_.GetPanes()->ShowSummaryPick(true);
    const ControlState before = State();
    EXPECT_EQ(Method(u"Highlight"), kPaneInAbstractView);
    EXPECT_EQ(Method(u"Abstract"), kPaneInAbstractView);
    // The refusal comes before the ranking, so a refused call does not cost an engine run.
    EXPECT_EQ(Summary().EngineRuns(), 0);
    EXPECT_EQ(State(), before);
}

TEST_F(SummaryHighlightTest, TheGreyFollowsTheViewAndTheSwitch) {
    Open(u"");
    struct Case {
        bool grayout;
        std::optional<CSmIFace::GreyView> view;
        int32_t code;
        plat::gfx::Colour grey;
    };
    // With the switch on, the result is 0 and the grey is 0x808080, unless the view's first field
    // is 1. In that case a background of 0xFFFFFF gives 0xC0C0C0, and one of 0xC0C0C0 gives
    // 0xFFFFFF, so that the text does not vanish into it. With the switch off, the result is 1 and
    // the view's third field is handed back.
    const Case cases[] = {
        {true, std::nullopt, 0, 0x808080},
        {true, CSmIFace::GreyView{2, 0xFFFFFF, 0}, 0, 0x808080},
        {true, CSmIFace::GreyView{1, 0xC0C0C0, 0}, 0, 0xFFFFFF},
        {true, CSmIFace::GreyView{1, 0xFFFFFF, 0}, 0, 0xC0C0C0},
        {false, CSmIFace::GreyView{1, 0xFFFFFF, 0x123456}, 1, 0x123456},
        {false, std::nullopt, 1, 0x777777},
    };
    for (const Case& c : cases) {
        Write(u"Grayout", c.grayout ? 1 : 0);
        // A value that no case with a view produces. It shows that the call leaves the colour
        // alone when the switch is off and there is no view.
        plat::gfx::Colour grey = 0x777777;
        // An absent view is passed as a null pointer, which the call has to accept.
        EXPECT_EQ(Summary().GetGreyColour(c.view ? &*c.view : nullptr, grey), c.code);
        EXPECT_EQ(grey, c.grey) << c.grayout << " " << c.view.has_value();
    }
}

TEST_F(SummaryHighlightTest, TheCopyRangesAreTheHighlightedRunsOrTheSelectedResults) {
    Open(kFourSentences);
    ASSERT_EQ(Method(u"Highlight"), 0);
    std::vector<CSmIFace::SummaryRange> runs;
    // Mode 1 collects the stretches of highlighted units as they stand in the body, and mode 2,
    // below, the selected sentences of the ranking.
    ASSERT_EQ(Summary().CollectResultRanges(runs, 1), 0);
    std::vector<CSmIFace::SummaryRange> results;
    ASSERT_EQ(Summary().CollectResultRanges(results, 2), 0);
    // Each run covers exactly the units that carry a level.
    const std::vector<int32_t> levels = Levels();
    std::vector<int32_t> covered(levels.size(), 0);
    for (const CSmIFace::SummaryRange& run : runs) {
        EXPECT_EQ(run.value, 0);
        // The end is exclusive, unlike that of the abstract ranges.
        for (int32_t pos = run.first; pos < run.end; ++pos) covered[static_cast<size_t>(pos)] = 1;
    }
    // The direct comparison works because the level here is 0 or 1, the same two values covered
    // uses.
    EXPECT_EQ(covered, levels);
    // The two selected results in text order, each from its first unit to the unit after its last.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LT(results[0].first, results[1].first);
    const std::vector<int32_t>& map = Summary().PositionMap();
    for (const CSmIFace::SummaryRange& range : results) {
        // The default rate selects two of the four sentences, so a match has to lie among the
        // first two results. A range is tied to its result by the index kept in value, since text
        // order and rank order may differ.
        const auto found = std::find_if(Summary().Results().begin(), Summary().Results().begin() + 2,
                                        [&](const CSmIFace::ResultSpan& span) { return span.index == range.value; });
        ASSERT_NE(found, Summary().Results().begin() + 2);
        EXPECT_EQ(range.first, map[static_cast<size_t>(found->start)]);
        // The end is the mapped position of the unit after the sentence, not the last unit's
        // position plus one. The map is thus read one entry beyond the result.
        EXPECT_EQ(range.end, map[static_cast<size_t>(found->start + found->length)]);
    }
}

TEST_F(SummaryHighlightTest, SelectAllSelectsTheHighlightedRuns) {
    Open(u"文書の編集と文書の印刷を説明します。");
    NewParagraph(u"今日は晴れ。");
    NewParagraph(u"罫線と文書の表示と文書の編集を変更します。");
    Write(u"RateUnit", 2);
    Write(u"Rate", 2);
    ASSERT_EQ(Method(u"Highlight"), 0);
    std::vector<CSmIFace::SummaryRange> runs;
    ASSERT_EQ(Summary().CollectResultRanges(runs, 1), 0);
    // The runs are counted before SelectAll so that the number of selected ranges below can be
    // compared with it: one range for each run.
    ASSERT_EQ(runs.size(), 2u) << "two sentences in two paragraphs";
    EXPECT_EQ(Method(u"SelectAll"), 0);
    kelto::CMacroValue count;
    Get(*ranges_, u"Count", count);
    EXPECT_EQ(count.ToLong(), 2);
    // The summary remembers that its selection was made; the next display has to clear this mark.
    EXPECT_TRUE(Summary().TestStatus(kSummarySelectAllDone));
    // The next highlight joins SelectAll's undo step and ends the mark.
    Write(u"Rate", 3);
    ASSERT_EQ(Method(u"Highlight"), 0);
    EXPECT_FALSE(Summary().TestStatus(kSummarySelectAllDone));
}

TEST_F(SummaryHighlightTest, RespectParagraphRaisesTheHeadings) {
    // The last paragraph becomes a heading of rank 1.
    Open(u"文書の編集と文書の印刷を説明します。");
    NewParagraph(u"罫線と表の変更です。");
    // The rank goes to the paragraph with the caret, which is the last one because its text has
    // just been typed there.
    ASSERT_EQ(CRankOp(control_).SetRank(1), 1);
    Write(u"RateUnit", 2);
    Write(u"Rate", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    // Looked up in the extracted text, since the results' starts count there and not in the body.
    const int32_t heading = static_cast<int32_t>(Summary().ExtractedText().find(u'罫'));
    EXPECT_LT(Summary().Results()[0].start, heading) << "unweighed, the first sentence is best";
    Write(u"RespectParagraph", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    // Neither body nor rate has changed, but the option alters the weights, so the old ranking
    // cannot be reused.
    EXPECT_EQ(Summary().EngineRuns(), 2);
    EXPECT_EQ(Summary().Results()[0].start, heading);
}

// Characters whose resolved size stands out from the body's base format weigh their sentence up.
TEST_F(SummaryHighlightTest, RespectCharacterRaisesTheLargeCharacters) {
    Open(u"文書の編集と文書の印刷を説明します。");
    NewParagraph(u"罫線と表の変更です。");
    Write(u"RateUnit", 2);
    Write(u"Rate", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    const int32_t second = static_cast<int32_t>(Summary().ExtractedText().find(u'罫'));
    ASSERT_LT(Summary().Results()[0].start, second) << "unweighed, the first sentence is best";
    // The second paragraph's characters at many times the base size.
    CTextStore& body = Body();
    // The sentence was found in the extracted text, but attributes are set by body position, so
    // its start has to go through the map.
    const int32_t first = Summary().PositionMap()[static_cast<size_t>(second)];
    // All units from there to the end of the text, without the end mark.
    const int32_t count = body.GetCount() - 1 - first;
    std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
    // The records are read first and written back changed, so that attributes other than those set
    // in the loop keep their values.
    ASSERT_EQ(body.GetCharAttrs(first, count, records.data()), count);
    for (CTextAttrRecord& record : records) {
        record.CharSize = 30000;
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    ASSERT_NE(body.SetCharAttrs(first, count, records.data()), 0);
    Write(u"RespectCharacter", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    EXPECT_EQ(Summary().EngineRuns(), 2);
    // The weight of the large characters is enough to move the second sentence ahead of the first.
    EXPECT_EQ(Summary().Results()[0].start, second);
}

// A page-style change in the body (a range item of kind 16) gives the characters behind it the
// page style's character size, and they weigh their sentence up against the document's base.
TEST_F(SummaryHighlightTest, RespectCharacterTakesThePageStyleOfTheCharactersBehindAChange) {
    Open(u"文書の編集と文書の印刷を説明します。");
    NewParagraph(u"罫線と表の変更です。");
    Write(u"RateUnit", 2);
    Write(u"Rate", 1);
    // Switched on before the first run, so that the page style inserted later is what changes the
    // ranking, not the option.
    Write(u"RespectCharacter", 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    const int32_t second = static_cast<int32_t>(Summary().ExtractedText().find(u'罫'));
    ASSERT_LT(Summary().Results()[0].start, second) << "one page layout: the first sentence is best";

    CLayoutStyleSheet& styles = *GetDocumentModel(control_)->GetStyleSheet();
    CPageLayoutStyle large{};
    // Starts from the document's own page layout, so the new style differs from it in the size of
    // the body characters alone.
    DocLayoutToPageStyleFields(styles.DocPageLayout(), large);
    large.Body.CharSize = 30000;
    uint16_t id = 0;
    ASSERT_EQ(styles.AddPageStyle(large, u"大きな文字", &id, 0), 0);
    CParaCursor cursor(GetEditRoot(control_)->GetLayoutState());
    ASSERT_NE(cursor.SelectText(CTextPos::kBodyText), 0);
    // Paragraphs count from 0, so this is the second one, the one that has to become the best.
    ASSERT_EQ(cursor.SeekPara(1), 1);
    int32_t count = 0;
    // The item carries the id that AddPageStyle gave out, so the style has to be in the sheet
    // before this call.
    ASSERT_EQ(cursor.InsertItemParagraph(16, id, 0, nullptr, 0, &count), 1);
    ASSERT_EQ(Method(u"Highlight"), 0);
    // Searched for again instead of reusing second, because the inserted item may shift the
    // extracted text.
    const int32_t moved = static_cast<int32_t>(Summary().ExtractedText().find(u'罫'));
    EXPECT_EQ(Summary().Results()[0].start, moved);
}

}  // namespace
}  // namespace vlk
