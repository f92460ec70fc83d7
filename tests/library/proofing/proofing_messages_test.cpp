// The message codes of the proofreading engine's and the spell-check control's failure numbers.
#include <gtest/gtest.h>

#include "library/proofing/proofing_messages.h"

namespace klib::test {
namespace {

// The table walks each family through several selectors, known numbers and unknown ones. The same
// number can mean different messages, so both the family and the selector have to take part in the
// lookup.
TEST(ProofingMessagesTest, SelectorsChooseTablesAndUnknownNumbersGiveNoMessage) {
    using enum ProofingMessageFamily;
    struct Case {
        ProofingMessageFamily family;
        int32_t selector;
        int32_t number;
        int32_t code;
    };
    // A code of 0 stands for no message. Spell-check number 23 gives 0x103000A under selector 1
    // but 0x103203B under selector 0, while the selectors 2 and -1 give 0.
    const Case cases[] = {
        {kSpellCheck, 1, 23, 0x103000A},    {kSpellCheck, 0, 23, 0x103203B},    {kSpellCheck, 0, 37, 0x103202A},
        {kSpellCheck, 0, 35, 0},            {kSpellCheck, 0, 50, 0},            {kSpellCheck, 1, 14, 0},
        {kSpellCheck, 1, 52, 0},            {kSpellCheck, 0, 52, 0x1032059},    {kSpellCheck, 2, 1, 0},
        {kProofreading, 0, 3, 0x1031F41},   {kProofreading, 0, 2000, 0},        {kProofreading, 0, 1, 0x1031F53},
        {kProofreading, 1, 1, 0x103000A},   {kProofreading, 0, 1007, 0},        {kProofreading, 1, 1014, 0},
        {kProofreading, 0, 1014, 0x1031F8E}, {kProofreading, -1, 1, 0},         {kProofreading, 1, 46, 0x1031F9A},
    };
    for (const Case& c : cases) {
        // The failure text prints the triple, because all rows share this one expectation.
        EXPECT_EQ(ProofingMessageCode(c.family, c.selector, c.number), c.code)
            << static_cast<int>(c.family) << " " << c.selector << " " << c.number;
    }
}

}  // namespace
}  // namespace klib::test
