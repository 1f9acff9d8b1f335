/*
 * Gathers short mesh loops whose Z2 classes lie in the span of given group classes, and picks from
 * them a short independent set. The constructor packs the edge classes into 64-bit words and turns
 * the group classes into a set of parity checks for membership. Each source searched then yields
 * at most one loop per dimension of the span, added to a pool that keeps growing across searches.
 * The final selection only reads that pool, so it can be asked for after any number of searches
 * and reflects the sources tried so far.
 */
#include "shortening/SubspaceCandidates.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <utility>

namespace loomik {
namespace {

// Rounds up: 0 bits need 0 words, 64 need 1 and 65 need 2.
std::size_t WordCount(std::size_t bits) { return (bits + 63) / 64; }

/// Sets the bits of `a` (at most `length` of them) in words, 64 a word.
void PackInto(const Annotation& a, std::size_t length, std::uint64_t* words) {
  // Bits are only ORed in, so the words must be zero beforehand. Entry 70 lands in word 1 at bit
  // 6; an annotation shorter than `length` leaves the remaining bits zero.
  for (std::size_t i = 0; i < a.size() && i < length; ++i)
    if (a[i]) words[i / 64] |= std::uint64_t(1) << (i % 64);
}

Annotation UnpackClass(const std::uint64_t* words, std::size_t length) {
  Annotation a(length, 0);
  for (std::size_t i = 0; i < length; ++i) a[i] = char((words[i / 64] >> (i % 64)) & 1);
  return a;
}

/// A basis of the vectors u with r . u = 0 for every row r (the subspace
/// the rows span is exactly the set of vectors orthogonal to all of them),
/// from the rows brought to reduced row echelon form: one vector per column
/// without a pivot.
std::vector<Annotation> Annihilator(std::vector<Annotation> rows, std::size_t length) {
  std::vector<std::size_t> pivotColumns;
  std::size_t rank = 0;
  // Rows before `rank` each hold the pivot of one earlier column; dependent rows end up as zeros
  // behind them.
  for (std::size_t c = 0; c < length && rank < rows.size(); ++c) {
    const auto withOne = std::find_if(rows.begin() + std::ptrdiff_t(rank), rows.end(),
                                      [c](const Annotation& row) { return row[c] != 0; });
    if (withOne == rows.end()) continue;
    std::swap(rows[rank], *withOne);
    // The column is cleared above the pivot as well as below, because the vectors built at the end
    // read their entries straight from the reduced rows.
    for (std::size_t k = 0; k < rows.size(); ++k)
      if (k != rank && rows[k][c] != 0)
        for (std::size_t j = 0; j < length; ++j) rows[k][j] ^= rows[rank][j];
    pivotColumns.push_back(c);
    ++rank;
  }
  std::vector<bool> pivot(length, false);
  for (std::size_t c : pivotColumns) pivot[c] = true;
  std::vector<Annotation> basis;
  for (std::size_t free = 0; free < length; ++free) {
    if (pivot[free]) continue;
    Annotation u(length, 0);
    u[free] = 1;
    // Row i has a single pivot, so its product with u is u[pivot] ^ rows[i][free], made zero here.
    // Rows 110 and 011 reduce to 101 and 011; column 2 is free and gives u = 111.
    for (std::size_t i = 0; i < rank; ++i) u[pivotColumns[i]] = rows[i][free];
    basis.push_back(std::move(u));
  }
  return basis;
}

}  // namespace

SubspaceCandidates::SubspaceCandidates(const Surface& mesh, const std::vector<float>& weights,
                                       const std::vector<Annotation>& edgeAnnotations,
                                       const std::vector<Annotation>& groupClasses)
    : mesh_(mesh),
      weights_(weights),
      length_(groupClasses.empty() ? 0 : groupClasses.front().size()),
      words_(WordCount(length_)),
      dimension_(0),
      search_(ShortestPathSearch::FromMesh(mesh, weights)),
      kept_(length_) {
  Z2EchelonBasis group(length_);
  for (const Annotation& c : groupClasses) group.Insert(c);
  // The size of the basis, not the number of group classes: dependent ones must not raise the
  // count at which the selections stop.
  dimension_ = group.size();

  edgeBits_.assign(edgeAnnotations.size() * words_, 0);
  for (std::size_t e = 0; e < edgeAnnotations.size(); ++e)
    PackInto(edgeAnnotations[e], length_, edgeBits_.data() + e * words_);
  // The elimination works on its own copy of the group classes. Every one of them must have at
  // least length_ entries, the length of the first.
  const std::vector<Annotation> annihilator = Annihilator(groupClasses, length_);
  annihilator_.assign(annihilator.size() * words_, 0);
  for (std::size_t i = 0; i < annihilator.size(); ++i)
    PackInto(annihilator[i], length_, annihilator_.data() + i * words_);
  pathClass_.assign(mesh.vertices.size() * words_, 0);
}

// XOR keeps the parity of the bit count, so folding the masked words together needs just one count
// per check: 11 and 01 fold to 10, odd like the three bits they had. With zero words there are no
// checks, and the loop, whose step would be 0, is not entered.
bool SubspaceCandidates::InSubspace(const std::uint64_t* packedClass) const {
  for (std::size_t i = 0; i < annihilator_.size(); i += words_) {
    std::uint64_t parity = 0;
    for (std::size_t w = 0; w < words_; ++w) parity ^= annihilator_[i + w] & packedClass[w];
    if (std::bitset<64>(parity).count() % 2 != 0) return false;
  }
  return true;
}

void SubspaceCandidates::Search(const std::vector<int>& vertices) {
  for (int v : vertices)
    if (searched_.insert(v).second) SearchFrom(v);
}

// Gives up after a run of searches in a row that add nothing to kept_: 32 for dimension 4, 100 for
// dimension 100. Vertices searched before are skipped without counting, and any gain restarts the
// count.
void SubspaceCandidates::SearchUntilSpanning(const std::vector<int>& vertices) {
  const std::size_t patience = std::max<std::size_t>(dimension_, 32);
  std::size_t fruitless = 0;
  for (int v : vertices) {
    if (Spanning() || fruitless == patience) return;
    if (!searched_.insert(v).second) continue;
    const std::size_t before = kept_.size();
    SearchFrom(v);
    fruitless = kept_.size() > before ? 0 : fruitless + 1;
  }
}

void SubspaceCandidates::SearchFrom(int source) {
  search_.Run(source);
  const ShortestPathSearch& tree = search_;
  AccumulatePathClasses(tree, edgeBits_.data(), words_, pathClass_.data());

  // The shortest loop of every nonzero class, closed by the first edge in id
  // order among equally short ones.
  struct ClassLoop {
    int a, b, edge;
    float length;
    const std::vector<std::uint64_t>* packedClass;
  };
  // Map nodes do not move on insertion, so the key pointers kept in `best` stay valid while both
  // grow.
  std::map<std::vector<std::uint64_t>, std::size_t> byClass;
  std::vector<ClassLoop> best;
  std::vector<std::uint64_t> q(words_);
  for (std::size_t k = 0; k < mesh_.edges.size(); ++k) {
    const int a = mesh_.edges[k].v0, b = mesh_.edges[k].v1;
    // Path classes are written for the vertices of this tree only; the others still hold values
    // from earlier sources.
    if (!tree.reached(a) || !tree.reached(b)) continue;
    // A tree edge closes a loop of class zero, so it can be passed over before its class is
    // computed.
    if (tree.parentEdge(a) == int(k) || tree.parentEdge(b) == int(k)) continue;
    bool zero = true;
    for (std::size_t w = 0; w < words_; ++w) {
      q[w] = pathClass_[std::size_t(a) * words_ + w] ^ pathClass_[std::size_t(b) * words_ + w] ^
             edgeBits_[k * words_ + w];
      zero = zero && q[w] == 0;
    }
    if (zero) continue;
    // A stem shared by both paths counts twice here, though the stored edge set has it once:
    // weight 2 and distances 5 and 4 give 11, while with a stem of 3 the set measures 8.
    const float length = weights_[k] + tree.distance(a) + tree.distance(b);
    const auto [it, added] = byClass.try_emplace(q, best.size());
    if (added)
      best.push_back({a, b, int(k), length, &it->first});
    else if (length < best[it->second].length)
      best[it->second] = {a, b, int(k), length, &it->first};
  }

  SortedLoops order;
  for (std::size_t i = 0; i < best.size(); ++i) order.emplace(best[i].length, int(i));
  Z2EchelonBasis picked(length_);
  for (const auto& [length, i] : order) {
    if (picked.size() == dimension_) break;
    const ClassLoop& c = best[std::size_t(i)];
    // Testing membership before inserting keeps `picked` inside the subspace, which is why
    // reaching dimension_ means no further class can be independent.
    if (!InSubspace(c.packedClass->data())) continue;
    Annotation annotation = UnpackClass(c.packedClass->data(), length_);
    if (!picked.Insert(annotation)) continue;
    // Both tree paths go up to the source; as a set, the part they share
    // appears once and is the loop's stem.
    std::vector<int> loop{c.edge};
    for (int end : {c.a, c.b})
      for (int v = end; tree.parentVertex(v) != -1; v = tree.parentVertex(v)) loop.push_back(tree.parentEdge(v));
    std::sort(loop.begin(), loop.end());
    loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
    // The index is taken before the loop is appended; loops_, nonTreeEdges_ and classes_ must grow
    // together, since one index addresses all three.
    sorted_.emplace(length, int(loops_.size()));
    loops_.push_back(std::move(loop));
    nonTreeEdges_.push_back(c.edge);
    kept_.Insert(annotation);
    classes_.push_back(std::move(annotation));
  }
}

// Repeats the greedy choice over the loops of all sources: a class found from two sources is taken
// once, at its first place in sorted_. Fewer than dimension_ loops come back when the pool does
// not span the subspace yet.
GroupLoops SubspaceCandidates::Shortest() const {
  GroupLoops chosen;
  Z2EchelonBasis picked(length_);
  for (const auto& [length, i] : sorted_) {
    if (picked.size() == dimension_) break;
    if (!picked.Insert(classes_[std::size_t(i)])) continue;
    chosen.loops.emplace_back(loops_[std::size_t(i)].begin(), loops_[std::size_t(i)].end());
    chosen.nonTreeEdges.push_back(nonTreeEdges_[std::size_t(i)]);
  }
  return chosen;
}

}  // namespace loomik
