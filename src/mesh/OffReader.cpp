// OFF reader: reads the file block by block, line by line, and hands the
// vertices and faces to the arrays builder. Every line that cannot be used is
// refused at once, naming the file, the line and the problem.

#include "mesh/OffReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include "common/FatalError.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshFile.h"

namespace loomik {
namespace {

/// Room to reserve for an announced number of records whose well-formed line
/// takes at least minLineBytes: never more than the input could hold, so a
/// header announcing absurd counts cannot exhaust memory. An input with
/// shorter lines still reads correctly; its arrays just grow as they fill.
std::size_t ReservableCount(long announced, std::size_t inputBytes, std::size_t minLineBytes) {
  if (announced <= 0) return 0;
  return std::min<std::size_t>(std::size_t(announced), inputBytes / minLineBytes);
}

constexpr std::size_t kMinVertexLine = 6;  // "0 0 0\n"
constexpr std::size_t kMinFaceLine = 8;    // "3 0 1 2\n"
constexpr std::size_t kUnknownSizeReserve = std::size_t(1) << 16;

[[noreturn]] void BadMesh(const std::string& fileName, long line, const std::string& what) {
  std::ostringstream msg;
  msg << "ERROR: invalid mesh in <" << fileName << ">";
  if (line > 0) msg << " at line " << line;
  msg << ": " << what;
  throw FatalError({msg.str()}, kExitBadMesh, ErrorKind::kFinal);
}

/// Hands out the lines of a stream, NUL-terminated in place, reading it in
/// blocks; the input ends at its first NUL byte.
class LineSource {
 public:
  LineSource(std::istream& in, const std::string& fileName) : in_(in), fileName_(fileName) {}

  /// Next line without its newline, or nullptr at the end of the input.
  char* Next() {
    for (;;) {
      char* start = buffer_.data() + begin_;
      char* nl = static_cast<char*>(std::memchr(start, '\n', end_ - begin_));
      if (nl != nullptr) {
        *nl = '\0';
        begin_ = std::size_t(nl + 1 - buffer_.data());
        ++lineNumber_;
        return start;
      }
      if (atEnd_) {
        if (begin_ == end_) return nullptr;
        buffer_[end_] = '\0';  // Fill keeps one byte spare behind the data
        begin_ = end_;
        ++lineNumber_;
        return start;
      }
      Fill();
    }
  }

  long lineNumber() const { return lineNumber_; }

 private:
  static constexpr std::size_t kBlock = std::size_t(1) << 20;

  /// Moves the unread rest to the front and appends the next block.
  void Fill() {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (buffer_.size() < end_ + kBlock + 1) buffer_.resize(std::max(2 * buffer_.size(), end_ + kBlock + 1));
    in_.read(buffer_.data() + end_, std::streamsize(kBlock));
    if (in_.bad()) throw FatalError({"ERROR: can NOT read file <" + fileName_ + ">"}, kExitIo, ErrorKind::kFinal);
    std::size_t got = std::size_t(in_.gcount());
    const char* nul = static_cast<const char*>(std::memchr(buffer_.data() + end_, '\0', got));
    if (nul != nullptr) {
      got = std::size_t(nul - (buffer_.data() + end_));
      atEnd_ = true;
    }
    end_ += got;
    if (!in_) atEnd_ = true;
  }

  std::istream& in_;
  const std::string& fileName_;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;  // unread data
  bool atEnd_ = false;
  long lineNumber_ = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool EndsWord(char c) { return c == '\0' || c == '#' || IsSpace(c); }

/// The white-space separated words of a line, up to a '#' that starts a
/// comment. Each word ends at white space, '#' or the end of the line. Numbers
/// are parsed where they stand, without a first pass over the word.
class Words {
 public:
  explicit Words(const char* line) : p_(line) {}

  /// Start of the next word (the cursor stays before it), or nullptr when
  /// the line has no more.
  const char* Peek() {
    while (IsSpace(*p_)) ++p_;
    return (*p_ == '\0' || *p_ == '#') ? nullptr : p_;
  }

  /// Moves past the next word.
  void Skip() {
    Peek();
    while (!EndsWord(*p_)) ++p_;
  }

  /// Reads the next word as a number; false (the cursor unmoved) when the
  /// whole word is not one. Call after Peek found a word.
  bool NextFloat(float& value) {
    char* end = nullptr;
    value = std::strtof(p_, &end);
    return Advance(end);
  }
  bool NextLong(long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(p_, &end, 10);
    if (errno == ERANGE) value = (value < 0) ? LONG_MIN : LONG_MAX;
    return Advance(end);
  }

 private:
  bool Advance(const char* end) {
    if (end == p_ || !EndsWord(*end)) return false;
    p_ = end;
    return true;
  }

  const char* p_;
};

/// The word starting at `word`, for messages.
std::string WordText(const char* word) {
  const char* end = word;
  while (!EndsWord(*end)) ++end;
  std::string text(word, end);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return "\"" + text + "\"";
}

/// The keywords accepted as a header: plain OFF and the variants whose vertex
/// lines carry colours (C) or normals (N) after the coordinates.
bool IsOffKeyword(const char* word) {
  static const char* const kKeywords[] = {"OFF", "COFF", "NOFF", "CNOFF"};
  for (const char* keyword : kKeywords) {
    const std::size_t n = std::strlen(keyword);
    if (std::strncmp(word, keyword, n) == 0 && EndsWord(word[n])) return true;
  }
  return false;
}

/// Parser state: the lines of one OFF input in order.
class OffParser {
 public:
  OffParser(std::istream& in, const std::string& fileName, std::size_t sizeHint, MeshArraysBuilder& builder,
            std::ostream& console)
      : lines_(in, fileName), fileName_(fileName), sizeHint_(sizeHint), builder_(builder), console_(console) {}

  void Run() {
    const char* line = NextContentLine();
    if (line == nullptr) Fail("the file holds no OFF header");
    ReadHeader(line);
    for (long i = 0; i < vertexNum_; ++i) ReadVertex(ExpectLine("vertex", i, vertexNum_));
    for (long i = 0; i < triangleNum_; ++i) ReadFace(ExpectLine("face", i, triangleNum_));
    if (NextContentLine() != nullptr)
      console_ << "WARNING: <" << fileName_ << "> line " << lines_.lineNumber()
               << ": the rest of the file after the last face is ignored" << std::endl;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { BadMesh(fileName_, lines_.lineNumber(), what); }

  /// Next line holding something other than blanks and a comment.
  const char* NextContentLine() {
    for (const char* line = lines_.Next(); line != nullptr; line = lines_.Next()) {
      if (Words(line).Peek() != nullptr) return line;
    }
    return nullptr;
  }

  /// Next content line for record i of n; a missing one is a truncated file.
  const char* ExpectLine(const char* what, long i, long n) {
    const char* line = NextContentLine();
    if (line == nullptr) {
      std::ostringstream msg;
      msg << "the file ends after " << i << " of the " << n << " " << what << " lines its header announces";
      BadMesh(fileName_, lines_.lineNumber(), msg.str());
    }
    return line;
  }

  void ReadHeader(const char* line) {
    Words words(line);
    const char* keyword = words.Peek();
    if (!IsOffKeyword(keyword))
      Fail("the header is " + WordText(keyword) + ", not OFF (accepted: OFF, COFF, NOFF, CNOFF)");
    words.Skip();
    if (words.Peek() == nullptr) {
      const char* counts = NextContentLine();
      if (counts == nullptr) Fail("the file ends before the counts line");
      ReadCounts(Words(counts), false);
    } else {
      ReadCounts(words, true);
    }
    const std::size_t nv = sizeHint_ ? ReservableCount(vertexNum_, sizeHint_, kMinVertexLine)
                                     : std::min<std::size_t>(std::size_t(vertexNum_), kUnknownSizeReserve);
    const std::size_t nt = sizeHint_ ? ReservableCount(triangleNum_, sizeHint_, kMinFaceLine)
                                     : std::min<std::size_t>(std::size_t(triangleNum_), kUnknownSizeReserve);
    builder_.Reserve(nv, nt);
  }

  /// The vertex and face counts, then optionally the edge count (ignored).
  void ReadCounts(Words words, bool onHeaderLine) {
    const char* where = onHeaderLine ? "the header line" : "the counts line";
    long counts[3] = {0, 0, 0};
    int n = 0;
    for (const char* word = words.Peek(); word != nullptr; word = words.Peek()) {
      if (n == 3 || !words.NextLong(counts[n]))
        Fail(std::string(where) + " holds " + WordText(word) +
             "; expected the vertex, face and edge counts (\"V F E\")" +
             (onHeaderLine ? " or nothing after the keyword" : ""));
      ++n;
    }
    if (n < 2) Fail(std::string(where) + " needs at least the vertex and face counts (\"V F E\")");
    for (int k = 0; k < 2; ++k) {
      if (counts[k] < 0 || counts[k] > INT_MAX)
        Fail(std::string(k == 0 ? "the vertex count " : "the face count ") + std::to_string(counts[k]) +
             " is out of range");
    }
    vertexNum_ = counts[0];
    triangleNum_ = counts[1];
  }

  void ReadVertex(const char* line) {
    Words words(line);
    float p[3];
    for (int k = 0; k < 3; ++k) {
      const char* word = words.Peek();
      if (word == nullptr) Fail("a vertex line needs three coordinates");
      if (!words.NextFloat(p[k])) Fail("the coordinate " + WordText(word) + " is not a number");
    }
    // Anything further (colours, normals) is ignored.
    if (!builder_.AddVertex(p[0], p[1], p[2])) Fail("a vertex coordinate is not a finite number");
  }

  void ReadFace(const char* line) {
    Words words(line);
    const char* word = words.Peek();
    long count = 0;
    if (!words.NextLong(count)) Fail("the face's vertex count " + WordText(word) + " is not a number");
    if (count < 3) Fail("a face declares " + std::to_string(count) + " vertices; a face needs at least three");
    ids_.clear();
    for (long k = 0; k < count; ++k) {
      word = words.Peek();
      if (word == nullptr)
        Fail("the face declares " + std::to_string(count) + " vertex ids but lists " + std::to_string(k));
      long id = 0;
      if (!words.NextLong(id)) Fail("the face vertex id " + WordText(word) + " is not a number");
      ids_.push_back(id);
    }
    // Anything further (a colour) is ignored.
    const std::string problem = builder_.PolygonProblem(ids_.data(), ids_.size());
    if (!problem.empty()) Fail(problem);
    builder_.AddPolygon(ids_.data(), ids_.size());
  }

  LineSource lines_;
  const std::string& fileName_;
  const std::size_t sizeHint_;
  MeshArraysBuilder& builder_;
  std::ostream& console_;
  long vertexNum_ = 0, triangleNum_ = 0;
  std::vector<long> ids_;
};

}  // namespace

MeshArrays ReadOffArrays(std::istream& in, const std::string& fileName, std::size_t sizeHint, float enlargeFactor,
                         std::ostream& console) {
  MeshArraysBuilder builder(enlargeFactor);
  OffParser(in, fileName, sizeHint, builder, console).Run();
  if (builder.TriangleCount() == 0) BadMesh(fileName, 0, "no triangle was read");
  return builder.Take();
}

}  // namespace loomik
