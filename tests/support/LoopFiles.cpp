/*
 * Parses the loop file and the scene file of a run, matches them against each other and against a
 * mesh, and reports what is wrong with the resulting loops. The loop file supplies vertex ids
 * without edges, the scene supplies segments between points without ids, so coordinates link the
 * two. The parsers accept one exact layout and throw std::runtime_error on departures from it.
 * ReadWrittenLoops joins both results into sets of edge ids, LoopProblems judges these, and
 * CheckLoopFiles turns a thrown read error into a reported problem.
 */
#include "support/LoopFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/MeshFixtures.h"
#include "shortening/AnnotationComputation.h"
#include "support/LoopChecks.h"

namespace loomik::testing {
namespace {

// The position here is the kind number, 0 or 1, that indexes the lists, counts and groups below.
// The words are also matched against the text of both files.
const char* const kKinds[2] = {"handle", "tunnel"};

[[noreturn]] void Malformed(const std::string& file, const std::string& what) {
  throw std::runtime_error(file + ": " + what);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// True when `line` starts with `prefix`; `rest` is what follows.
bool StartsWith(const std::string& line, const std::string& prefix, std::string& rest) {
  // compare cuts its range at the end of the line, so a line shorter than the prefix is simply
  // unequal.
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  rest = line.substr(prefix.size());
  return true;
}

/// Loop file: per kind, per loop, its vertex ids.
using VertexLists = std::vector<std::vector<int>>[2];

// A header line selects the kind for the loop lines after it, so a loop line before any header is
// an error, as is a loop line of the other kind.
void ReadLoopFile(const std::string& path, VertexLists& lists) {
  const std::vector<std::string> lines = Lines(path);
  int kind = -1;
  // A kind without a header keeps 0 here, which agrees with its empty list in the final
  // comparison.
  std::size_t stated[2] = {0, 0};
  for (const std::string& line : lines) {
    std::string rest;
    if (line.empty()) continue;
    if (StartsWith(line, "# there are ", rest)) {
      std::istringstream in(rest);
      std::size_t count = 0;
      std::string word;
      in >> count >> word;
      // From "# there are 2 handle loops" this gets count 2 and kind 0. If the number cannot be
      // read, the word stays empty and the header is refused.
      kind = word == "handle" ? 0 : word == "tunnel" ? 1 : -1;
      if (kind < 0) Malformed(path, "unknown header '" + line + "'");
      stated[kind] = count;
      continue;
    }
    if (kind < 0 || !StartsWith(line, std::string(kKinds[kind]) + " loop ", rest))
      Malformed(path, "unexpected line '" + line + "'");
    std::istringstream in(rest);
    std::size_t index = 0, count = 0;
    char c = 0;
    std::string word;
    // After the prefix, "handle loop 0size(3): 12, 15, 9," gives index 0, then the word up to the
    // bracket, then count 3. getline keeps blanks, so the text between index and bracket has to be
    // exactly "size"; the other reads skip blanks.
    if (!(in >> index) || !std::getline(in, word, '(') || word != "size" || !(in >> count) || !(in >> c) || c != ')' ||
        !(in >> c) || c != ':')
      Malformed(path, "bad loop line '" + line + "'");
    if (index != lists[kind].size()) Malformed(path, "loops out of order at '" + line + "'");
    std::vector<int> ids;
    // Each id needs a comma after it, the last one included. The loop ends at the first text that
    // is not a number, and the stated size then shows whether ids were lost.
    for (int id = 0; in >> id;) {
      ids.push_back(id);
      if (!(in >> c) || c != ',') Malformed(path, "bad vertex list in '" + line + "'");
    }
    if (ids.size() != count) Malformed(path, "size does not match the vertices in '" + line + "'");
    lists[kind].push_back(std::move(ids));
  }
  for (int t = 0; t < 2; ++t)
    if (lists[t].size() != stated[t])
      Malformed(path, "the header announces " + std::to_string(stated[t]) + " " + kKinds[t] + " loops, there are " +
                          std::to_string(lists[t].size()));
}

/// One loop block of the scene: coordinates of its local vertices and its
/// segments between them.
struct SceneLoop {
  // Segments hold positions in points, not mesh vertex ids; ReadWrittenLoops translates them.
  std::vector<std::array<double, 3>> points;
  std::vector<std::pair<int, int>> segments;
};
using SceneLoops = std::vector<SceneLoop>[2];

// A cursor k moves through the lines, advanced by next and expect. It always stands one past the
// line just read, which makes it that line's number counted from 1, as the messages need.
void ReadScene(const std::string& path, SceneLoops& loops) {
  const std::vector<std::string> lines = Lines(path);
  std::size_t k = 0;
  auto next = [&]() -> const std::string& {
    if (k >= lines.size()) Malformed(path, "ends inside a loop");
    return lines[k++];
  };
  auto expect = [&](const std::string& text) {
    if (next() != text) Malformed(path, "expected '" + text + "' at line " + std::to_string(k));
  };
  if (lines.size() < 2 || lines[0] != "LIST" || lines[1] != "{") Malformed(path, "no LIST header");
  // Lines here are skipped until a loop title turns up; from there the block has to follow the
  // fixed layout to its closing brace. The mesh title ends the search without being consumed,
  // because it is expected again after the loop.
  for (k = 2; k < lines.size() && lines[k] != "# the mesh";) {
    std::string rest;
    const std::string& line = next();
    int kind = -1;
    for (int t = 0; t < 2; ++t)
      if (StartsWith(line, std::string("# ") + kKinds[t] + " loop ", rest)) kind = t;
    if (kind < 0) continue;  // headers and empty lines
    // Loops are numbered from 0 within their own kind, so the next index equals the number already
    // stored.
    if (rest != std::to_string(loops[kind].size())) Malformed(path, "loops out of order at '" + line + "'");
    expect("appearance {linewidth 6}");
    expect("{");
    expect("OFF");
    std::istringstream counts(next());
    std::size_t nv = 0, ne = 0;
    if (!(counts >> nv >> ne)) Malformed(path, "bad counts at line " + std::to_string(k));
    SceneLoop loop;
    for (std::size_t i = 0; i < nv; ++i) {
      std::istringstream in(next());
      std::array<double, 3> p{};
      if (!(in >> p[0] >> p[1] >> p[2])) Malformed(path, "bad vertex at line " + std::to_string(k));
      loop.points.push_back(p);
    }
    for (std::size_t i = 0; i < ne; ++i) {
      std::istringstream in(next());
      int two = 0, a = -1, b = -1;
      // A segment is written as a face of two vertices, such as "2 0 1". Both positions are
      // checked against nv here, so later code can index points by them.
      if (!(in >> two >> a >> b) || two != 2 || a < 0 || b < 0 || std::size_t(a) >= nv || std::size_t(b) >= nv)
        Malformed(path, "bad segment at line " + std::to_string(k));
      loop.segments.emplace_back(a, b);
    }
    expect("}");
    loops[kind].push_back(std::move(loop));
  }
  // The mesh block closes the file.
  expect("# the mesh");
  expect("appearance {+transparent linewidth 1}");
  expect("{");
  expect("OFF");
  std::istringstream counts(next());
  std::size_t nv = 0, nf = 0;
  if (!(counts >> nv >> nf)) Malformed(path, "bad mesh counts at line " + std::to_string(k));
  if (lines.size() != k + nv + nf + 2) Malformed(path, "the mesh block does not hold its vertices and faces");
  k += nv + nf;
  expect("}");
  expect("}");
}

/// The vertex among `ids` written at point p (coordinates rounded to 6
/// significant digits); throws when none or several fit.
int VertexAt(const std::array<double, 3>& p, const std::vector<int>& ids, const Surface& mesh, float factor,
             const std::string& where) {
  int found = -1;
  for (int id : ids) {
    if (id < 0 || std::size_t(id) >= mesh.vertices.size())
      throw std::runtime_error(where + ": no vertex " + std::to_string(id));
    const MeshVertex& v = mesh.vertices[std::size_t(id)];
    // Scaled in float like the stored coordinates, and widened to double only for the comparison.
    const float q[3] = {v.x * factor, v.y * factor, v.z * factor};
    bool same = true;
    // The tolerance is relative above 1 and absolute below: 0.0025 for a coordinate of 250,
    // 0.00001 for 0.5. Rounding to 6 digits shifts a value by at most half of that relative
    // amount.
    for (int c = 0; c < 3; ++c) same = same && std::fabs(p[c] - double(q[c])) <= 1e-5 * std::max(1.0, std::fabs(p[c]));
    if (!same) continue;
    // The search goes on after a hit so that a second fit is noticed. An id listed twice in the
    // loop also ends up here.
    if (found >= 0)
      throw std::runtime_error(where + ": vertices " + std::to_string(found) + " and " + std::to_string(id) +
                               " are written alike");
    found = id;
  }
  if (found < 0) throw std::runtime_error(where + ": a point of the scene is none of the loop's vertices");
  return found;
}

}  // namespace

// The factor 10000 is the inverse of the default enlargeFactor of ReadWrittenLoops; change both
// together, or the scene points will no longer match the vertices. A genus-0 mesh makes LoadData
// throw, and that is not caught here.
void LoadClosedMesh(const std::string& path, ClosedMesh& out) {
  int orgTriangleSize = 0;
  out.genus = LoadData(out.mesh, path, out.extraVertices, orgTriangleSize, 10000.0f);
}

WrittenLoops ReadWrittenLoops(const std::string& dir, const std::string& prefix, const Surface& mesh,
                              float enlargeFactor) {
  const std::string base = dir + "/loops_" + prefix;
  VertexLists vertexLists;
  SceneLoops sceneLoops;
  ReadLoopFile(base + ".lop", vertexLists);
  ReadScene(base + ".list", sceneLoops);

  WrittenLoops result;
  for (int kind = 0; kind < 2; ++kind) {
    if (vertexLists[kind].size() != sceneLoops[kind].size())
      throw std::runtime_error(std::string("the two files hold different numbers of ") + kKinds[kind] + " loops");
    for (std::size_t i = 0; i < vertexLists[kind].size(); ++i) {
      const std::string where = std::string(kKinds[kind]) + " loop " + std::to_string(i);
      const std::vector<int>& ids = vertexLists[kind][i];
      const SceneLoop& scene = sceneLoops[kind][i];
      // Equal counts, together with the test below that no vertex repeats, make the match one to
      // one: every id of the loop file is then used by exactly one scene point.
      if (scene.points.size() != ids.size())
        throw std::runtime_error(where + ": the two files give different numbers of vertices");
      std::vector<int> local;
      std::set<int> used;
      for (const auto& p : scene.points) {
        local.push_back(VertexAt(p, ids, mesh, enlargeFactor, where));
        if (!used.insert(local.back()).second) throw std::runtime_error(where + ": a vertex is written twice");
      }
      EdgeLoop loop;
      for (const auto& [a, b] : scene.segments) {
        // The scene's local positions become mesh vertex ids first, and only then an edge id.
        const auto [edge, found] = mesh.EdgeIndex(local[std::size_t(a)], local[std::size_t(b)]);
        if (!found)
          throw std::runtime_error(where + ": " + std::to_string(local[std::size_t(a)]) + " - " +
                                   std::to_string(local[std::size_t(b)]) + " is no mesh edge");
        // A set would silently swallow a repeated edge, so the result of the insertion is tested.
        if (!loop.insert(edge).second) throw std::runtime_error(where + ": an edge is written twice");
      }
      (kind == 0 ? result.handle : result.tunnel).push_back(std::move(loop));
    }
  }
  return result;
}

// Findings are collected instead of thrown, so one call can report wrong counts, broken cycles and
// dependent classes together.
std::vector<std::string> LoopProblems(const WrittenLoops& loops, const MeshData& closedMesh, int genus) {
  std::vector<std::string> problems;
  const std::vector<EdgeLoop>* groups[2] = {&loops.handle, &loops.tunnel};
  for (int kind = 0; kind < 2; ++kind) {
    if (groups[kind]->size() != std::size_t(genus))
      problems.push_back(std::to_string(groups[kind]->size()) + " " + kKinds[kind] + " loops, expected " +
                         std::to_string(genus));
    for (std::size_t i = 0; i < groups[kind]->size(); ++i) {
      const std::string problem = CycleProblem((*groups[kind])[i], closedMesh.mesh);
      if (!problem.empty())
        problems.push_back(std::string(kKinds[kind]) + " loop " + std::to_string(i) + ": " + problem);
    }
  }
  // Handle and tunnel loops go into one list, since the independence asked for is across both
  // groups. On a closed connected orientable surface H1 over Z2 has dimension 2g, so 2g
  // independent loops form a basis.
  const std::vector<Annotation> annotations = ComputeAnnotation(closedMesh.mesh);
  std::vector<Annotation> classes;
  for (const auto* group : groups)
    for (const EdgeLoop& loop : *group) classes.push_back(LoopClass(loop, annotations));
  // The rank falls below the count as soon as some of the loops add up to zero, for example when
  // two loops have the same class.
  if (Rank(classes) != classes.size())
    problems.push_back("the " + std::to_string(classes.size()) + " loops are not independent in H1(M; Z2)");
  return problems;
}

// Scene points are compared at the default scale, so closedMesh should come from LoadClosedMesh.
// Only std::runtime_error becomes a problem entry; other exceptions pass through.
std::vector<std::string> CheckLoopFiles(const std::string& dir, const std::string& prefix,
                                        const ClosedMesh& closedMesh) {
  try {
    return LoopProblems(ReadWrittenLoops(dir, prefix, closedMesh.mesh), closedMesh, closedMesh.genus);
  } catch (const std::runtime_error& e) {
    return {e.what()};
  }
}

}  // namespace loomik::testing
