#pragma once
// The drawing parts a parts library hands over: figures waiting for the figure mode to put them
// where the user releases the mouse after a parts call. Each part is figure data as the figure
// manager keeps it (figure_library.h; a type-15 figure with its further content after its 42
// bytes). One set for the process, replaced by the next offer and taken whole.

#include <cstdint>
#include <vector>

namespace plat {

void OfferDrawingParts(std::vector<std::vector<uint8_t>> parts);
// The parts offered, which are no longer pending; empty when none are.
std::vector<std::vector<uint8_t>> TakeDrawingParts();
bool HasDrawingParts();

}  // namespace plat
