#include "shortening/Tightening.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <utility>

#include "shortening/AnnotationComputation.h"
#include "shortening/LoopClasses.h"
#include "shortening/LoopIntersection.h"
#include "shortening/EdgeWeights.h"
#include "shortening/ShortCycles.h"
#include "shortening/SubspaceCoverSearch.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

using Word = std::uint64_t;

std::size_t WordCount(std::size_t bits) { return (bits + 63) / 64; }

std::vector<Word> Pack(const Annotation& a, std::size_t words) {
  std::vector<Word> packed(words, 0);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i]) packed[i / 64] |= Word(1) << (i % 64);
  return packed;
}

bool OddOverlap(const Word* a, const Word* b, std::size_t words) {
  Word x = 0;
  for (std::size_t w = 0; w < words; ++w) x ^= a[w] & b[w];
  return std::bitset<64>(x).count() % 2 != 0;
}

/// Packed vectors of one length, for membership tests: each row added is
/// reduced by those before it and has its own lowest bit as pivot.
class PackedSpan {
 public:
  explicit PackedSpan(std::size_t words) : words_(words) {}
  /// Reduces v by the rows; zero when v lies in their span.
  std::vector<Word> Reduced(std::vector<Word> v) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
      if ((v[pivots_[r] / 64] >> (pivots_[r] % 64)) & 1)
        for (std::size_t w = 0; w < words_; ++w) v[w] ^= rows_[r][w];
    return v;
  }
  bool Contains(const std::vector<Word>& v) const {
    const std::vector<Word> r = Reduced(v);
    return std::all_of(r.begin(), r.end(), [](Word w) { return w == 0; });
  }
  /// Adds v when it is independent of the rows; returns whether it was.
  bool Insert(const std::vector<Word>& v) {
    std::vector<Word> r = Reduced(v);
    for (std::size_t w = 0; w < words_; ++w)
      if (r[w] != 0) {
        std::size_t bit = 0;
        while (!((r[w] >> bit) & 1)) ++bit;
        pivots_.push_back(w * 64 + bit);
        rows_.push_back(std::move(r));
        return true;
      }
    return false;
  }
  std::size_t size() const { return rows_.size(); }

 private:
  std::size_t words_;
  std::vector<std::vector<Word>> rows_;
  std::vector<std::size_t> pivots_;
};

/// The rows of the inverse of the square matrix whose rows are `vectors`
/// (independent, packed), transposed: row i of the result has an odd
/// overlap with a class exactly when vectors[i] appears in the class's
/// expansion in that basis.
std::vector<std::vector<Word>> CoordinateRows(const std::vector<std::vector<Word>>& vectors, std::size_t words) {
  const std::size_t n = vectors.size();
  std::vector<std::vector<Word>> left = vectors, right(n, std::vector<Word>(words, 0));
  for (std::size_t i = 0; i < n; ++i) right[i][i / 64] |= Word(1) << (i % 64);
  for (std::size_t c = 0; c < n; ++c) {
    const auto bit = [c](const std::vector<Word>& row) { return (row[c / 64] >> (c % 64)) & 1; };
    std::size_t pivot = c;
    while (pivot < n && !bit(left[pivot])) ++pivot;
    if (pivot == n) continue;  // not reached for independent vectors
    std::swap(left[c], left[pivot]);
    std::swap(right[c], right[pivot]);
    for (std::size_t r = 0; r < n; ++r)
      if (r != c && bit(left[r]))
        for (std::size_t w = 0; w < words; ++w) {
          left[r][w] ^= left[c][w];
          right[r][w] ^= right[c][w];
        }
  }
  // right = inverse; the coordinate of vectors[i] in q is q . (column i).
  std::vector<std::vector<Word>> columns(n, std::vector<Word>(words, 0));
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t i = 0; i < n; ++i)
      if ((right[r][i / 64] >> (i % 64)) & 1) columns[i][r / 64] |= Word(1) << (r % 64);
  return columns;
}

/// The class of a loop, packed: the exclusive or of its edges' packed
/// classes (`words` words per edge id).
std::vector<Word> PackedClass(const EdgeLoop& loop, const std::vector<Word>& edgeBits, std::size_t words) {
  std::vector<Word> c(words, 0);
  for (int e : loop)
    for (std::size_t w = 0; w < words; ++w) c[w] ^= edgeBits[std::size_t(e) * words + w];
  return c;
}

/// Of the current loops and the candidates together, greedily by ascending
/// length the independent ones; the current loops come first among equally
/// long ones, so an unchanged group keeps its loops.
std::vector<EdgeLoop> ShortestBasis(std::vector<EdgeLoop> current, std::vector<EdgeLoop> candidates,
                                    const std::vector<float>& weights, const std::vector<Word>& edgeBits,
                                    std::size_t words) {
  const std::size_t dimension = current.size();
  for (EdgeLoop& loop : candidates) current.push_back(std::move(loop));
  std::vector<std::pair<float, std::size_t>> order;
  for (std::size_t i = 0; i < current.size(); ++i) order.emplace_back(BasisWeight(weights, {current[i]}), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<EdgeLoop> chosen;
  PackedSpan picked(words);
  for (const auto& [length, i] : order) {
    if (chosen.size() == dimension) break;
    if (picked.Insert(PackedClass(current[i], edgeBits, words))) chosen.push_back(std::move(current[i]));
  }
  return chosen;
}

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

/// Relative differences of lengths below this are rounding.
constexpr float kRounding = 1e-5f;

/// How far past half the group's longest loop, as a fraction of that loop,
/// a search may go on to show that the vertices around its source need no
/// search: farther, a search costs more than the searches it saves.
constexpr float kFarther = 0.1f;

/// How many of the loops of one cover search that would shorten the group
/// are tried as cycles, shortest first.
constexpr std::size_t kTriedLoops = 64;

/// True when the edges form one simple cycle: two at every vertex they
/// touch, and connected.
bool IsSingleCycle(const EdgeLoop& edges, const Surface& mesh) {
  if (edges.empty()) return false;
  std::map<int, std::vector<int>> incident;
  for (int e : edges)
    for (int v : {mesh.edges[std::size_t(e)].v0, mesh.edges[std::size_t(e)].v1}) incident[v].push_back(e);
  for (const auto& [v, at] : incident)
    if (at.size() != 2) return false;
  // Walk round from one edge; a single cycle comes back having used all.
  std::size_t walked = 0;
  const int first = *edges.begin();
  int e = first, v = mesh.edges[std::size_t(first)].v1;
  do {
    ++walked;
    const std::vector<int>& at = incident[v];
    e = at[0] == e ? at[1] : at[0];
    const MeshEdge& edge = mesh.edges[std::size_t(e)];
    v = edge.v0 == v ? edge.v1 : edge.v0;
  } while (e != first);
  return walked == edges.size();
}

/// Loops that every closed walk whose class is a nonzero sum of a group's
/// classes crosses an odd number of times, one of them at least: the
/// intersection numbers of the group's loops with them form a matrix of
/// full rank, and intersection numbers depend on the classes alone. Such a
/// walk passes through a vertex of one of them, and is no shorter than the
/// length a walk needs to cross that one oddly. Empty when there are none.
struct CrossedLoops {
  std::vector<EdgeLoop> loops;
  std::vector<LoopSides> sides;
  /// For each edge of a cochain (LoopSides::cochain), the loops whose
  /// cochain holds it.
  std::unordered_map<int, std::vector<std::size_t>> cochainsAt;
  std::vector<float> crossingLengths;  ///< lower bounds, at most the group's longest loop
  /// The vertices of each loop, from where the shortest way across it
  /// leaves it outwards both ways round: a shorter loop of the group, if
  /// there is one, is likely to pass there.
  std::vector<std::vector<int>> searchOrders;

  /// The intersection numbers of a cycle with the loops, packed.
  std::vector<Word> Crossings(const EdgeLoop& x) const {
    std::vector<Word> bits(WordCount(loops.size()), 0);
    for (int e : x) {
      const auto at = cochainsAt.find(e);
      if (at != cochainsAt.end())
        for (std::size_t i : at->second) bits[i / 64] ^= Word(1) << (i % 64);
    }
    return bits;
  }
};

/// One group's shortest basis among the loops that the shortest-path trees
/// of all vertices close with one non-tree edge (or one as short), found by
/// searches from the vertices of the crossed loops (see Unresolved), and
/// where those leave it open by a sweep over the vertices that skips most
/// of them.
///
/// With the group's loops b_1 .. b_k by ascending length l_1 .. l_k, a loop
/// x of the group's subspace S shortens the group only when its class lies
/// outside C_j = span(b_1 .. b_j), where j counts the loops no longer than
/// x, and x is shorter than l_(j+1). Then its class also lies outside
/// W + C_j, W a complement of S (the other group's span, where the short
/// loops of other classes lie). The shortest closed walk through a vertex
/// with its class outside a subspace is a loop of the vertex's tree, so one
/// search from a vertex t gives psi_j(t), the shortest walk through t
/// outside W + C_j, for every j; and a walk through t reaches a vertex s at
/// distance d and back, so psi_j(s) >= psi_j(t) - 2d. No vertex s with
/// psi_j(s) >= l_(j+1) for every j carries a shorter loop of the group, and
/// every vertex within min_j (psi_j(t) - l_(j+1)) / 2 of t is such a vertex,
/// so it needs no search of its own. A loop that does not shorten the
/// group's loops does not shorten any shorter group either, so what was
/// skipped stays skipped as the group gets shorter.
class GroupSweep {
 public:
  /// `edgeBits` holds the edge annotations packed, WordCount(their
  /// length) words per edge.
  GroupSweep(const Surface& mesh, const std::vector<float>& weights,
             const std::vector<Annotation>& edgeAnnotations, const std::vector<Word>& edgeBits,
             std::vector<EdgeLoop> loops, const std::vector<Annotation>& otherClasses, CrossedLoops crossed)
      : mesh_(mesh),
        weights_(weights),
        edgeAnnotations_(edgeAnnotations),
        length_(edgeAnnotations.empty() ? 0 : edgeAnnotations.front().size()),
        words_(WordCount(length_)),
        graph_(mesh, weights),
        nodes_(mesh.vertices.size()),
        q_(words_),
        edgeBits_(edgeBits),
        pathClass_(mesh.vertices.size() * words_, 0),
        done_(mesh.vertices.size(), false) {
    // A complement of the group's span: the other group's classes, then unit
    // vectors, as far as they are independent of what is there.
    Z2EchelonBasis span(length_);
    for (const Annotation& c : LoopClasses(loops, edgeAnnotations)) span.Insert(c);
    std::vector<Annotation> complement = otherClasses;
    for (std::size_t i = 0; i < length_; ++i) {
      complement.push_back(Annotation(length_, 0));
      complement.back()[i] = 1;
    }
    for (const Annotation& c : complement)
      if (span.Insert(c)) complement_.push_back(Pack(c, words_));
    SetLoops(loops);
    given_ = std::move(loops);
    crossed_ = std::move(crossed);
  }

  /// The group's loops as given when no search shortens them, else the
  /// shortest basis found, by ascending length.
  std::vector<EdgeLoop> Run() {
    if (rows_.empty()) return given_;
    if (!crossed_.loops.empty()) {
      const std::vector<int> unresolved = Unresolved();
      if (certified_) return changed_ ? loops_ : given_;
      SkipAllBut(unresolved);
    }
    std::vector<int> order;
    for (const EdgeLoop& loop : loops_)
      for (int e : loop) order.push_back(mesh_.edges[std::size_t(e)].v0);
    for (int v = 0; v < int(mesh_.vertices.size()); ++v) order.push_back(v);
    for (int s : order) {
      if (done_[std::size_t(s)]) continue;
      done_[std::size_t(s)] = true;
      SearchFrom(s);
    }
    return changed_ ? loops_ : given_;
  }

 private:
  /// A loop of a cover search that would shorten the group.
  struct Threat {
    float length;
    int a, b, edge;
  };

  /// Takes the loops as the group's, by ascending length, and the rows that
  /// give each class's coordinates in the complement and the loops' classes.
  void SetLoops(std::vector<EdgeLoop> loops) {
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t i = 0; i < loops.size(); ++i) order.emplace_back(BasisWeight(weights_, {loops[i]}), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    loops_.clear();
    lengths_.clear();
    for (const auto& [length, i] : order) {
      loops_.push_back(std::move(loops[i]));
      lengths_.push_back(length);
    }
    std::vector<std::vector<Word>> basis = complement_;
    for (const EdgeLoop& loop : loops_) basis.push_back(PackedClass(loop, edgeBits_, words_));
    if (loops_.empty() || basis.size() != length_) return;  // nothing to sweep
    rows_ = CoordinateRows(basis, words_);
  }

  /// 0 when the class lies in W, else 1 + the highest i whose loop b_(i+1)
  /// the class's expansion needs.
  std::size_t Top(const Word* q) const {
    for (std::size_t i = loops_.size(); i > 0; --i)
      if (OddOverlap(rows_[complement_.size() + i - 1].data(), q, words_)) return i;
    return 0;
  }
  bool InGroup(const Word* q) const {
    for (std::size_t i = 0; i < complement_.size(); ++i)
      if (OddOverlap(rows_[i].data(), q, words_)) return false;
    return true;
  }
  /// min_j (psi_j - l_(j+1)) / 2 with psi_j the shortest loop seen whose
  /// class needs b_(j+1) or a later loop, at most `cap`.
  float SkipRadius(const std::vector<float>& shortestByTop, float cap) const {
    float psi = cap, reach = kUnbounded;
    for (std::size_t j = loops_.size(); j > 0; --j) {
      psi = std::min(psi, shortestByTop[j]);
      reach = std::min(reach, (psi - lengths_[j - 1]) / 2);
    }
    return reach;
  }
  void Reach(int v, float distance, int parentVertex, int parentEdge) {
    Node& node = nodes_[std::size_t(v)];
    if (node.reached == stamp_ && node.distance <= distance) return;
    node = {distance, parentVertex, parentEdge, stamp_, node.settled};
    heap_.emplace(distance, v);
  }
  std::size_t NoLonger(float length) const {
    return std::size_t(std::upper_bound(lengths_.begin(), lengths_.end(), length) - lengths_.begin());
  }

  /// The crossed loops that a loop shortening the group may cross oddly.
  /// Such a loop x, with its class outside C_j = span(b_1 .. b_j) and
  /// shorter than l_(j+1), crosses oddly a set I of crossed loops, each of
  /// which it needs no less than its crossing length to cross; and the
  /// crossings of the group's classes determine the classes, so I is not
  /// the set of crossings of any class of C_j. Hence x crosses a loop y_i
  /// whose crossings alone are no class of C_j, with crossing length below
  /// l_(j+1): a loop open at level j. Open at some level are the loops
  /// whose crossing length is below l_m, where m is the number of the
  /// group's loops it takes to span a class crossing y_i alone (all of
  /// them when none does).
  std::vector<std::size_t> OpenCrossedLoops() const {
    const std::size_t count = crossed_.loops.size();
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < count; ++i)
      if (crossed_.crossingLengths[i] < lengths_.back() * (1 - kRounding)) pending.push_back(i);
    std::vector<std::size_t> open;
    PackedSpan span(WordCount(count));
    for (std::size_t j = 0; j < loops_.size() && !pending.empty(); ++j) {
      span.Insert(crossed_.Crossings(loops_[j]));
      std::vector<std::size_t> still;
      for (std::size_t i : pending) {
        std::vector<Word> alone(WordCount(count), 0);
        alone[i / 64] |= Word(1) << (i % 64);
        if (!span.Contains(alone))
          still.push_back(i);
        else if (crossed_.crossingLengths[i] < lengths_[j] * (1 - kRounding))
          open.push_back(i);
      }
      pending = std::move(still);
    }
    open.insert(open.end(), pending.begin(), pending.end());
    return open;
  }

  /// A loop that would shorten the group crosses an open crossed loop
  /// (above), so it passes through one of its vertices u and lifts to a
  /// closed walk through u in the cover that unwraps the classes outside
  /// the group's subspace; the search there from u sees a loop no longer
  /// than it whose class needs as late a loop of the group. Searches from
  /// the vertices of the open crossed loops therefore show either that no
  /// loop through them shortens the group, or give such loops; those that
  /// are single cycles shorten the group, and the search is repeated. When
  /// no crossed loop is left open, no loop can shorten the group
  /// (certified_). Else the vertices where no search settles the question
  /// (its shorter loops are no single cycles, or the cover grows too
  /// large) are returned: only vertices near them can carry a shorter loop.
  std::vector<int> Unresolved() {
    std::vector<int> unresolved;
    const std::size_t nodeCap = 8 * mesh_.vertices.size() + 1024;
    std::vector<bool> searched(crossed_.loops.size(), false);
    for (;;) {
      const std::vector<std::size_t> open = OpenCrossedLoops();
      if (open.empty()) {
        certified_ = true;
        return {};
      }
      const auto next = std::find_if(open.begin(), open.end(), [&](std::size_t i) { return !searched[i]; });
      if (next == open.end()) return unresolved;
      const std::size_t loop = *next;
      searched[loop] = true;
      for (int u : crossed_.searchOrders[loop]) {
        if (done_[std::size_t(u)]) continue;
        const std::size_t before = shortenings_;
        if (!Resolve(u, nodeCap)) unresolved.push_back(u);
        if (shortenings_ == before) continue;
        // The group got shorter: the loop being searched may need no
        // further searches, or none may.
        const std::vector<std::size_t> stillOpen = OpenCrossedLoops();
        if (stillOpen.empty()) {
          certified_ = true;
          return {};
        }
        if (std::find(stillOpen.begin(), stillOpen.end(), loop) == stillOpen.end()) break;
      }
    }
  }

  /// The cover search, made at the first need: each edge's sheet is its
  /// class's coordinates in the complement W (which do not depend on the
  /// basis of the group's subspace the loops give).
  SubspaceCoverSearch& Cover() {
    if (cover_) return *cover_;
    const std::size_t sheetWords = WordCount(complement_.size());
    std::vector<Word> sheets(edgeAnnotations_.size() * sheetWords, 0);
    for (std::size_t e = 0; e < edgeAnnotations_.size(); ++e) {
      const Word* bits = edgeBits_.data() + e * words_;
      if (std::all_of(bits, bits + words_, [](Word w) { return w == 0; })) continue;
      for (std::size_t i = 0; i < complement_.size(); ++i)
        if (OddOverlap(rows_[i].data(), bits, words_)) sheets[e * sheetWords + i / 64] |= Word(1) << (i % 64);
    }
    cover_ = std::make_unique<SubspaceCoverSearch>(mesh_, weights_, edgeBits_, words_, std::move(sheets), sheetWords);
    return *cover_;
  }

  /// Searches from u until the group's loops through u are shown to be
  /// shortest; false when a search cannot show it.
  bool Resolve(int u, std::size_t nodeCap) {
    SubspaceCoverSearch& cover = Cover();
    for (;;) {
      const std::size_t k = loops_.size();
      const float radius = lengths_.back() / 2 * (1 + kRounding);
      std::vector<float> shortestByTop(k + 1, kUnbounded);
      std::vector<Threat> threats;
      const bool complete =
          cover.Run(u, radius, nodeCap, [&](float length, const Word* q, int a, int b, int edge) {
            // No loop as long as the longest of the group shortens it;
            // counted as needing the last loop, it only makes the
            // vertices skipped fewer.
            if (length >= lengths_.back() * (1 - kRounding)) {
              shortestByTop[k] = std::min(shortestByTop[k], length);
              return;
            }
            const std::size_t top = Top(q);
            if (top == 0) return;
            shortestByTop[top] = std::min(shortestByTop[top], length);
            if (length < lengths_[top - 1] * (1 - kRounding)) threats.push_back({length, a, b, edge});
          });
      if (!complete) return false;
      if (threats.empty()) {
        // As in the sweep, the vertices near u need no search; here the
        // walks seen are exactly those of the group's subspace.
        done_[std::size_t(u)] = true;
        const float reach = SkipRadius(shortestByTop, 2 * radius) * (1 - kRounding);
        for (int n : cover.finished())
          if (cover.distance(n) <= reach) done_[std::size_t(cover.vertex(n))] = true;
        return true;
      }
      if (!ShortenBy(std::move(threats))) return false;
    }
  }

  /// Tries the shortest of the loops of the last cover search that would
  /// shorten the group; true when the group got shorter.
  bool ShortenBy(std::vector<Threat> threats) {
    std::sort(threats.begin(), threats.end(),
              [](const Threat& x, const Threat& y) { return x.length < y.length; });
    std::vector<EdgeLoop> candidates;
    PackedSpan picked(words_);
    std::size_t tried = 0;
    for (const Threat& t : threats) {
      if (picked.size() == loops_.size() || ++tried > kTriedLoops) break;
      EdgeLoop loop = cover_->LoopEdges(t.a, t.b, t.edge);  // of the last search
      if (!IsSingleCycle(loop, mesh_)) continue;
      if (!picked.Insert(PackedClass(loop, edgeBits_, words_))) continue;
      candidates.push_back(std::move(loop));
    }
    return TakeShorter(std::move(candidates));
  }

  /// Marks every vertex farther than half the group's longest loop from all
  /// of `sources` as needing no search: a loop through it that passes
  /// through one of them is longer than the group's loops.
  void SkipAllBut(const std::vector<int>& sources) {
    const float radius = lengths_.back() / 2 * (1 + kRounding);
    std::vector<float> distance(mesh_.vertices.size(), kUnbounded);
    heap_ = {};
    for (int s : sources) {
      distance[std::size_t(s)] = 0;
      heap_.emplace(0.0f, s);
    }
    while (!heap_.empty()) {
      const auto [d, v] = heap_.top();
      heap_.pop();
      if (d > distance[std::size_t(v)]) continue;
      for (std::size_t a = graph_.start[std::size_t(v)]; a < graph_.start[std::size_t(v) + 1]; ++a) {
        const float next = d + graph_.arcs[a].length;
        if (next <= radius && next < distance[std::size_t(graph_.arcs[a].head)]) {
          distance[std::size_t(graph_.arcs[a].head)] = next;
          heap_.emplace(next, graph_.arcs[a].head);
        }
      }
    }
    for (std::size_t v = 0; v < distance.size(); ++v)
      if (distance[v] == kUnbounded) done_[v] = true;
  }

  /// Takes the shortest basis of the group's loops and the candidates when
  /// it is shorter beyond rounding; true when it is.
  bool TakeShorter(std::vector<EdgeLoop> candidates) {
    // Loops as long as the group's, up to rounding, leave it as it is. A
    // loop shorter than the loop b_j it can replace by more than rounding
    // (what the searches look for) makes the group shorter by more than
    // rounding of b_j, so by more than rounding of the shortest loop.
    const auto total = [this](const std::vector<EdgeLoop>& loops) {
      double sum = 0;
      for (const EdgeLoop& loop : loops) sum += double(BasisWeight(weights_, {loop}));
      return sum;
    };
    const double before = total(loops_);
    std::vector<EdgeLoop> next = ShortestBasis(loops_, std::move(candidates), weights_, edgeBits_, words_);
    if (before - total(next) <= double(kRounding * lengths_.front())) return false;
    SetLoops(std::move(next));
    changed_ = true;
    ++shortenings_;
    return true;
  }

  /// One search from `source`: keeps the loops it closes that would shorten
  /// the group, marks the vertices around the source that need no search,
  /// and takes the shortest basis of the group's loops and those found.
  void SearchFrom(int source) {
    ++stamp_;
    const std::size_t k = loops_.size();
    const float half = lengths_.back() / 2 * (1 + kRounding), farthest = lengths_.back() * (0.5f + kFarther);
    std::vector<float> shortestByTop(k + 1, kUnbounded);
    std::vector<std::pair<float, int>> found;  // loops that shorten the group
    settled_.clear();

    heap_ = {};
    Reach(source, 0, -1, -1);
    float stop = half;
    while (!heap_.empty()) {
      const auto [d, v] = heap_.top();
      if (d > stop) {
        // Go on while it lets more vertices around be skipped.
        stop = std::max(half, std::min(farthest, lengths_.back() / 2 + SkipRadius(shortestByTop, kUnbounded)));
        if (d > stop) break;
      }
      heap_.pop();
      Node& node = nodes_[std::size_t(v)];
      if (node.settled == stamp_ || d > node.distance) continue;
      node.settled = stamp_;
      settled_.push_back(v);
      Word* own = pathClass_.data() + std::size_t(v) * words_;
      if (node.parentEdge >= 0) {
        const Word* up = pathClass_.data() + std::size_t(node.parentVertex) * words_;
        const Word* edge = edgeBits_.data() + std::size_t(node.parentEdge) * words_;
        for (std::size_t w = 0; w < words_; ++w) own[w] = up[w] ^ edge[w];
      } else {
        std::fill(own, own + words_, 0);
      }
      for (std::size_t a = graph_.start[std::size_t(v)]; a < graph_.start[std::size_t(v) + 1]; ++a) {
        const VertexArcs::Arc& arc = graph_.arcs[a];
        const Node& other = nodes_[std::size_t(arc.head)];
        if (other.settled != stamp_) {
          Reach(arc.head, d + arc.length, v, arc.edge);
          continue;
        }
        if (arc.edge == node.parentEdge) continue;
        // A non-tree edge with both ends settled closes a loop.
        const Word* theirs = pathClass_.data() + std::size_t(arc.head) * words_;
        const Word* edge = edgeBits_.data() + std::size_t(arc.edge) * words_;
        Word any = 0;
        for (std::size_t w = 0; w < words_; ++w) any |= q_[w] = own[w] ^ theirs[w] ^ edge[w];
        if (any == 0) continue;
        const std::size_t top = Top(q_.data());
        if (top == 0) continue;
        const float length = d + other.distance + arc.length;
        shortestByTop[top] = std::min(shortestByTop[top], length);
        if (length < lengths_.back() && top > NoLonger(length) && InGroup(q_.data()))
          found.emplace_back(length, arc.edge);
      }
    }

    // Skip the vertices near the source that cannot carry a shorter loop:
    // walks up to twice the distance settled are all seen.
    const float reach = SkipRadius(shortestByTop, 2 * stop) * (1 - kRounding);
    if (reach > 0)
      for (int v : settled_)
        if (nodes_[std::size_t(v)].distance <= reach) done_[std::size_t(v)] = true;

    if (found.empty()) return;
    std::sort(found.begin(), found.end());
    std::vector<EdgeLoop> candidates;
    Z2EchelonBasis picked(length_);
    for (const auto& [length, e] : found) {
      if (picked.size() == k) break;
      const MeshEdge& edge = mesh_.edges[std::size_t(e)];
      const Word* a = pathClass_.data() + std::size_t(edge.v0) * words_;
      const Word* b = pathClass_.data() + std::size_t(edge.v1) * words_;
      Annotation c(length_, 0);
      for (std::size_t i = 0; i < length_; ++i)
        c[i] = char(((a[i / 64] ^ b[i / 64] ^ edgeBits_[std::size_t(e) * words_ + i / 64]) >> (i % 64)) & 1);
      if (!picked.Insert(std::move(c))) continue;
      // Both tree paths go up to the source; as a set, the part they share
      // appears once and is the loop's stem.
      EdgeLoop loop{e};
      for (int end : {edge.v0, edge.v1})
        for (int x = end; nodes_[std::size_t(x)].parentVertex != -1; x = nodes_[std::size_t(x)].parentVertex)
          loop.insert(nodes_[std::size_t(x)].parentEdge);
      candidates.push_back(RemoveLoopStem(loop, mesh_));
    }
    TakeShorter(std::move(candidates));
  }

  const Surface& mesh_;
  const std::vector<float>& weights_;
  const std::vector<Annotation>& edgeAnnotations_;
  std::size_t length_, words_;
  VertexArcs graph_;
  /// Search state per vertex; stamps tell which search set a field.
  struct Node {
    float distance = 0;
    int parentVertex = -1, parentEdge = -1;
    unsigned reached = 0, settled = 0;
  };
  std::vector<Node> nodes_;
  unsigned stamp_ = 0;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap_;
  std::vector<int> settled_;
  std::vector<Word> q_;
  const std::vector<Word>& edgeBits_;  ///< edge annotations, words_ words per edge
  std::vector<Word> pathClass_;  ///< class of the tree path to each vertex
  std::vector<bool> done_;       ///< searched, or shown to need no search
  std::vector<std::vector<Word>> complement_;  ///< packed basis of W
  std::vector<std::vector<Word>> rows_;        ///< coordinates in W, then in the loops' classes
  std::vector<EdgeLoop> given_;
  std::vector<EdgeLoop> loops_;  ///< by ascending length
  bool changed_ = false;
  CrossedLoops crossed_;
  bool certified_ = false;  ///< no loop can shorten the group
  std::size_t shortenings_ = 0;  ///< times the group got shorter
  std::unique_ptr<SubspaceCoverSearch> cover_;  ///< made by Cover()
  std::vector<float> lengths_;
};

/// The loops that every loop of the group's subspace crosses (see
/// CrossedLoops): the other group's loops when their intersection numbers
/// with the group's loops have full rank (as tunnel loops have with handle
/// loops: the two groups span subspaces on which the intersection form
/// vanishes, so each pairs with the other), else all loops when those do;
/// none when a loop is no simple cycle or the triangles around it are not
/// consistently oriented.
CrossedLoops CrossedLoopsOf(const Surface& mesh, const std::vector<float>& weights,
                            const std::vector<EdgeLoop>& group, const std::vector<EdgeLoop>& other) {
  float longest = 0;
  for (const EdgeLoop& loop : group) longest = std::max(longest, BasisWeight(weights, {loop}));
  std::vector<EdgeLoop> both = other;
  both.insert(both.end(), group.begin(), group.end());
  const std::vector<EdgeLoop>& all = both;
  for (const std::vector<EdgeLoop>* crossed : {&other, &all}) {
    CrossedLoops result;
    for (const EdgeLoop& loop : *crossed) {
      std::optional<LoopSides> sides = SidesOf(loop, mesh);
      if (!sides) return {};
      result.sides.push_back(std::move(*sides));
    }
    for (std::size_t j = 0; j < crossed->size(); ++j)
      for (int e : result.sides[j].cochain) result.cochainsAt[e].push_back(j);
    result.loops = *crossed;
    // Row i: the intersection numbers of the group's loop i with the
    // crossed loops; the group's loops must give independent rows.
    PackedSpan rows(WordCount(crossed->size()));
    std::size_t rank = 0;
    for (const EdgeLoop& loop : group) {
      const std::vector<Word> row = result.Crossings(loop);
      if (rows.Contains(row)) break;
      rows.Insert(row);
      ++rank;
    }
    if (group.empty() || rank < group.size()) continue;
    CrossingSearch across(mesh, weights);
    for (std::size_t j = 0; j < crossed->size(); ++j) {
      const Crossing crossing = across.Across((*crossed)[j], result.sides[j], longest);
      result.crossingLengths.push_back(crossing.length);
      const std::vector<int>& vertices = result.sides[j].vertices;
      std::vector<int> order;
      for (std::size_t step = 0; order.size() < vertices.size(); ++step) {
        order.push_back(vertices[(crossing.from + step) % vertices.size()]);
        if (step > 0 && order.size() < vertices.size())
          order.push_back(vertices[(crossing.from + vertices.size() - step) % vertices.size()]);
      }
      result.searchOrders.push_back(std::move(order));
    }
    return result;
  }
  return {};
}

}  // namespace

TightLoops TightenLoops(const Surface& mesh, const std::set<int>& extraVertices, float scaleRatio,
                        const std::vector<EdgeLoop>& handles, const std::vector<EdgeLoop>& tunnels) {
  const std::vector<Annotation> edgeAnnotations = ComputeAnnotation(mesh);
  const std::vector<float> weights = extraVertices.empty() ? MeshEdgeWeights(mesh, scaleRatio)
                                                           : MeshEdgeWeights(mesh, extraVertices, scaleRatio);
  const std::vector<Annotation> handleClasses = LoopClasses(handles, edgeAnnotations);
  const std::vector<Annotation> tunnelClasses = LoopClasses(tunnels, edgeAnnotations);
  const std::size_t words = WordCount(edgeAnnotations.empty() ? 0 : edgeAnnotations.front().size());
  std::vector<Word> edgeBits(edgeAnnotations.size() * words, 0);
  for (std::size_t e = 0; e < edgeAnnotations.size(); ++e)
    for (std::size_t i = 0; i < edgeAnnotations[e].size(); ++i)
      if (edgeAnnotations[e][i]) edgeBits[e * words + i / 64] |= Word(1) << (i % 64);
  return {GroupSweep(mesh, weights, edgeAnnotations, edgeBits, handles, tunnelClasses,
                     CrossedLoopsOf(mesh, weights, handles, tunnels))
              .Run(),
          GroupSweep(mesh, weights, edgeAnnotations, edgeBits, tunnels, handleClasses,
                     CrossedLoopsOf(mesh, weights, tunnels, handles))
              .Run()};
}

}  // namespace loomik
