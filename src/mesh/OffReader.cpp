// OFF reader: fills a _SimpleMesh, the oriented triangle list and the
// per-triangle normals from one bulk read of the file.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "common/FatalError.h"
#include "mesh/EdgeTable.h"
#include "mesh/SimpleMesh.h"

namespace loomik {
namespace {

/// Room to reserve for an announced number of records whose well-formed line
/// takes at least minLineBytes: never more than the file could hold, so a
/// header announcing absurd counts cannot exhaust memory. A file with shorter
/// lines still reads correctly; its arrays just grow as they fill.
std::size_t ReservableCount(long announced, std::size_t fileBytes, std::size_t minLineBytes) {
  if (announced <= 0) return 0;
  return std::min<std::size_t>(std::size_t(announced), fileBytes / minLineBytes);
}

constexpr std::size_t kMinVertexLine = 6;  // "0 0 0\n"
constexpr std::size_t kMinFaceLine = 8;    // "3 0 1 2\n"

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Reads up to `count` longs from a NUL-terminated line; returns how many
/// were read (reading stops at the first value that does not parse).
int ReadLongs(const char* s, long* out, int count) {
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s) return i;
    out[i] = (errno == ERANGE) ? (v < 0 ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max()) : v;
    s = end;
  }
  return count;
}

/// Reads up to three floats; a value that cannot be read stays 0.
void ReadFloats(const char* s, float* out) {
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    const float v = std::strtof(s, &end);
    if (end == s) return;
    out[i] = v;
    s = end;
  }
}

[[noreturn]] void BadMesh(const std::string& fileName, long line, const std::string& what) {
  std::ostringstream msg;
  msg << "ERROR: invalid mesh in <" << fileName << ">";
  if (line > 0) msg << " at line " << line;
  msg << ": " << what;
  throw FatalError({msg.str()}, kExitBadMesh);
}

/// Splits the in-memory file into lines, each NUL-terminated in place.
class LineCursor {
 public:
  explicit LineCursor(std::string& content) : p_(content.data()), end_(p_ + content.size()) {}

  /// Next line (without its newline), or nullptr at the end of the content.
  char* Next() {
    if (p_ >= end_) return nullptr;
    char* line = p_;
    char* nl = static_cast<char*>(std::memchr(p_, '\n', std::size_t(end_ - p_)));
    if (nl == nullptr) nl = end_;  // cannot happen: the content ends in '\n'
    *nl = '\0';
    p_ = nl + 1;
    ++lineNumber_;
    return line;
  }
  long lineNumber() const { return lineNumber_; }

 private:
  char* p_;
  char* end_;
  long lineNumber_ = 0;
};

}  // namespace

void _SimpleMesh::LoadMeshInOFFformat(std::vector<Vector3>& meshNormal, const std::string& fileName,
                                      std::vector<int>& OrientTriangles, float fEnlargeFactor,
                                      std::ostream& console) {
  console << "Reading input file <" << fileName << ">" << std::endl;

  std::string content;
  {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw FatalError({"ERROR: can NOT open file <" + fileName + ">"}, kExitIo);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
      content.resize(std::size_t(size));
      in.read(content.data(), size);
      content.resize(std::size_t(in.gcount()));
    } else {  // not a regular file (a pipe, say): read what comes
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  const std::size_t nul = content.find('\0');
  if (nul != std::string::npos) content.resize(nul);
  content.push_back('\n');

  const std::size_t fileBytes = content.size();
  EdgeTable edgeMapping;
  long vertexNum = 0, triangleNum = 0;
  LineCursor lines(content);

  for (char* line = lines.Next(); line != nullptr; line = lines.Next()) {
    const char first = line[0];
    if (first == '\0' || first == '#' || first == '\r') continue;

    if (first == 'O') {
      // The counts stand on the next line that begins with a digit.
      char* counts = lines.Next();
      while (counts != nullptr && !IsDigit(counts[0])) counts = lines.Next();
      if (counts == nullptr) break;
      long n[2] = {0, 0};
      ReadLongs(counts, n, 2);
      vertexNum = n[0];
      triangleNum = n[1];
      const std::size_t nv = ReservableCount(vertexNum, fileBytes, kMinVertexLine);
      const std::size_t nt = ReservableCount(triangleNum, fileBytes, kMinFaceLine);
      vecVertex.reserve(vecVertex.size() + nv);
      vecTriangle.reserve(vecTriangle.size() + nt);
      vecEdge.reserve(vecEdge.size() + 3 * nt / 2);
      edgeMapping.Reserve(vecEdge.size() + 3 * nt / 2);
      meshNormal.reserve(meshNormal.size() + nt);
      OrientTriangles.reserve(OrientTriangles.size() + 3 * nt);
      continue;
    }

    if (vertexNum > 0) {
      float p[3] = {0, 0, 0};
      ReadFloats(line, p);
      _SimpleMeshVertex v;
      v.x = p[0] * fEnlargeFactor;
      v.y = p[1] * fEnlargeFactor;
      v.z = p[2] * fEnlargeFactor;
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        BadMesh(fileName, lines.lineNumber(), "a vertex coordinate is not a finite number");
      vecVertex.push_back(std::move(v));
      --vertexNum;
      continue;
    }

    if (triangleNum > 0) {
      long f[4];
      if (ReadLongs(line, f, 4) < 4) BadMesh(fileName, lines.lineNumber(), "a face has fewer than three vertex ids");
      const long nVertices = long(vecVertex.size());
      for (int k = 1; k < 4; ++k) {
        if (f[k] < 0 || f[k] >= nVertices) {
          std::ostringstream what;
          what << "face vertex id " << f[k] << " is outside 0 ... " << nVertices - 1;
          BadMesh(fileName, lines.lineNumber(), what.str());
        }
      }
      const int a = int(f[1]), b = int(f[2]), c = int(f[3]);
      const int t = int(vecTriangle.size());

      OrientTriangles.push_back(a);
      OrientTriangles.push_back(b);
      OrientTriangles.push_back(c);

      Vector3 normal = Difference(c, b) ^ Difference(a, b);
      unitize(normal);
      meshNormal.push_back(normal);

      _SimpleMeshTriangle tri;
      tri.v0 = a;
      tri.v1 = b;
      tri.v2 = c;
      tri.sortVertices();
      const int pairs[3][2] = {{tri.v0, tri.v1}, {tri.v1, tri.v2}, {tri.v0, tri.v2}};
      int ids[3];
      for (int k = 0; k < 3; ++k) {
        const int newId = int(vecEdge.size());
        const int found = edgeMapping.FindOrInsert(pairs[k][0], pairs[k][1], newId);
        if (found >= 0) {
          _SimpleMeshEdge& e = vecEdge[found];
          ++e.AdjTriNum;
          e.AdjTri[1] = t;
          ids[k] = found;
        } else {
          _SimpleMeshEdge e;
          e.v0 = pairs[k][0];
          e.v1 = pairs[k][1];
          e.AdjTri[0] = t;
          e.AdjTri[1] = -1;
          e.AdjTriNum = 1;
          vecEdge.push_back(e);
          ids[k] = newId;
        }
      }
      tri.e01 = ids[0];
      tri.e12 = ids[1];
      tri.e02 = ids[2];
      vecTriangle.push_back(tri);
      --triangleNum;
    }
  }

  if (vecTriangle.empty()) BadMesh(fileName, 0, "no triangle was read");

  // Vertex-edge incidence, each list in increasing edge id; counted first so
  // that every list is allocated once.
  std::vector<int> degree(vecVertex.size(), 0);
  for (const _SimpleMeshEdge& e : vecEdge) {
    ++degree[e.v0];
    ++degree[e.v1];
  }
  for (std::size_t v = 0; v < vecVertex.size(); ++v) vecVertex[v].adjEdges.reserve(degree[v]);
  for (int e = 0; e < int(vecEdge.size()); ++e) {
    vecVertex[vecEdge[e].v0].adjEdges.push_back(e);
    vecVertex[vecEdge[e].v1].adjEdges.push_back(e);
  }
}

}  // namespace loomik
