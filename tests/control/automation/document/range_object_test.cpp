// The range object's own members (IRange) by member name over a laid-out body text of three
// paragraphs: the text in its forms, the clear's answers for the dispatcher's codes, release
// from the list, the correction members, the code conversion's early answers and the caret moves
// to the range's ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/page_style_boundaries.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "control/view/print/document_printer.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/pdf_text_boxes.h"
#include "tests/control/tablerows/ruled_table_text.h"

namespace vlk::range_object_test {
namespace {

constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr int32_t kNoCorrection = 0x010101F6;
constexpr int32_t kUnderlineStyle = 1;

using Object = plat::ComPtr<kelto::CDispatchPart>;
using Arguments = std::initializer_list<kelto::CMacroArgSpec>;

// A dispatcher that records the codes it is asked for and answers with a fixed finer code.
class CRecordingCommands final : public IRangeCommandSite {
public:
    int RunRangeCommand(CEditPublic&, const CRangeUnit&, int32_t code, CRangeCommandRecord* record) override {
        codes.push_back(code);
        if (record != nullptr) {
            value = record->value.value;
            record->result = status;
        }
        return status == range_result::kDone ? 1 : 0;
    }
    int RunListCommand(CEditPublic&, int32_t, CRangeCommandRecord*) override { return 0; }

    std::vector<int32_t> codes;
    int32_t value = 0;
    int32_t status = range_result::kDone;
};

class RangeObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"abc\rdefg\rhij");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    CEditPublic& Root() { return *GetEditRoot(engine_.Control()); }
    CEditRange& List() { return Root().GetRanges(); }

    // Lists a range of characters over [start, end) of the body and hands out its object.
    Object ListSpan(int32_t start, int32_t end) {
        EXPECT_EQ(List().AddSpan(CTextPos::kBodyText, start, end, CRangeUnit::kTypeCharacters), 1);
        const CRangeUnit* unit = List().GetItem(List().GetCount() - 1);
        return unit != nullptr ? Object(CRangeObject::FaceOf(engine_.Control(), *unit)) : nullptr;
    }

    // IsExecutable 3 over a listed span, with the command's second word when flag is not -1.
    std::optional<double> CharacterFieldTest(int32_t start, int32_t end, int32_t flag) {
        const Object range = ListSpan(start, end);
        if (!range) return std::nullopt;
        kelto::MacroArray command;
        kelto::CMacroValue index;
        kelto::CMacroValue element;
        for (const int32_t value : {3, flag}) {
            if (value < 0) break;
            index.SetLong(static_cast<int32_t>(command.Count()));
            element.SetLong(value);
            command.Store({&index, 1}, element);
        }
        const std::optional<double> answer =
            Number(*range, u"IsExecutable", kMethod, {kelto::CMacroArgSpec().SetArray(&command)});
        EXPECT_NE(Number(*range, u"Release", kMethod).value_or(0), 0);
        return answer;
    }

    // Lists a box range with corners at item `left` of line `top` and item `right` of line
    // `bottom` of the body and hands out its object.
    Object ListBox(int32_t top, int32_t left, int32_t bottom, int32_t right) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(Root());
        if (unit == nullptr) return nullptr;
        CTextPos anchor;
        anchor.Line = top;
        anchor.Item = left;
        CTextPos extent;
        extent.Line = bottom;
        extent.Item = right;
        unit->Begin(CRangeUnit::kTypeRectangle, anchor, extent);
        EXPECT_EQ(unit->Finish(false), 1);
        const CRangeUnit* listed = unit.get();
        EXPECT_TRUE(List().Append(std::move(unit)));
        return Object(CRangeObject::FaceOf(engine_.Control(), *listed));
    }
    // ReplaceStyleAll(32 attribute values, Style, EnableStop, StyleDetail) that makes the runs
    // of the style bold; its code.
    static int32_t ReplaceStyleToBold(kelto::CDispatchPart& range, int32_t style, bool enableStop) {
        constexpr size_t kBoldArgument = 30;
        std::vector<kelto::CMacroArgSpec> specs(35);
        specs[kBoldArgument] = test::Bool(true);
        specs[32] = test::Long(style);
        specs[33] = test::Bool(enableStop);
        kelto::CMacroArgs frame(static_cast<uint16_t>(specs.size()));
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        frame.SetFromSpecs(pointers);
        kelto::CMacroValue result;
        range.InvokeByDispid(range.GetDispidOfName(u"ReplaceStyleAll"), u"ReplaceStyleAll", kMethod, frame, result);
        EXPECT_EQ(result.GetType(), kelto::macro_type::kLong);
        return result.ToLong();
    }
    // The body's bold characters.
    std::vector<int32_t> BoldCharacters() {
        const int32_t count = engine_.Body()->GetCount() - 1;
        std::vector<int32_t> bold;
        std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
        EXPECT_EQ(engine_.Body()->GetCharAttrs(0, count, records.data()), count);
        for (int32_t i = 0; i < count; ++i) {
            if (records[static_cast<size_t>(i)].GetSwitch(CTextAttrRecord::kBoldShift) == 1) bold.push_back(i);
        }
        return bold;
    }
    // The count of the document's search result object.
    std::optional<double> ReplaceCount() {
        kelto::CMacroValue searchResult;
        Call(document_->DispatchPart(), u"SearchResult", kGet, {}, searchResult);
        auto* resultObject = static_cast<kelto::CDispatchPart*>(searchResult.GetObject());
        if (resultObject == nullptr) return std::nullopt;
        return Number(*resultObject, u"ReplaceCount", kGet);
    }
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(engine_.Body()->GetCount() - 1), u'\0');
        EXPECT_EQ(engine_.Body()->GetChars(0, static_cast<int32_t>(units.size()), units.data()),
                  static_cast<int32_t>(units.size()));
        return units;
    }

    static void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments,
                     kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    static std::optional<double> Number(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                                        Arguments arguments = {}) {
        kelto::CMacroValue result;
        Call(part, name, flags, arguments, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToDouble();
    }
    static std::u16string Text(const kelto::CMacroValue& value) {
        kelto::CMacroString holder;
        value.ToString(holder);
        return std::u16string(holder.View());
    }
    // GetString's answer as its strings: one for a plain string, one per element for an array.
    static std::optional<std::vector<std::u16string>> StringsOf(kelto::CDispatchPart& range, Arguments form) {
        kelto::CMacroValue result;
        Call(range, u"GetString", kMethod, form, result);
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        std::vector<std::u16string> strings;
        if (result.GetType() == kelto::macro_type::kArray) {
            result.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) { strings.push_back(Text(element)); });
        } else {
            strings.push_back(Text(result));
        }
        return strings;
    }
    // Whether the call raises the runtime's not-implemented error.
    static bool NotImplemented(kelto::CDispatchPart& part, const char16_t* name, Arguments arguments = {}) {
        try {
            kelto::CMacroValue result;
            Call(part, name, kMethod, arguments, result);
        } catch (const kelto::CMacroException& e) {
            kelto::ResetMacroError();
            return e.GetError().code == kelto::MacroErrorCode::kNotImplemented;
        }
        return false;
    }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
};

using Strings = std::vector<std::u16string>;

TEST_F(RangeObjectTest, GetStringGivesTheTextInEachForm) {
    // From "b" in the first paragraph to "h" in the third: three rows.
    const Object range = ListSpan(1, 10);
    ASSERT_TRUE(range);
    EXPECT_EQ(StringsOf(*range, {}), (Strings{u"bc\ndefg\nh"}));
    EXPECT_EQ(StringsOf(*range, {test::Short(1)}), (Strings{u"bc", u"defg", u"h"}));
    EXPECT_EQ(StringsOf(*range, {test::Short(5)}), (Strings{u"bc", u"defg", u"h"}));
    EXPECT_EQ(StringsOf(*range, {test::Short(3)}), (Strings{u"bcdefgh"}));

    // Within one row.
    EXPECT_NE(Number(*range, u"Release", kMethod).value_or(0), 0);
    const Object inner = ListSpan(5, 7);
    EXPECT_EQ(StringsOf(*inner, {test::Short(1)}), (Strings{u"ef"}));
    EXPECT_EQ(StringsOf(*inner, {test::Short(2)}), (Strings{u"ef"}));
}

TEST_F(RangeObjectTest, GetStringForm4FlagsTheCharactersThatCarryFormatting) {
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    ASSERT_EQ(engine_.Body()->SetCharAttrs(5, 1, &bold), 1);  // the "e"
    const Object range = ListSpan(2, 6);
    kelto::CMacroValue result;
    Call(*range, u"GetString", kMethod, {test::Short(4)}, result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    kelto::MacroArray* keys = result.GetArray();
    const kelto::CMacroValue* strings = keys->Find(std::u16string(u"文字列"));
    const kelto::CMacroValue* flags = keys->Find(std::u16string(u"属性ﾌﾗｸﾞ"));
    ASSERT_TRUE(strings != nullptr && flags != nullptr);
    std::vector<std::u16string> rows;
    strings->GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& row) { rows.push_back(Text(row)); });
    EXPECT_EQ(rows, (Strings{u"c", u"de"}));
    std::vector<std::vector<bool>> rowFlags;
    flags->GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& row) {
        rowFlags.emplace_back();
        row.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& flag) { rowFlags.back().push_back(flag.ToBool()); });
    });
    EXPECT_EQ(rowFlags, (std::vector<std::vector<bool>>{{false}, {false, true}}));
}

// A box range's segments are its rows: the characters of each line that begin inside its band of
// columns, whichever corner the box was drawn from. A line too short for the band gives an empty
// row (left out of form 3, an empty line of the default form).
TEST_F(RangeObjectTest, GetStringReadsABoxRangeRowByRow) {
    const struct {
        const char16_t* body;
        int32_t top, left, bottom, right;
        std::optional<kelto::CMacroArgSpec> form;
        Strings strings;
    } cases[] = {
        {u"abcd\refgh\rijkl", 0, 1, 2, 3, test::Short(1), {u"bc", u"fg", u"jk"}},
        {u"abcd\refgh\rijkl", 2, 3, 0, 1, test::Short(1), {u"bc", u"fg", u"jk"}},
        {u"abcd\refgh\rijkl", 0, 1, 2, 3, test::Short(3), {u"bc", u"fg", u"jk"}},
        {u"abcd\refgh\rijkl", 0, 1, 2, 3, test::Short(5), {u"bc", u"fg", u"jk"}},
        {u"abcd\refgh\rijkl", 0, 1, 2, 3, std::nullopt, {u"bc\r\nfg\r\njk"}},
        {u"abcd\refgh\rijkl", 1, 0, 2, 4, test::Short(1), {u"efgh", u"ijkl"}},
        {u"abcd\re\rijkl", 0, 1, 2, 3, test::Short(1), {u"bc", u"", u"jk"}},
        {u"abcd\re\rijkl", 0, 1, 2, 3, test::Short(3), {u"bc", u"jk"}},
        {u"abcd\re\rijkl", 0, 1, 2, 3, std::nullopt, {u"bc\r\n\r\njk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << c.left << c.bottom << c.right << " " << c.strings.size());
        engine_.SetBodyText(c.body);
        const Object box = ListBox(c.top, c.left, c.bottom, c.right);
        ASSERT_TRUE(box);
        EXPECT_EQ(Number(*box, u"Unit", kGet), 5);
        const auto strings = c.form ? StringsOf(*box, {*c.form}) : StringsOf(*box, {});
        EXPECT_EQ(strings, c.strings);
        EXPECT_NE(Number(*box, u"Release", kMethod).value_or(0), 0);
    }
}

// Form 4 of a box range: a string and a flag per character for each row.
TEST_F(RangeObjectTest, GetStringForm4FlagsABoxRangesRows) {
    engine_.SetBodyText(u"abcd\refgh\rijkl");
    CTextAttrRecord bold = CTextAttrRecord::Blank();
    bold.SetBold(true);
    ASSERT_NE(engine_.Body()->SetCharAttrs(7, 1, &bold), 0);  // the "g" of the second row
    const Object box = ListBox(0, 1, 2, 3);
    ASSERT_TRUE(box);
    kelto::CMacroValue result;
    Call(*box, u"GetString", kMethod, {test::Short(4)}, result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
    Strings rows;
    result.GetArray()->Slot(std::u16string(u"文字列")).GetArray()->ForEach(
        [&](const kelto::MacroArray::Key&, const kelto::CMacroValue& row) { rows.push_back(Text(row)); });
    EXPECT_EQ(rows, (Strings{u"bc", u"fg", u"jk"}));
    std::vector<std::vector<bool>> flags;
    result.GetArray()->Slot(std::u16string(u"属性ﾌﾗｸﾞ")).GetArray()->ForEach(
        [&](const kelto::MacroArray::Key&, const kelto::CMacroValue& row) {
            flags.emplace_back();
            row.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& flag) {
                flags.back().push_back(flag.ToBool());
            });
        });
    EXPECT_EQ(flags, (std::vector<std::vector<bool>>{{false, false}, {false, true}, {false, false}}));
}

// ReplaceStringAll over a box range replaces inside its rows only, all in one undo step; a hit
// that the band's edge cuts stays.
TEST_F(RangeObjectTest, ReplaceStringAllOverABoxRangeWalksItsRows) {
    const struct {
        const char16_t* search;
        const char16_t* replacement;
        int32_t count;
        const char16_t* after;
    } cases[] = {
        {u"ba", u"XYZ", 3, u"aXYZb\raXYZb\raXYZb"},
        {u"b", u"", 3, u"aab\raab\raab"},
        {u"ab", u"Q", 0, u"abab\rabab\rabab"},
    };
    engine_.Control().SetAutomationObjects(document_->GetDispatch(), nullptr);
    CUndoJournal& journal = *engine_.Control().GetUndoJournal();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count);
        engine_.SetBodyText(u"abab\rabab\rabab");
        const int32_t undoSteps = journal.GetUndoCount();
        const Object box = ListBox(0, 1, 2, 3);
        ASSERT_TRUE(box);
        EXPECT_EQ(Number(*box, u"ReplaceStringAll", kMethod,
                         {test::Text(c.search), test::Text(c.replacement), test::Bool(false), test::Bool(false)}),
                  0);
        EXPECT_EQ(BodyUnits(), c.after);
        EXPECT_EQ(ReplaceCount(), c.count);
        EXPECT_EQ(journal.GetUndoCount() - undoSteps, c.count > 0 ? 1 : 0);
        if (c.count > 0) {
            ASSERT_EQ(journal.Undo(), 1);
            EXPECT_EQ(BodyUnits(), u"abab\rabab\rabab");
        }
        List().Release(0);
    }
    engine_.Control().SetAutomationObjects(nullptr, nullptr);
}

TEST_F(RangeObjectTest, ClearMapsTheDispatchersCodeAndRunsNothingForOtherTargetsAndOverlaySetPassesItsMode) {
    CRecordingCommands commands;
    Root().SetRangeCommandSite(&commands);
    const Object range = ListSpan(1, 3);
    const struct {
        int32_t status;
        int32_t answer;
    } cases[] = {{1, 0}, {-97, 0x01010130}, {-95, 0x0101012E}, {-92, 0x010100FB},
                 {-91, 0x010100FB}, {-90, 0x010100FA}, {-19, 0}, {-5, 0x01010001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        commands.status = c.status;
        commands.codes.clear();
        EXPECT_EQ(Number(*range, u"Clear", kMethod, {test::Short(2)}), c.answer);
        EXPECT_EQ(commands.codes, std::vector<int32_t>{range_command::kClearText});
    }
    commands.codes.clear();
    for (const int16_t target : {0, 5, -1}) static_cast<void>(Number(*range, u"Clear", kMethod, {test::Short(target)}));
    EXPECT_TRUE(commands.codes.empty());

    // The overlay passes its mode and answers the command's result word.
    commands.status = 0x01011234;
    EXPECT_EQ(Number(*range, u"OverlaySet", kMethod, {test::Short(2)}), 0x01011234);
    EXPECT_EQ(commands.codes, (std::vector<int32_t>{range_command::kOverlay}));
    EXPECT_EQ(commands.value, 2);
    Root().SetRangeCommandSite(nullptr);
}

TEST_F(RangeObjectTest, ReleaseTakesTheRangeOffTheListAndTheKeptObjectAnswersEmpty) {
    const Object first = ListSpan(0, 2);
    const Object second = ListSpan(5, 7);
    EXPECT_NE(Number(*first, u"Release", kMethod).value_or(0), 0) << "True";
    EXPECT_EQ(List().GetCount(), 1);
    EXPECT_EQ(List().GetSavedCount(), 0) << "released, not saved for revival";
    EXPECT_FALSE(Number(*first, u"Release", kMethod).has_value());
    EXPECT_FALSE(Number(*first, u"Unit", kGet).has_value());
    EXPECT_EQ(Number(*second, u"StartColumn", kGet), 2);

    // A range taken off the list to the saved list is no longer listed.
    ASSERT_TRUE(List().MoveLastToSaved());
    EXPECT_EQ(Number(*second, u"Release", kMethod), 0) << "False";
}

TEST_F(RangeObjectTest, CorrectionMembersWithoutMarks) {
    const Object range = ListSpan(1, 6);
    EXPECT_EQ(Number(*range, u"CorrectionDelete", kMethod), kNoCorrection);
    EXPECT_EQ(Number(*range, u"CancelCorrection", kMethod), 1);
}

// The correction members over a box range see the marks of its rows only: a box over the whole
// lines cancels the insertion mark of the second row (its text goes with it), a box beside the
// mark finds none. Every box is drawn anew over the text as it then is.
TEST_F(RangeObjectTest, CorrectionMembersOverABoxRangeSeeItsRowsMarks) {
    const struct {
        int32_t left, right;
        int32_t cancelled;
        int32_t deleted;  // CorrectionDelete before the cancel
        const char16_t* after;
    } cases[] = {
        {0, 8, 1, -1, u"abcd\refgh\rijkl"},
        {2, 4, 1, kNoCorrection, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        engine_.SetBodyText(u"abcd\refgh\rijkl");
        CParaCursor cursor(Root().GetLayoutState());
        ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
        ASSERT_GE(cursor.SeekCharIndex(6), 0);
        ASSERT_GT(cursor.InsertCorrectionInsertion(6, 2, u"XY", true), 0);  // after the "e"
        Root().SyncViewState();
        const std::u16string marked = BodyUnits();
        const Object box = ListBox(0, c.left, 2, c.right);
        ASSERT_TRUE(box);
        if (c.deleted == -1) {
            EXPECT_TRUE(NotImplemented(*box, u"CorrectionDelete"));
        } else {
            EXPECT_EQ(Number(*box, u"CorrectionDelete", kMethod), c.deleted);
        }
        EXPECT_EQ(Number(*box, u"CancelCorrection", kMethod), c.cancelled);
        EXPECT_EQ(BodyUnits(), c.after != nullptr ? std::u16string(c.after) : marked);
        List().Release(0);
    }
}

TEST_F(RangeObjectTest, ConvertCodeAnswersZeroWhenNothingIsAskedAndWhenItConverts) {
    const Object range = ListSpan(1, 3);
    const std::u16string before = BodyUnits();
    EXPECT_EQ(Number(*range, u"ConvertCode", kMethod, {test::Short(0), test::Short(0)}), 0);
    EXPECT_EQ(BodyUnits(), before);
    EXPECT_EQ(Number(*range, u"ConvertCode", kMethod, {test::Short(2)}), 0);
}

TEST_F(RangeObjectTest, TheCaretGoesToTheRangesEnds) {
    const Object range = ListSpan(1, 6);
    CEditCaret& caret = Root().GetCaret();
    kelto::CMacroValue result;
    Call(*range, u"EndOfRange", kMethod, {}, result);
    EXPECT_EQ(caret.GetCharIndex(), 6);
    Call(*range, u"StartOfRange", kMethod, {}, result);
    EXPECT_EQ(caret.GetCharIndex(), 1);
    Call(*range, u"xvlEndOfRange", kMethod, {}, result);
    EXPECT_EQ(caret.GetCharIndex(), 5);
}

// ReplaceStyleAll(32 attribute values, Style, EnableStop, StyleDetail) restyles the runs of the
// style inside the range only, as one undo step.
TEST_F(RangeObjectTest, ReplaceStyleAllRestylesTheRunsInsideTheRange) {
    constexpr int32_t kBoldStyle = 15;
    // Underlined: "b", "ef" and "i" of "abc\rdefg\rhij".
    const auto underline = [this] {
        CTextAttrRecord record = CTextAttrRecord::Blank();
        record.SetUnderLine(1);
        for (const auto& [first, count] : {std::pair{1, 1}, std::pair{5, 2}, std::pair{10, 1}}) {
            const std::vector<CTextAttrRecord> records(static_cast<size_t>(count), record);
            ASSERT_NE(engine_.Body()->SetCharAttrs(first, count, records.data()), 0);
        }
    };
    const struct {
        int32_t start, end;
        int32_t style;
        bool enableStop;
        int32_t count;
        std::vector<int32_t> bold;
    } cases[] = {
        {0, 12, kUnderlineStyle, false, 3, {1, 5, 6, 10}},
        {4, 8, kUnderlineStyle, true, 1, {5, 6}},  // argument 33 stops on Esc; the walk stays forward
        {6, 11, kUnderlineStyle, false, 2, {6, 10}},  // a run cut by the range's start
        {2, 5, kUnderlineStyle, false, 0, {}},
        {0, 12, kBoldStyle, false, 0, {}},
    };
    // The control hands its document object to the range, as the assembled control does.
    engine_.Control().SetAutomationObjects(document_->GetDispatch(), nullptr);
    CUndoJournal& journal = *engine_.Control().GetUndoJournal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        engine_.SetBodyText(u"abc\rdefg\rhij");
        underline();
        const int32_t undoSteps = journal.GetUndoCount();
        const Object range = ListSpan(c.start, c.end);
        ASSERT_TRUE(range);
        EXPECT_EQ(ReplaceStyleToBold(*range, c.style, c.enableStop), 0);
        EXPECT_EQ(BoldCharacters(), c.bold);
        EXPECT_EQ(journal.GetUndoCount() - undoSteps, c.count > 0 ? 1 : 0);
        EXPECT_EQ(ReplaceCount(), c.count);
        EXPECT_NE(Number(*range, u"Release", kMethod).value_or(0), 0);
    }
    engine_.Control().SetAutomationObjects(nullptr, nullptr);
}

// ReplaceStyleAll over a box range restyles the runs inside its rows only: a run the band's left
// edge cuts keeps its part outside.
TEST_F(RangeObjectTest, ReplaceStyleAllOverABoxRangeRestylesInsideItsRows) {
    engine_.SetBodyText(u"abcd\refgh\rijkl");
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.SetUnderLine(1);
    for (const auto& [first, count] : {std::pair{0, 3}, std::pair{6, 1}, std::pair{13, 1}}) {
        const std::vector<CTextAttrRecord> records(static_cast<size_t>(count), record);
        ASSERT_NE(engine_.Body()->SetCharAttrs(first, count, records.data()), 0);
    }
    engine_.Control().SetAutomationObjects(document_->GetDispatch(), nullptr);
    const Object box = ListBox(0, 1, 2, 3);
    ASSERT_TRUE(box);
    EXPECT_EQ(ReplaceStyleToBold(*box, kUnderlineStyle, false), 0);
    EXPECT_EQ(BoldCharacters(), (std::vector<int32_t>{1, 2, 6}));
    EXPECT_EQ(ReplaceCount(), 2);
    engine_.Control().SetAutomationObjects(nullptr, nullptr);
}

TEST_F(RangeObjectTest, IsExecutableAnswersTheParagraphRankAndUnknownKinds) {
    const struct {
        int16_t kind;
        int32_t across;  // a range over the three paragraphs
        int32_t inner;   // a range inside "defg"
    } cases[] = {
        {250, 0, 0x010110CC},  // the range must reach past its paragraph group
        {252, 0, 0},           // text paragraphs, neither ruled-line nor marker paragraphs
        {254, 0, 0},           // the start paragraph exists
        {263, 0, 0},
        {700, 0, 0},  // rank commands run in the body text
        {999, 0, 0},  // no command object answers for the kind
        {0, 0, 0},
    };
    // Listed one at a time: a range listed over another merges with it.
    const Object across = ListSpan(1, 10);
    ASSERT_TRUE(across);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Number(*across, u"IsExecutable", kMethod, {test::Short(c.kind)}), c.across);
    }
    EXPECT_NE(Number(*across, u"Release", kMethod).value_or(0), 0);
    const Object inner = ListSpan(5, 7);
    ASSERT_TRUE(inner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Short(c.kind)}), c.inner);
    }
    // An array holds the kind first; empty and boolean commands ask about kind 0.
    kelto::MacroArray command;
    kelto::CMacroValue index;
    kelto::CMacroValue element;
    for (const int32_t value : {250, 7}) {
        index.SetLong(static_cast<int32_t>(command.Count()));
        element.SetLong(value);
        command.Store({&index, 1}, element);
    }
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {kelto::CMacroArgSpec().SetArray(&command)}), 0x010110CC);
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Bool(true)}), 0);
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Text(u"250")}), 0);
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Long(0x10000 + 250)}), 0x010110CC) << "cut to 16 bits";
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {}), 0);
    // Two characters of one paragraph may be evenly spaced (1); the box-row test (253) asks
    // only box ranges.
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Short(1)}), 0);
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Short(253)}), 0);
    // The ruled-cell test (450): the range holds no table line.
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Short(450)}), 16847202);
    // A kind whose command object is not built.
    EXPECT_TRUE(NotImplemented(*inner, u"IsExecutable", {test::Short(701)}));
    EXPECT_EQ(Number(*inner, u"IsExecutable", kMethod, {test::Short(256)}), 0) << "a page style may go there";
}

TEST_F(RangeObjectTest, IsExecutable2257And4TestRubyAndIndexEntriesOverTheRange) {
    const struct {
        int32_t start, end;
        int16_t kind;
        int32_t answer;
    } cases[] = {
        {5, 7, 2, 0},              // plain characters of one paragraph
        {5, 7, 257, 0},            // the base-text checks alone
        {1, 10, 257, 0x01010FD5},  // a paragraph break in the base
        {5, 7, 4, 0},              // an index word
        {1, 10, 4, 0x01010FD5},    // nor over a paragraph break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "-" << c.end << " kind " << c.kind);
        const Object range = ListSpan(c.start, c.end);
        ASSERT_TRUE(range);
        EXPECT_EQ(Number(*range, u"IsExecutable", kMethod, {test::Short(c.kind)}), c.answer);
        EXPECT_NE(Number(*range, u"Release", kMethod).value_or(0), 0);
    }
    // 65 characters are too many for a ruby's base in both modes and for an index word.
    engine_.SetBodyText(std::u16string(65, u'a'));
    const Object longBase = ListSpan(0, 65);
    ASSERT_TRUE(longBase);
    EXPECT_EQ(Number(*longBase, u"IsExecutable", kMethod, {test::Short(2)}), 0x01011194);
    EXPECT_EQ(Number(*longBase, u"IsExecutable", kMethod, {test::Short(257)}), 0x01011194);
    EXPECT_EQ(Number(*longBase, u"IsExecutable", kMethod, {test::Short(4)}), 0x01011C20);
}

TEST_F(RangeObjectTest, IsExecutable3TestsCharacterFieldsOverTheRange) {
    // "ef" made an evenly spaced run (a field of kind 7) starting at 5.
    CParaCursor cursor(Root().GetLayoutState());
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(1), 1);
    ASSERT_GT(cursor.WrapInField(5, 2, 7, 0, 0, nullptr, 0, 0, 0, true), 0);
    const int32_t runEnd = engine_.Body()->GetCount() - 1 - 4;  // before "\rhij"
    const struct {
        int32_t start, end;
        int32_t flag;  // the command's second word; -1 none
        int32_t answer;
    } cases[] = {
        {1, 3, -1, 0},                    // plain characters of one paragraph
        {1, 3, 1, 0},                     // in the body text
        {0, 3, -1, 0},                    // up to the paragraph's last character
        {0, 4, -1, 0},                    // its break too: the end stands on its last line
        {0, runEnd + 2, -1, 0x01010FD5},  // over two paragraphs
        {2, 6, -1, 0x01010FD5},           // from one paragraph into the next
        {4, runEnd - 1, -1, 0},           // an evenly spaced run inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "-" << c.end << " flag " << c.flag);
        EXPECT_EQ(CharacterFieldTest(c.start, c.end, c.flag), c.answer);
    }
}

// In a ruled-table row a piece is tested as far as the cell of its start goes: a range from
// the first cell's text into the second is the first cell's text.
TEST_F(RangeObjectTest, IsExecutable3TakesARowPieceAsFarAsTheCellOfItsStart) {
    std::vector<int32_t> textStarts;
    const std::vector<testing::RuledCell> row = {{0, 8, u"ab", 255, 0, {}}, {8, 16, u"xy", 255, 0, {}}};
    engine_.SetBodyText(u"XY\nZW");
    ASSERT_GT(testing::InsertRuledRow(*engine_.Body(), 3, row, true, &textStarts), 0);
    CTextStore& body = *engine_.Body();
    std::u16string table(static_cast<size_t>(body.GetCount() - 1), u'\0');
    ASSERT_EQ(body.GetChars(0, body.GetCount() - 1, table.data()), body.GetCount() - 1);
    engine_.SetBodyText(table);
    ASSERT_EQ(textStarts.size(), 2u);
    const int32_t first = textStarts[0];
    const int32_t second = textStarts[1];
    const struct {
        int32_t start, end;
        int32_t answer;
    } cases[] = {
        {first, first + 2, 0},       // the first cell's text
        {first + 1, second + 1, 0},  // on into the second cell: up to the first one's end
        {second, second + 2, 0},     // the second cell's text
        {1, first + 1, 0x01010FD5},  // from the line before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "-" << c.end);
        EXPECT_EQ(CharacterFieldTest(c.start, c.end, -1), c.answer);
    }
}

TEST_F(RangeObjectTest, IsExecutable251RefusesARangeThatHoldsAnEvenlySpacedRun) {
    // "ef" made an evenly spaced run (a field of kind 7) starting at 5.
    CParaCursor cursor(Root().GetLayoutState());
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(1), 1);
    ASSERT_GT(cursor.WrapInField(5, 2, 7, 0, 0, nullptr, 0, 0, 0, true), 0);
    ASSERT_EQ(cursor.SeekPara(2), 2);
    const int32_t lastParagraph = cursor.GetParaStart();
    const Object before = ListSpan(1, 3);
    EXPECT_EQ(Number(*before, u"IsExecutable", kMethod, {test::Short(251)}), 0);
    EXPECT_NE(Number(*before, u"Release", kMethod).value_or(0), 0);
    const Object over = ListSpan(4, lastParagraph + 1);
    EXPECT_EQ(Number(*over, u"IsExecutable", kMethod, {test::Short(251)}), 0x01011234);
}

TEST_F(RangeObjectTest, PageLayoutCommandsRefuseWhatTheyCannotDo) {
    // Whole-line spacing needs two paragraph groups.
    const Object inner = ListSpan(5, 7);
    EXPECT_EQ(Number(*inner, u"WholeLineSpacing", kMethod, {test::Double(12.345)}), 0x010110CC);
    EXPECT_NE(Number(*inner, u"Release", kMethod).value_or(0), 0);
    // A page style the document does not have: nothing changes.
    const Object across = ListSpan(1, 10);
    EXPECT_FALSE(NotImplemented(*across, u"ChangePageStyle", {test::Short(1)}));
    EXPECT_EQ(engine_.Body()->GetCount(), 13) << "nothing changed";
    // Over two groups the paragraphs take their line-spacing entries.
    EXPECT_EQ(Number(*across, u"WholeLineSpacing", kMethod, {test::Double(120)}), 0);
    EXPECT_GT(engine_.Body()->GetCount(), 13);
}

TEST_F(RangeObjectTest, ChangePageStyleSetsTheStyleOnTheParagraphsAsOneUndoStep) {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 1, 1, 1);
    CDocumentModel* model = GetDocumentModel(engine_.Control());
    ASSERT_EQ(CreateHeaderFooterStores(style.HeaderFooter, *model->GetTextStores()), 1);
    uint16_t id = 0;
    ASSERT_EQ(model->GetStyleSheet()->AddPageStyle(style, u"表紙", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    const auto styleOf = [&](int32_t paragraph) {
        CPageStyleBoundaries boundaries(Root());
        EXPECT_EQ(boundaries.SelectText(CTextPos::kBodyText), 1);
        return boundaries.StyleInForceAt(paragraph);
    };

    // "defg" alone: a boundary of the style before it, one of the document's layout after it.
    const Object middle = ListSpan(5, 7);
    ASSERT_FALSE(NotImplemented(*middle, u"ChangePageStyle", {test::Short(static_cast<int16_t>(id))}));
    const int32_t changed = engine_.Body()->GetCount();
    EXPECT_GT(changed, 13);
    EXPECT_EQ(styleOf(0), 0);
    EXPECT_EQ(styleOf(2), id) << "the paragraph behind the first boundary";
    EXPECT_EQ(styleOf(4), 0) << "the last paragraph, behind the second";
    // Once more over the same paragraph: nothing new, and no step of its own.
    CParaCursor cursor(Root().GetLayoutState());
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(2), 2);
    const int32_t styled = cursor.GetParaStart();
    const Object again = ListSpan(styled + 1, styled + 2);
    ASSERT_FALSE(NotImplemented(*again, u"ChangePageStyle", {test::Short(static_cast<int16_t>(id))}));
    EXPECT_EQ(engine_.Body()->GetCount(), changed);

    // One undo step takes both boundaries back.
    CUndoJournal* journal = engine_.Control().GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(engine_.Body()->GetCount(), 13);
    EXPECT_EQ(styleOf(1), 0);

    // Set again and taken off (0): both boundaries go, the text is as it was.
    const Object once = ListSpan(5, 7);
    ASSERT_FALSE(NotImplemented(*once, u"ChangePageStyle", {test::Short(static_cast<int16_t>(id))}));
    ASSERT_EQ(cursor.SelectText(CTextPos::kBodyText), 1);
    ASSERT_EQ(cursor.SeekPara(2), 2);
    const int32_t restyled = cursor.GetParaStart();
    const Object off = ListSpan(restyled + 1, restyled + 2);
    ASSERT_FALSE(NotImplemented(*off, u"ChangePageStyle", {test::Short(0)}));
    EXPECT_EQ(engine_.Body()->GetCount(), 13);
}

TEST_F(RangeObjectTest, ChangePageStyleOverTwoRangesFollowsTheBoundariesTheFirstAdded) {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 1, 1, 1);
    CDocumentModel* model = GetDocumentModel(engine_.Control());
    ASSERT_EQ(CreateHeaderFooterStores(style.HeaderFooter, *model->GetTextStores()), 1);
    uint16_t id = 0;
    ASSERT_EQ(model->GetStyleSheet()->AddPageStyle(style, u"表紙", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    // "abc" and "hij", both listed before either changes.
    const Object first = ListSpan(0, 3);
    const Object last = ListSpan(9, 12);
    ASSERT_FALSE(NotImplemented(*first, u"ChangePageStyle", {test::Short(static_cast<int16_t>(id))}));
    ASSERT_FALSE(NotImplemented(*last, u"ChangePageStyle", {test::Short(static_cast<int16_t>(id))}));
    CPageStyleBoundaries boundaries(Root());
    ASSERT_EQ(boundaries.SelectText(CTextPos::kBodyText), 1);
    std::vector<int32_t> styles;
    std::vector<int32_t> marks;
    for (int32_t p = 0; p < 12 && boundaries.SeekPara(p) == p && boundaries.GetParaStart() >= 0; ++p) {
        marks.push_back(boundaries.BoundaryStyle(p));
        styles.push_back(boundaries.StyleInForceAt(p));
    }
    // A boundary of the style, "abc", a boundary back, "defg", a boundary of the style, "hij".
    EXPECT_EQ(marks, (std::vector<int32_t>{id, -1, 0, -1, id, -1}));
}

TEST_F(RangeObjectTest, PrintOutPrintsTheRangeAndTakesItsPageBreaksBack) {
    const std::filesystem::path target = std::filesystem::path(::testing::TempDir()) / "range_print_out.pdf";
    std::filesystem::remove(target);
    CDocumentPrinter* printer = GetDocumentPrinter(engine_.Control());
    ASSERT_NE(printer, nullptr);
    printer->SetOutputPath(target);
    std::u16string before(13, u'\0');
    ASSERT_EQ(engine_.Body()->GetChars(0, 13, before.data()), 13);
    CEditCaret& caret = Root().GetCaret();
    ASSERT_EQ(caret.MoveToCharIndex(10, 0, 0), 1);

    const Object range = ListSpan(5, 7);
    EXPECT_EQ(Number(*range, u"PrintOut", kMethod, {test::Long(1)}), 0);
    ASSERT_TRUE(std::filesystem::exists(target));
    // The range's paragraph alone on its page.
    if (test_support::PdfToTextAvailable()) {
        std::string printed;
        for (const test_support::PdfWord& word : test_support::ReadPdfWords(target)) printed += word.text;
        EXPECT_EQ(printed, "defg");
    }
    // The breaks set for the print are gone, the journal is empty, the caret where it was.
    std::u16string after(13, u'\0');
    ASSERT_EQ(engine_.Body()->GetCount(), 13);
    ASSERT_EQ(engine_.Body()->GetChars(0, 13, after.data()), 13);
    EXPECT_EQ(after, before);
    EXPECT_EQ(engine_.Control().GetUndoJournal()->GetUndoCount(), 0);
    EXPECT_EQ(caret.GetCharIndex(), 10);
    EXPECT_EQ(StringsOf(*range, {}), (Strings{u"ef"}));
    std::filesystem::remove(target);

    // A range from the first paragraph to the last needs no break.
    EXPECT_NE(Number(*range, u"Release", kMethod).value_or(0), 0);
    const Object whole = ListSpan(0, 12);
    EXPECT_EQ(Number(*whole, u"PrintOut", kMethod), 0);
    if (test_support::PdfToTextAvailable()) {
        std::string printed;
        for (const test_support::PdfWord& word : test_support::ReadPdfWords(target)) printed += word.text;
        EXPECT_EQ(printed, "abcdefghij");
    }
    ASSERT_EQ(engine_.Body()->GetChars(0, 13, after.data()), 13);
    EXPECT_EQ(after, before);
    std::filesystem::remove(target);

    // Inside a group of undo steps the breaks could not be taken back alone: nothing is printed.
    engine_.Control().GetUndoJournal()->SetGroupDepth(1);
    EXPECT_EQ(Number(*whole, u"PrintOut", kMethod), 0x01010001);
    engine_.Control().GetUndoJournal()->SetGroupDepth(0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(RangeObjectTest, GetLeafContentRendersTheRangeWithoutTouchingTheDocument) {
    const Object range = ListSpan(1, 6);
    kelto::CMacroValue code;
    code.SetLong(-1);
    kelto::CMacroValue result;
    Call(*range, u"GetLeafContent", kMethod, {kelto::CMacroArgSpec().SetValueRef(&code)}, result);
    ASSERT_EQ(result.GetType(), kelto::macro_type::kUnknown);
    EXPECT_NE(result.GetObject(), nullptr);
    EXPECT_EQ(code.ToLong(), 0);
    EXPECT_EQ(engine_.Body()->GetCount(), 13);
    // Without the Result variable the object is still handed out.
    kelto::CMacroValue again;
    Call(*range, u"GetLeafContent", kMethod, {}, again);
    EXPECT_NE(again.GetObject(), nullptr);
}

}  // namespace
}  // namespace vlk::range_object_test
