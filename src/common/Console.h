#pragma once

#include <ostream>
#include <streambuf>

namespace loomik {

/// A stream that discards everything written to it. Stages write their
/// console text to a stream the driver hands them; tests and benchmarks that
/// do not read that text hand them this one.
inline std::ostream& NullConsole() {
  struct NullBuffer : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  // One per thread: runs on several threads each write to their own.
  thread_local NullBuffer buffer;
  thread_local std::ostream stream(&buffer);
  return stream;
}

}  // namespace loomik
