#pragma once

#include <ctime>
#include <exception>
#include <ios>
#include <ostream>

namespace loomik {

/// Measures processor time from construction to Stop() (or destruction) and
/// prints the elapsed seconds as "3.50 s" followed by an empty line. A block
/// left by an exception reports nothing: its work did not complete, and the
/// error message is the next thing the reader should see.
class ProcessTimer {
 public:
  explicit ProcessTimer(std::ostream& out)
      : out_(out), start_(std::clock()), exceptionsAtStart_(std::uncaught_exceptions()) {}
  ProcessTimer(const ProcessTimer&) = delete;
  ProcessTimer& operator=(const ProcessTimer&) = delete;
  ~ProcessTimer() {
    if (std::uncaught_exceptions() == exceptionsAtStart_) Stop();
  }

  /// Prints the report once; later calls do nothing.
  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    const double seconds = double(std::clock() - start_) / CLOCKS_PER_SEC;
    const std::ios_base::fmtflags flags = out_.flags();
    const std::streamsize precision = out_.precision();
    out_.setf(std::ios_base::fixed, std::ios_base::floatfield);
    out_.precision(2);
    out_ << seconds << " s\n" << std::endl;
    out_.flags(flags);
    out_.precision(precision);
  }

 private:
  std::ostream& out_;
  std::clock_t start_;
  int exceptionsAtStart_;
  bool stopped_ = false;
};

}  // namespace loomik
