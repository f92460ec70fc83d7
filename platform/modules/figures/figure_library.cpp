#include "platform/modules/figures/figure_library.h"
