#include "platform/print/paper_table.h"

namespace plat {

namespace {

constexpr PaperSize kPaperSizes[] = {
    {kPaperA3, 2970, 4200},     {kPaperA4, 2100, 2970},       {kPaperA5, 1480, 2100},
    {kPaperB4, 2570, 3640},     {kPaperB5, 1820, 2570},       {kPaperPostcard, 1000, 1480},
    {kPaperLetter, 2159, 2794}, {kPaperLegal, 2159, 3556},
};

}  // namespace

const PaperSize* FindPaperSize(uint16_t code) {
    for (const PaperSize& paper : kPaperSizes) {
        if (paper.code == code) return &paper;
    }
    return nullptr;
}

}  // namespace plat
