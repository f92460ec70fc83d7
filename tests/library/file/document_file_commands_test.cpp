// The format load's and the insertion's reported results, a format load answering with a
// notice, and the print merge's clearing of its file; the external converters' list read from
// its "ConvertFile" value.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/file/document_file_commands.h"
#include "library/file/external_converters.h"
#include "library/file/macro_value_reading.h"
#include "tests/library/file/document_commands_fixture.h"
#include "tests/library/file/record_building.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Runs a command against a fake document and recorder, with a message host that notes the codes
// shown. A test builds dialog data, passes it through Run and then compares the result, the
// document's lists, the recorded statements and the shown codes.
class DocumentFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is static and would otherwise carry `recording` and the recorded statements
        // over from an earlier test.
        CommandState() = {};
        document_ = kelto::AdoptDispatch(document = new CFakeCommandDocument);
        kelto::RegisterGlobalObject(u"Document", document_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeCommandProcedures));
        messages->standingAnswer = 1;
    }
    void TearDown() override {
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        CommandState() = {};
    }

    // Dialog data whose element 3 is `parameters`.
    static void DialogData(CMacroValue& parameters, CMacroValue& data) {
        // The array is made anew on each call, so a test can fill the same `data` again after
        // changing `parameters`. Element 2 is left unset.
        data.MakeArray();
        PutText(data, 1, u"dialog");
        SetArrayItemByIndex(*data.GetArray(), 3, parameters);
    }

    int32_t Run(void (*command)(kelto::CMacroArgs&, CMacroValue&), CMacroValue& data) {
        kelto::CMacroArgs args(1);
        // The argument array takes the address of `spec`, so it is a named local that lives until
        // the call is over. `data` goes in by reference.
        const kelto::CMacroArgSpec spec = kelto::CMacroArgSpec().SetValueRef(&data);
        args.SetFromSpecs(std::array<const kelto::CMacroArgSpec*, 1>{&spec});
        CMacroValue result;
        command(args, result);
        return result.ToLong();
    }

    // Gives the codes in the order they were shown and drops the dialog part of each entry, so a
    // comparison checks order and count as well.
    std::vector<int32_t> ShownCodes() const {
        std::vector<int32_t> codes;
        for (const auto& [code, dialog] : messages->shown) codes.push_back(code);
        return codes;
    }

    // As a member it is built before SetUp, which already uses it, and destroyed after TearDown.
    ScopedMessageHost messages;
    CFakeCommandDocument* document = nullptr;

private:
    plat::ComPtr<kelto::CDispatchPart> document_;
};

// The 0x8000 bit asks for a notice of its own and is taken off before the rest is judged. 0x800a
// is 0x8000 + 10: it shows 0x103084e, then the 0x103084b of a plain 10, and reports 0. 0x8014 is
// 0x8000 + 20: it shows 0x103084e and still reports 20.
TEST_F(DocumentFileCommandsTest, RawResultsAreReportedAsTheirMessagesSay) {
    struct Case {
        int32_t raw;
        int32_t reported;
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {0, 0, {}},
        {10, 0, {0x103084b}},
        {1, 0, {}},
        {19, 0, {}},
        {20, 20, {}},
        {-3, -3, {}},
        {0x8000, 0, {0x103084e}},
        {0x800a, 0, {0x103084e, 0x103084b}},
        {0x8014, 20, {0x103084e}},
        {0x18000, 0x18000, {}},  // a message code: its bits are not judged
    };
    for (const Case& c : cases) {
        // The host keeps its list from case to case, so without this a case would also see the
        // codes of those before it.
        messages->shown.clear();
        EXPECT_EQ(NormalizeLoadResult(c.raw), c.reported) << c.raw;
        EXPECT_EQ(ShownCodes(), c.shown) << c.raw;
    }
}

// The raw 10 shows 0x103084b and is reported as 0, and it is the reported value that counts as
// success, so the statement is recorded.
TEST_F(DocumentFileCommandsTest, AFormatLoadAnsweringTenShowsItsNoticeAndIsRecordedAsASuccess) {
    CommandState().recording = true;
    document->loadFormatAnswer = 10;
    CMacroValue parameters;
    parameters.MakeArray();
    PutText(parameters, 1, u"styles.qkd");
    PutText(parameters, 2, u"");
    CMacroValue data;
    DialogData(parameters, data);

    EXPECT_EQ(Run(ExecuteDocumentLoadFormat, data), 0);
    EXPECT_EQ(document->formatFiles, std::vector<std::u16string>{u"styles.qkd"});
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{0x103084b});
    // An assertion that ends the test here, because the next lines index the first entry and would
    // read past an empty list.
    ASSERT_EQ(CommandState().recorded.size(), 1u);
    EXPECT_EQ(CommandState().recorded[0].statement, 1448);
    EXPECT_EQ(CommandState().recorded[0].arguments[0], u"styles.qkd");

    // A failure is shown, reported and not recorded.
    messages->shown.clear();
    CommandState().recorded.clear();
    document->loadFormatAnswer = 0x1030848;
    EXPECT_EQ(Run(ExecuteDocumentLoadFormat, data), 0x1030848);
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{0x1030848});
    EXPECT_TRUE(CommandState().recorded.empty());
}

// Element 1 is the empty name and element 4 the kind. The other elements hold real values on
// purpose, to show that they are dropped: the document gets two empty texts, joined as "|", the
// calculation option is not touched, and the four recorded arguments read as empty text.
TEST_F(DocumentFileCommandsTest, APrintMergeOfKindFourWithoutANameClearsTheFileAlone) {
    CommandState().recording = true;
    CMacroValue parameters;
    parameters.MakeArray();
    PutText(parameters, 1, u"");
    PutText(parameters, 2, u"secret");
    PutLong(parameters, 3, 2);
    PutLong(parameters, 4, 4);
    PutLong(parameters, 5, 3);
    CMacroValue data;
    DialogData(parameters, data);

    EXPECT_EQ(Run(ExecuteDocumentPrintMerge, data), 0);
    EXPECT_EQ(document->mergeSettings, std::vector<std::u16string>{u"|"});
    EXPECT_EQ(document->calcOptionCalls, 0);
    ASSERT_EQ(CommandState().recorded.size(), 1u);
    EXPECT_EQ(CommandState().recorded[0].statement, 586);
    EXPECT_EQ(CommandState().recorded[0].arguments, (std::vector<std::u16string>{u"", u"", u"", u""}));

    // A merge file that is not there is refused and the document keeps its setting.
    document->mergeSettings.clear();
    PutText(parameters, 1, u"/nonexistent/records.csv");
    DialogData(parameters, data);
    EXPECT_EQ(Run(ExecuteDocumentPrintMerge, data), document_file_message::kMergeFileMissing);
    EXPECT_TRUE(document->mergeSettings.empty());
    EXPECT_EQ(ShownCodes(), std::vector<int32_t>{document_file_message::kMergeFileMissing});
}

// The number of entries is the number of commas plus one, with empty pieces kept:
// "Alpha,Beta,,Delta" has three commas and gives four entries, the third one empty. The empty list
// is the exception and gives none rather than one empty entry.
TEST(ConverterArrayTest, TheListGivesOneEntryForEachPieceBetweenItsCommas) {
    struct Case {
        std::u16string list;
        std::vector<std::u16string> entries;
    };
    const Case cases[] = {
        {u"", {}},
        {u"Alpha", {u"Alpha"}},
        {u"Alpha,Beta,,Delta", {u"Alpha", u"Beta", u"", u"Delta"}},
        {u",", {u"", u""}},
    };
    for (const Case& c : cases) {
        CMacroValue values;
        values.MakeArray();
        SetTextValue(values.GetArray()->Slot(MacroArray::Key{std::u16string(u"ConvertFile")}), c.list);
        // Set in each case, even where the list does not name "Beta", so the last check also shows
        // that the named values are carried over whatever the list says.
        SetTextValue(values.GetArray()->Slot(MacroArray::Key{std::u16string(u"Beta")}), u"beta-id");
        CMacroValue converters;
        BuildConverterArray(values, converters);
        std::vector<std::u16string> entries;
        // Entries are numbered from 0 without gaps, so the first number not found marks the end.
        for (int32_t i = 0;; ++i) {
            const CMacroValue* entry = converters.GetArray()->Find(MacroArray::Key{i});
            if (!entry) break;
            entries.push_back(TextOf(*entry));
        }
        EXPECT_EQ(entries, c.entries) << std::string(c.list.begin(), c.list.end());
        // The identifiers stay under their display names.
        EXPECT_EQ(TextOf(*converters.GetArray()->Find(MacroArray::Key{std::u16string(u"Beta")})), u"beta-id");
    }
}

}  // namespace
}  // namespace klib::test
