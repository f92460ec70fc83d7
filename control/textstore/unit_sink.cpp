/*
 * Moves the buffered units into the store, then advances the position so the next batch follows
 * them.
 */
#include "control/textstore/unit_sink.h"

#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"

namespace vlk {

void CStoreSink::Flush() {
    const int32_t n = static_cast<int32_t>(BufferedCount());
    if (store_.InsertChars(pos_, n, Buffered()) != n) throw plat::CMemoryException();
    pos_ += n;
    Reset();
}

}  // namespace vlk
