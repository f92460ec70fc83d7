#pragma once
// A stream buffer that drops what is written: the output of the host's scripts that a
// benchmark runs, which would otherwise be timed as terminal writes.

#include <streambuf>

namespace bench_support {

class DroppedOutput : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace bench_support
