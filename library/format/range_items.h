#pragma once
// The ranges of a ranges collection one by one, by place (`Item`(1) to `Item`(`Count`)).

#include <functional>

#include "common/dispatch/dispatch_part.h"

namespace klib {

void ForEachRangeItem(kelto::CDispatchPart& ranges, const std::function<void(kelto::CDispatchPart&)>& visit);

}  // namespace klib
