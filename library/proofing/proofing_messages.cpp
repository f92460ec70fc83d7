/*
 * Turns a failure number of the proofreading or spell-check side into a message code and shows
 * that message. The two macro procedures differ just in the family they name: both go through
 * ShowNumbered, which takes selector and number from the arguments, and ShowProofingMessage, which
 * looks up the code and passes it to the message box. The tables are constant and their order is
 * checked at compile time; nothing is kept between calls.
 */
#include "library/proofing/proofing_messages.h"

#include <algorithm>
#include <span>

#include "library/format/control_error_display.h"
#include "library/messages/coded_message_box.h"

namespace klib {
namespace {

struct NumberedMessage {
    int32_t number;
    int32_t code;
};

// Each table in ascending number order.
constexpr NumberedMessage kProofreadingTable0[] = {
    {1, 0x1031F53},    {2, 0x103000A},    {255, 0x1031F56},  {1001, 0x103000A}, {1002, 0x1031F49},
    {1003, 0x1031F94}, {1004, 0x1031F58}, {1005, 0x1031F59}, {1006, 0x1031F45}, {1008, 0x1031F5D},
    {1010, 0x1031F8A}, {1011, 0x1031F8B}, {1012, 0x1031F8C}, {1013, 0x1031F8D}, {1014, 0x1031F8E},
};
// A number can stand for different messages in the two tables: proofreading number 1 is 0x1031F53
// in table 0 and 0x103000A here, so the selector decides which one is shown.
constexpr NumberedMessage kProofreadingTable1[] = {
    {1, 0x103000A},  {2, 0x1031F44},  {3, 0x1031F41},  {4, 0x1031F40},  {5, 0x1031F8F},  {6, 0x1031F42},
    {7, 0x1031F5F},  {8, 0x1031F65},  {9, 0x1031F68},  {10, 0x1031F98}, {11, 0x1031F4D}, {12, 0x1031F51},
    {13, 0x1031F54}, {14, 0x1031F5B}, {15, 0x1031F90}, {16, 0x1031F5A}, {17, 0x1031F91}, {18, 0x1031F6D},
    {19, 0x1031F95}, {20, 0x1031F5E}, {21, 0x1031F62}, {22, 0x1031F69}, {23, 0x1031F6B}, {24, 0x1031F63},
    {25, 0x1031F67}, {26, 0x1031F6A}, {27, 0x1031F46}, {28, 0x1031F4A}, {29, 0x1031F4E}, {30, 0x1031F4F},
    {31, 0x1031F52}, {32, 0x1031F64}, {33, 0x1031F4C}, {34, 0x1031F61}, {35, 0x1031F49}, {36, 0x1031F94},
    {37, 0x1031F58}, {38, 0x1031F8A}, {39, 0x1031F8B}, {40, 0x1031F8C}, {41, 0x1031F92}, {42, 0x1031F97},
    {43, 0x1031F93}, {44, 0x1031F48}, {45, 0x1031F4B}, {46, 0x1031F9A},
};
// The numbers have gaps. Here 35, 37 and 50 are absent; under selector 0, 37 is then found in
// table 1 as 0x103202A, while 35 and 50 are in neither table and give 0.
constexpr NumberedMessage kSpellCheckTable0[] = {
    {1, 0x1032066},  {2, 0x1032049},  {3, 0x1032068},  {4, 0x1032032},  {5, 0x1032033},  {6, 0x1032069},
    {7, 0x1032067},  {8, 0x1032025},  {9, 0x1032054},  {10, 0x103204A}, {11, 0x1032047}, {12, 0x1032046},
    {13, 0x103204F}, {14, 0x103206E}, {15, 0x1032050}, {16, 0x103206C}, {17, 0x1032052}, {18, 0x1032040},
    {19, 0x103203F}, {20, 0x103203E}, {21, 0x1032058}, {22, 0x103203C}, {23, 0x103203B}, {24, 0x103203A},
    {25, 0x1032056}, {26, 0x1032038}, {27, 0x1032037}, {28, 0x1032036}, {29, 0x1032024}, {30, 0x103206A},
    {31, 0x1032021}, {32, 0x103205A}, {33, 0x103206B}, {34, 0x1032057}, {36, 0x1032051}, {38, 0x103204E},
    {39, 0x1032055}, {40, 0x103204C}, {41, 0x1032031}, {42, 0x1032028}, {43, 0x103000A}, {44, 0x1032026},
    {45, 0x1032034}, {46, 0x1032035}, {47, 0x1032048}, {48, 0x1031F71}, {49, 0x1031F99}, {51, 0x1032053},
    {52, 0x1032059},
};
constexpr NumberedMessage kSpellCheckTable1[] = {
    {1, 0x103201A},  {2, 0x1032019},  {3, 0x1032018},  {4, 0x1032017},  {5, 0x1032016},  {6, 0x1032045},
    {7, 0x1032014},  {8, 0x1032044},  {9, 0x1032012},  {10, 0x1032043}, {11, 0x1032010}, {12, 0x1032042},
    {13, 0x103200E}, {15, 0x103200C}, {16, 0x103200B}, {17, 0x103200A}, {18, 0x103206F}, {19, 0x103206D},
    {20, 0x1032008}, {21, 0x1032009}, {22, 0x103200D}, {23, 0x103000A}, {24, 0x103200F}, {25, 0x1032011},
    {26, 0x103201C}, {27, 0x103201E}, {28, 0x103201D}, {29, 0x103201F}, {30, 0x1032013}, {31, 0x1032039},
    {33, 0x1031F71}, {34, 0x1031F99}, {36, 0x103202F}, {37, 0x103202A},
};

// The order must be strict: two entries with equal numbers fail as well, since the search would
// reach just the first of them. A table of one entry or none passes.
constexpr bool IsAscending(std::span<const NumberedMessage> table) {
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i - 1].number >= table[i].number) return false;
    }
    return true;
}
// An entry inserted out of order stops the build here; otherwise the binary search could miss
// numbers that are in the table.
static_assert(IsAscending(kProofreadingTable0) && IsAscending(kProofreadingTable1));
static_assert(IsAscending(kSpellCheckTable0) && IsAscending(kSpellCheckTable1));

// Finds the first entry whose number is not below the wanted one. That may be a larger neighbour
// or the table's end, so equality is tested before the code is taken: 1007 in proofreading table 0
// lands on 1008 and gives 0. As 0 means "not found", no entry may carry it as its code.
int32_t CodeIn(std::span<const NumberedMessage> table, int32_t number) {
    const auto hit = std::lower_bound(table.begin(), table.end(), number,
                                      [](const NumberedMessage& entry, int32_t wanted) { return entry.number < wanted; });
    return hit != table.end() && hit->number == number ? hit->code : 0;
}

// A host error while the message is up is shown as the window's last error; the answer is 0.
int32_t ErrorAnswerOf(int32_t code) {
    int32_t answer = 0;
    // The lambda fills the answer by reference; when the runner reports an error, 0 is returned
    // whatever the lambda had stored.
    if (!RunShowingControlError([&] { answer = ShowErrorByCode(code, nullptr, 1, 0); })) return 0;
    return answer;
}

void ShowNumbered(ProofingMessageFamily family, kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The arguments may be references to macro variables, so both are dereferenced before the
    // conversion to a long.
    const int32_t selector = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    const int32_t number = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    result.SetLong(ShowProofingMessage(family, selector, number));
}

}  // namespace

int32_t ProofingMessageCode(ProofingMessageFamily family, int32_t selector, int32_t number) {
    const bool proofreading = family == ProofingMessageFamily::kProofreading;
    using Table = std::span<const NumberedMessage>;
    const Table table0 = proofreading ? Table(kProofreadingTable0) : Table(kSpellCheckTable0);
    const Table table1 = proofreading ? Table(kProofreadingTable1) : Table(kSpellCheckTable1);
    // Table 0 takes precedence. Proofreading number 2 is answered from it with 0x103000A although
    // table 1 has a 2 as well; number 3 is missing there and falls through to 0x1031F41.
    if (selector == 0) {
        const int32_t code = CodeIn(table0, number);
        return code != 0 ? code : CodeIn(table1, number);
    }
    return selector == 1 ? CodeIn(table1, number) : 0;
}

int32_t ShowProofingMessage(ProofingMessageFamily family, int32_t selector, int32_t number) {
    return ErrorAnswerOf(ProofingMessageCode(family, selector, number));
}

void PelmoErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ShowNumbered(ProofingMessageFamily::kProofreading, args, result);
}

void SpellCheckErrorMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ShowNumbered(ProofingMessageFamily::kSpellCheck, args, result);
}

}  // namespace klib
