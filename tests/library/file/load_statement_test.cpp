// What a load records: the name, the load type as a number, Form, Fast as 2 or 1, Forced, and
// the text code set only for text and HTML loads that name one other than "Through".
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "library/file/load_statement.h"
#include "tests/library/file/record_building.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;

TEST(LoadStatementTest, TheArgumentsOfALoadRecord) {
    struct Case {
        const char16_t* loadType;
        const char16_t* codeSet;
        int32_t fast;
        std::u16string recordedType;
        std::u16string recordedCodeSet;  // "(none)" when not recorded
    };
    const Case cases[] = {
        {u"Text", u"EUC", 1, u"10", u"EUC"},
        {u"Text", u"Through", 0, u"10", u"(none)"},
        {u"Text", u"", 1, u"10", u"(none)"},
        {u"Auto", u"EUC", 1, u"0", u"(none)"},
        {u"KeltoLink1", u"EUC", 0, u"11", u"(none)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        CMacroValue record;
        record.MakeArray();
        PutText(record, 1, u"memo.txt");
        PutText(record, 2, u"secret");
        PutText(record, 3, c.loadType);
        PutLong(record, 4, 1);
        PutLong(record, 5, c.fast);
        PutLong(record, 6, 0);
        PutText(record, 9, c.codeSet);
        CMacroValue arguments;
        LoadStatementArguments(record, arguments);
        EXPECT_EQ(TextAt(arguments, 1), u"memo.txt");
        EXPECT_EQ(TextAt(arguments, 2), u"(none)") << "the password is never recorded";
        EXPECT_EQ(TextAt(arguments, 3), c.recordedType);
        EXPECT_TRUE(At(arguments, 4)->ToBool());
        EXPECT_EQ(At(arguments, 5)->ToLong(), c.fast ? 2 : 1);
        EXPECT_FALSE(At(arguments, 6)->ToBool());
        EXPECT_EQ(TextAt(arguments, 7), c.recordedCodeSet);
    }
}

TEST(LoadStatementTest, AnAutomaticLoadRecordsAFileObjectsOwnTextOrHtmlType) {
    EXPECT_EQ(RecordedLoadType(0, 10), 10);
    EXPECT_EQ(RecordedLoadType(0, 16), 16);
    EXPECT_EQ(RecordedLoadType(0, 0), 0);
    EXPECT_EQ(RecordedLoadType(11, 16), 11);
}

}  // namespace
}  // namespace klib::test
