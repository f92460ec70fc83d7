// Reads arbitrary bytes as the data of a cell mark (little-endian units) holding a kept table
// calculation. A record that is accepted must write back to the same units it was read from,
// up to its own length, and evaluate over a small table without reaching past it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/keisen/table_calc.h"
#include "tests/control/keisen/table_calc_fake_text.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint16_t> units(size / 2);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    vlk::FakeCalcText text = vlk::FakeCalcText::Grid({{u"1", u"2", u"", u"4"}, {u"5", u"x", u"7", u""}, {u"", u"8", u"9", u"1"}});
    text.rows[1].cells[2].data = units;
    text.PutCaret(1, 2);
    vlk::CTableCalc calc;
    calc.SetText(&text);
    if (calc.Deserialize(units)) {
        const std::vector<uint16_t> again = calc.Serialize();
        // The expression is written in as few units as it needs; every unit after it reads back
        // as it was.
        const size_t from = 1 + units[0];
        const size_t againFrom = 1 + again[0];
        Check(again[0] <= units[0] && again.size() - againFrom <= units.size() - from);
        for (size_t i = 0; againFrom + i < again.size(); ++i) Check(again[againFrom + i] == units[from + i]);
    }
    int32_t count = 0;
    (void)calc.Recalculate(1, count);
    return 0;
}
