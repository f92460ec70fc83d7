/*
 * Builds the key lists for the function modes and the ruled-line table state at the first query,
 * and answers each query with a view into them. ListBuilder turns runs of keys under one shift
 * state into packed entries, MakeLists chains such runs into the vectors of Lists, and TheLists
 * keeps the one result for the life of the process. KeyEventList then only chooses a vector and
 * copies nothing. CVireonControl::IsReportedKey compares whole entries, so each shift state of a
 * key needs an entry of its own: F5 alone says nothing about Shift+F5.
 */
#include "control/core/shell/key_event_lists.h"

#include <initializer_list>
#include <vector>

#include "platform/win/virtual_keys.h"

namespace vlk {

namespace {

namespace vk = plat::win;

// Relies on the function keys having consecutive codes: with VK_F1 at 0x70, kF(5) is 0x70 + 5 - 1
// = 0x74. n counts from 1.
constexpr int32_t kF(int32_t n) { return vk::VK_F1 + n - 1; }

// A list built in its order from keys with their shift states.
class ListBuilder {
public:
    // Packs each key with the one shift state and returns the builder, so that runs with different
    // states can follow each other in a chain. Ctrl({'G'}) gives 0x00020047, CtrlShift({kF(5)})
    // gives 0x00030074.
    ListBuilder& Add(int32_t shiftState, std::initializer_list<int32_t> keys) {
        for (const int32_t key : keys) entries_.push_back(KeyEventEntry(key, shiftState));
        return *this;
    }
    ListBuilder& Plain(std::initializer_list<int32_t> keys) { return Add(0, keys); }
    ListBuilder& Shift(std::initializer_list<int32_t> keys) { return Add(kShiftStateShift, keys); }
    ListBuilder& Ctrl(std::initializer_list<int32_t> keys) { return Add(kShiftStateCtrl, keys); }
    ListBuilder& CtrlShift(std::initializer_list<int32_t> keys) { return Add(kShiftStateCtrl | kShiftStateShift, keys); }
    ListBuilder& Alt(std::initializer_list<int32_t> keys) { return Add(kShiftStateAlt, keys); }
    // Ctrl and Ctrl+Shift with each of the digits 1-9 and 0.
    ListBuilder& CtrlDigits() {
        // The character codes of the digits are also their virtual-key codes, so they go in
        // unchanged: '1' gives 0x00020031 and 0x00030031. Ten digits under two states make twenty
        // entries.
        for (const char digit : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}) {
            entries_.push_back(KeyEventEntry(digit, kShiftStateCtrl));
            entries_.push_back(KeyEventEntry(digit, kShiftStateCtrl | kShiftStateShift));
        }
        return *this;
    }
    // Moves the entries out, so it comes last in a chain and leaves the builder empty.
    std::vector<uint32_t> Take() { return std::move(entries_); }

private:
    std::vector<uint32_t> entries_;
};

// A trailing b marks the list for key assignment 2, and endKeys serves modes 12 and 14 together. A
// numbered list without a b partner serves its mode under every key assignment.
struct Lists {
    std::vector<uint32_t> ruledA, ruledB;
    std::vector<uint32_t> mode1, mode1b, mode2, mode3, mode4, mode4b, mode5, mode5b, mode6, mode9, mode10, mode10b;
    std::vector<uint32_t> endKeys, mode13, mode15, mode16, mode16b;
};

Lists MakeLists() {
    using L = ListBuilder;
    Lists lists;
    lists.ruledA = L().Ctrl({'G', 'J', vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7}).Plain({kF(5)}).Shift({kF(5)})
                       .Ctrl({kF(5)}).CtrlShift({kF(5)}).Take();
    // List B is the eight entries of list A plus F6 and Shift+F6, so a key added to A above
    // reaches B as well. The copy has to follow the filling of A.
    lists.ruledB = lists.ruledA;
    lists.ruledB.push_back(KeyEventEntry(kF(6), 0));
    lists.ruledB.push_back(KeyEventEntry(kF(6), kShiftStateShift));
    // Gaps between the shift states count: F3 is listed plain, with Shift and with Ctrl+Shift, so
    // Ctrl+F3 is not reported from this list, and of F10 only the Shift form is.
    lists.mode1 = L().Ctrl({'A', 'B', 'D'}).CtrlShift({'D'}).Ctrl({'F'}).CtrlShift({'F'})
                      .Ctrl({'I', 'G', 'J', 'N', 'O', 'P', 'Q'}).CtrlShift({'Q'}).Ctrl({'R', 'S'}).CtrlShift({'S'})
                      .Ctrl({'U', 'V', 'Z'}).CtrlDigits()
                      .Ctrl({vk::VK_OEM_8, vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7})
                      .Ctrl({vk::VK_OEM_5, vk::VK_OEM_4, vk::VK_OEM_MINUS, vk::VK_OEM_PERIOD, vk::VK_OEM_102})
                      .CtrlShift({vk::VK_DELETE})
                      .Plain({vk::VK_ESCAPE}).Shift({vk::VK_ESCAPE}).Ctrl({vk::VK_ESCAPE}).CtrlShift({vk::VK_ESCAPE})
                      .Alt({vk::VK_ESCAPE}).Plain({vk::VK_INSERT}).CtrlShift({vk::VK_INSERT})
                      .Ctrl({vk::VK_UP, vk::VK_DOWN, vk::VK_TAB}).CtrlShift({vk::VK_TAB}).Alt({vk::VK_TAB})
                      .Plain({kF(1)}).Shift({kF(1)}).Plain({kF(2)}).Shift({kF(2)}).CtrlShift({kF(2)}).Ctrl({kF(2)})
                      .Plain({kF(3)}).Shift({kF(3)}).CtrlShift({kF(3)}).Plain({kF(4)}).Shift({kF(4)}).CtrlShift({kF(4)})
                      .Plain({kF(5)}).Shift({kF(5)}).Ctrl({kF(5)}).CtrlShift({kF(5)})
                      .Plain({kF(6)}).Shift({kF(6)}).Alt({kF(6)})
                      .Plain({kF(7)}).Shift({kF(7)}).CtrlShift({kF(7)})
                      .Plain({kF(8)}).Shift({kF(8)}).Ctrl({kF(8)}).CtrlShift({kF(8)})
                      .Plain({kF(9)}).Shift({kF(9)}).CtrlShift({kF(9)}).Shift({kF(10)}).CtrlShift({vk::VK_OEM_6}).Take();
    // Shares no entries with mode1 through code, and the two differ in both directions: Ctrl+F and
    // Ctrl+Escape are only in the first, Ctrl+W, End and Ctrl+Page Down only in this one. A key
    // meant for both assignments has to be added to both.
    lists.mode1b = L().Ctrl({'C', 'G', 'I'}).CtrlShift({'I'}).Ctrl({'J', 'Q'}).CtrlShift({'Q'}).Ctrl({'R', 'S'})
                       .CtrlShift({'S'}).Ctrl({'W', 'U', 'Y'}).CtrlShift({'Y'}).CtrlDigits()
                       .Ctrl({vk::VK_OEM_8, vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7})
                       .Ctrl({vk::VK_OEM_5, vk::VK_OEM_4, vk::VK_OEM_MINUS, vk::VK_OEM_PERIOD, vk::VK_OEM_102})
                       .CtrlShift({vk::VK_DELETE}).Plain({vk::VK_END}).Shift({vk::VK_END})
                       .Plain({vk::VK_ESCAPE}).Shift({vk::VK_ESCAPE}).Alt({vk::VK_ESCAPE})
                       .Plain({vk::VK_INSERT}).CtrlShift({vk::VK_INSERT}).Plain({vk::VK_HELP}).Shift({vk::VK_HELP})
                       .Ctrl({vk::VK_TAB}).CtrlShift({vk::VK_TAB}).Alt({vk::VK_TAB})
                       .Plain({kF(1)}).Shift({kF(1)}).CtrlShift({kF(1)})
                       .Plain({kF(2)}).Shift({kF(2)}).Ctrl({kF(2)}).CtrlShift({kF(2)})
                       .Plain({kF(3)}).Shift({kF(3)}).CtrlShift({kF(3)}).Plain({kF(4)}).Shift({kF(4)}).CtrlShift({kF(4)})
                       .Plain({kF(5)}).Shift({kF(5)}).Ctrl({kF(5)}).CtrlShift({kF(5)})
                       .Plain({kF(6)}).Shift({kF(6)}).CtrlShift({kF(6)}).Alt({kF(6)})
                       .Plain({kF(7)}).Shift({kF(7)}).CtrlShift({kF(7)})
                       .Plain({kF(8)}).Shift({kF(8)}).Ctrl({kF(8)}).CtrlShift({kF(8)})
                       .Plain({kF(9)}).Shift({kF(9)}).CtrlShift({kF(9)}).Shift({kF(10)})
                       .Ctrl({vk::VK_PRIOR, vk::VK_NEXT}).CtrlShift({vk::VK_OEM_6}).Take();
    {
        L list;
        // F1 to F10, each plain and with Shift, make twenty entries. The builder needs a name here
        // because the loop adds to it before the chain goes on.
        for (int32_t n = 1; n <= 10; ++n) list.Plain({kF(n)}).Shift({kF(n)});
        lists.mode2 = list.Ctrl({'G', 'J'}).CtrlShift({'K', 'L'}).Ctrl({'R', 'W'}).Plain({vk::VK_ESCAPE})
                          .Ctrl({vk::VK_OEM_4}).CtrlShift({vk::VK_OEM_4}).Ctrl({vk::VK_OEM_5})
                          .Plain({vk::VK_END}).Shift({vk::VK_END}).Plain({vk::VK_INSERT}).Ctrl({vk::VK_OEM_PERIOD}).Take();
    }
    lists.mode3 = L().Ctrl({vk::VK_OEM_4, 'G', 'W'}).Plain({vk::VK_END}).Shift({vk::VK_END}).Take();
    // The backing array of a named initializer_list lives as long as the variable, so both chains
    // below can read it. A key added here reaches mode4 and mode4b.
    const std::initializer_list<int32_t> mode4Ctrl = {vk::VK_OEM_4, vk::VK_OEM_MINUS, vk::VK_OEM_PERIOD, vk::VK_CANCEL, 'G', 'J'};
    lists.mode4 = L().Ctrl({vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7}).Ctrl(mode4Ctrl)
                      .Plain({kF(1), kF(2), kF(3), kF(4), kF(5), kF(6), kF(10)}).Take();
    // Beyond the first list this one has Ctrl+W, Ctrl+Shift+W, End, Shift+End, F7 and F8; F9 is in
    // neither.
    lists.mode4b = L().Ctrl({vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7}).Ctrl(mode4Ctrl).Ctrl({'W'}).CtrlShift({'W'})
                       .Plain({vk::VK_END}).Shift({vk::VK_END})
                       .Plain({kF(1), kF(2), kF(3), kF(4), kF(5), kF(6), kF(7), kF(8), kF(10)}).Take();
    // The chain ends in a reference to the temporary L(), but a lambda without a stated return
    // type returns by value, so the builder is copied out before the temporary goes. Each call
    // gives a fresh builder, and Take on one does not touch the other.
    const auto mode5Head = [] {
        return L().Ctrl({vk::VK_OEM_4, vk::VK_OEM_7}).CtrlShift({vk::VK_OEM_7})
            .Ctrl({vk::VK_OEM_MINUS, vk::VK_OEM_PERIOD, vk::VK_CANCEL, 'G', 'J'});
    };
    lists.mode5 = mode5Head().Plain({kF(1), kF(2), kF(3), kF(4), kF(5), kF(6), kF(10)}).Take();
    lists.mode5b = mode5Head().Ctrl({'W'}).Plain({vk::VK_END}).Shift({vk::VK_END})
                       .Plain({kF(1), kF(2), kF(3), kF(4), kF(5), kF(6), kF(10)}).Take();
    lists.mode6 = L().Ctrl({vk::VK_OEM_MINUS, vk::VK_OEM_4, 'W'}).Plain({kF(3)}).Shift({kF(3)}).Plain({kF(4)})
                      .Ctrl({'G', 'R'}).Plain({vk::VK_END}).Shift({vk::VK_END}).Take();
    lists.mode9 = L().Ctrl({vk::VK_OEM_4, 'G', 'J', 'Q'}).Plain({vk::VK_ESCAPE}).Shift({vk::VK_ESCAPE})
                      .Plain({vk::VK_END}).Shift({vk::VK_END}).Plain({vk::VK_INSERT, kF(5)}).Take();
    lists.mode10 = L().Plain({vk::VK_DELETE}).Ctrl({'V', 'G', 'J', 'Q'}).Take();
    lists.mode10b = L().Plain({vk::VK_DELETE}).Ctrl({'G', 'J'}).Plain({'W', vk::VK_END}).Shift({vk::VK_END}).Take();
    lists.endKeys = L().Plain({vk::VK_END}).Shift({vk::VK_END}).Take();
    lists.mode13 = L().Ctrl({'G'}).Plain({kF(3), vk::VK_END}).Shift({vk::VK_END}).Take();
    lists.mode15 = L().Plain({kF(2), kF(3), vk::VK_END}).Shift({vk::VK_END}).Ctrl({'G'}).Take();
    lists.mode16 = L().CtrlDigits().Plain({kF(1)}).Shift({kF(1)}).Plain({kF(2)}).Shift({kF(2)}).CtrlShift({kF(2)})
                       .Plain({kF(3)}).Shift({kF(3)}).CtrlShift({kF(3)}).Plain({kF(4)}).Shift({kF(4)}).CtrlShift({kF(4)})
                       .Plain({kF(5)}).Shift({kF(5)}).CtrlShift({kF(5)}).Plain({kF(6)}).Shift({kF(6)})
                       .Plain({kF(7)}).Shift({kF(7)}).CtrlShift({kF(7)}).CtrlShift({kF(8)})
                       .Plain({kF(9)}).Shift({kF(9)}).CtrlShift({kF(9)}).Shift({kF(10)})
                       .Ctrl({vk::VK_OEM_PERIOD, 'G', 'J'}).Plain({vk::VK_END}).Shift({vk::VK_END})
                       .Ctrl({'N', 'O', 'P', 'R', 'S'}).CtrlShift({vk::VK_OEM_6})
                       .Ctrl({vk::VK_OEM_8, vk::VK_OEM_4, vk::VK_OEM_MINUS}).Take();
    {
        L list;
        list.CtrlDigits();
        // Unlike the loop for mode2, this one stops at F9 and adds the Ctrl+Shift form, 27 entries
        // in all; F10 follows with Shift alone.
        for (int32_t n = 1; n <= 9; ++n) list.Plain({kF(n)}).Shift({kF(n)}).CtrlShift({kF(n)});
        lists.mode16b = list.Shift({kF(10)}).Ctrl({vk::VK_OEM_PERIOD, 'G', 'J'}).Plain({vk::VK_END}).Shift({vk::VK_END})
                            .Ctrl({'R', 'W'}).Shift({vk::VK_ESCAPE}).CtrlShift({vk::VK_OEM_6})
                            .Ctrl({vk::VK_OEM_8, vk::VK_OEM_4, vk::VK_OEM_MINUS}).Take();
    }
    return lists;
}

// The local static is built once, even if threads meet at the first call. As it is const and lives
// until the process ends, spans into it stay valid.
const Lists& TheLists() {
    static const Lists lists = MakeLists();
    return lists;
}

}  // namespace

std::span<const uint32_t> KeyEventList(int32_t functionMode, int32_t keyAssign, bool ruledTableState) {
    const Lists& lists = TheLists();
    const bool second = keyAssign == 2;
    // Tested before the mode, which this state overrides. Both arms are lvalues of one type, so
    // the conditional yields the vector itself and the span points into the static lists; a
    // temporary copy would leave it dangling.
    if (ruledTableState) return second ? lists.ruledB : lists.ruledA;
    switch (functionMode) {
        case 1: return second ? lists.mode1b : lists.mode1;
        case 2: return lists.mode2;
        case 3: return lists.mode3;
        case 4: return second ? lists.mode4b : lists.mode4;
        case 5: return second ? lists.mode5b : lists.mode5;
        case 6: return lists.mode6;
        case 9: return lists.mode9;
        case 10: return second ? lists.mode10b : lists.mode10;
        case 12:
        // The arms are spelled as spans because a conditional cannot take a bare brace pair as an
        // arm. An empty span makes the caller's search fail, so no key is reported.
        case 14: return second ? std::span<const uint32_t>(lists.endKeys) : std::span<const uint32_t>{};
        case 13: return lists.mode13;
        case 15: return lists.mode15;
        case 16: return second ? lists.mode16b : lists.mode16;
        default: return {};
    }
}

}  // namespace vlk
