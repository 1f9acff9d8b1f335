#include "shortening/CanonicalLoops.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <thread>
#include <utility>

#include "common/FatalError.h"
#include "shortening/Z2Algebra.h"

namespace loomik {
namespace {

/// Annotations packed 64 bits a word, bit i in word i / 64.
std::size_t WordsFor(std::size_t bits) { return (bits + 63) / 64; }

/// The edge annotations packed, `words` words per edge (an edge without
/// annotation packs to zero).
std::vector<std::uint64_t> PackAnnotations(const std::vector<Annotation>& annotations, std::size_t words) {
  std::vector<std::uint64_t> packed(annotations.size() * words, 0);
  for (std::size_t e = 0; e < annotations.size(); ++e)
    for (std::size_t i = 0; i < annotations[e].size() && i < 64 * words; ++i)
      if (annotations[e][i]) packed[e * words + i / 64] |= std::uint64_t(1) << (i % 64);
  return packed;
}

Annotation Unpack(const std::uint64_t* words, std::size_t length) {
  Annotation a(length, 0);
  for (std::size_t i = 0; i < length; ++i) a[i] = char((words[i / 64] >> (i % 64)) & 1);
  return a;
}

/// The best loop found so far of one homology class: the edge closing it
/// and its ends.
struct ClassCandidate {
  int a, b, edge;
  float length;
  int firstEdge;  ///< the least edge id closing a loop of the class
};

/// The runs of equally long candidates in `sorted` that hold two or more
/// candidates independent of all shorter ones, each as its length and those
/// candidates' classes. Only these runs can take other loops, or the same
/// loops in another order, when the equally long candidates come in another
/// order; the greedy choice of independent loops is the same otherwise.
std::vector<std::pair<float, std::vector<Annotation>>> OrderDependentRuns(
    const std::vector<Annotation>& annotations, const SortedLoops& sorted, std::size_t length) {
  std::vector<std::pair<float, std::vector<Annotation>>> runs;
  Z2EchelonBasis shorter(length);
  for (auto run = sorted.begin(); run != sorted.end() && shorter.size() < length;) {
    auto runEnd = run;
    std::vector<Annotation> independent;
    for (; runEnd != sorted.end() && runEnd->first == run->first; ++runEnd)
      if (!shorter.Contains(annotations[std::size_t(runEnd->second)]))
        independent.push_back(annotations[std::size_t(runEnd->second)]);
    if (independent.size() > 1) runs.emplace_back(run->first, std::move(independent));
    for (; run != runEnd; ++run) shorter.Insert(annotations[std::size_t(run->second)]);
  }
  return runs;
}

/// The id below which every edge must be finished for the numbering of
/// the equally long classes of a stopped search to be that of the whole
/// search, from the (length, least edge seen) of the classes that share a
/// length with others. A class is numbered by the least edge id that
/// closes a loop of it; the search sees only the edges with both ends
/// finished, so its least edge of a class can only be larger than the whole
/// search's. When every edge below t is finished, each class whose least
/// edge seen is below t has it for the whole search too, and every other
/// class has none below t there either: so among classes of one length the
/// order is the whole search's as soon as at most one of them has its least
/// edge seen at t or above. Of every length with several classes, t must
/// exceed the second largest least edge.
int OrderedOnceFinishedBelow(std::vector<std::pair<float, int>> byLength) {
  std::sort(byLength.begin(), byLength.end());
  int below = 0;
  for (std::size_t i = 1; i < byLength.size(); ++i)
    // Within a length the least edges ascend: the second largest is the
    // one before the last.
    if (byLength[i].first == byLength[i - 1].first &&
        (i + 1 == byLength.size() || byLength[i + 1].first != byLength[i].first))
      below = std::max(below, byLength[i - 1].second + 1);
  return below;
}

/// The class of the loop that edge e closes in the tree (both ends
/// finished, classes tracked), packed `words` words into q.
void ClassOfLoop(const ShortestPathSearch& tree, const ShortestPathSearch::EdgeEnds& e, const std::uint64_t* edgeBits,
                 std::size_t words, std::uint64_t* q) {
  const std::uint64_t* const pa = tree.PathClass(e.a);
  const std::uint64_t* const pb = tree.PathClass(e.b);
  const std::uint64_t* const pe = edgeBits + std::size_t(e.edge) * words;
  for (std::size_t w = 0; w < words; ++w) q[w] = pa[w] ^ pb[w] ^ pe[w];
}

}  // namespace

const std::vector<std::uint64_t>& CandidateLoopSearch::PackedAnnotations(
    const EdgeAnnotations& annotations, std::size_t words) {
  const std::vector<Annotation>& perEdge = annotations.perEdge;
  if (packedOf_ != &perEdge || packed_.size() != perEdge.size() * words) {
    packed_ = PackAnnotations(perEdge, words);
    packedOf_ = &perEdge;
  }
  return packed_;
}

void CandidateLoopSearch::AddCandidateLoops(CandidatePool& pool,
                                                             const EdgeAnnotations& annotations) {
  if (baseVertices_.empty()) return;
  const std::size_t words = WordsFor(std::size_t(std::max(annotations.bitCount, 0)));
  const std::vector<std::uint64_t>& packed = PackedAnnotations(annotations, words);
  const std::size_t threads = std::min(std::size_t(threads_), baseVertices_.size());
  if (searches_.empty())
    searches_.push_back(std::make_unique<Worker>(Worker{ShortestPathSearch::FromMesh(*mesh_, edgeWeights_), {}, {}}));
  while (searches_.size() < threads) searches_.push_back(std::make_unique<Worker>(Worker{searches_[0]->search, {}, {}}));
  for (std::size_t t = 0; t < threads; ++t) {
    searches_[t]->accumulated.resize(mesh_->vertices.size() * words);
    searches_[t]->search.TrackPathClasses(packed.data(), words);
  }

  // Consecutive base vertices, one per thread; their loops join the pool in
  // base vertex order, so the pool does not depend on the thread count.
  if (keepStopped_ && resident_.empty() &&
      baseVertices_.size() * mesh_->vertices.size() <= inPlaceBudget_) {
    for (std::size_t i = 0; i < baseVertices_.size(); ++i) resident_.push_back(searches_[0]->search.Fresh());
  }
  for (ShortestPathSearch& search : resident_) search.TrackPathClasses(packed.data(), words);
  if (keepStopped_ && resident_.empty()) stopped_.resize(baseVertices_.size());
  std::vector<TreeLoops> found(threads);
  std::vector<std::exception_ptr> failures(threads);
  for (std::size_t first = 0; first < baseVertices_.size(); first += threads) {
    const std::size_t count = std::min(threads, baseVertices_.size() - first);
    auto work = [&](std::size_t t) {
      try {
        found[t] = LoopsOfBaseVertex(*searches_[t], first + t, packed, words, annotations);
      } catch (...) {
        failures[t] = std::current_exception();
      }
    };
    std::vector<std::thread> running;
    for (std::size_t t = 1; t < count; ++t) running.emplace_back(work, t);
    work(0);
    for (std::thread& thread : running) thread.join();
    for (std::size_t t = 0; t < count; ++t) {
      if (failures[t]) std::rethrow_exception(failures[t]);
      const std::size_t firstOfVertex = pool.size();
      for (TreeLoop& l : found[t].loops) pool.Add(l.edges, l.nonTreeEdge, std::move(l.annotation), l.length);
      for (auto& [at, classes] : found[t].ties) {
        pool.tieAt[firstOfVertex + at] = int(pool.ties.size());
        pool.ties.push_back(
            {baseVertices_[first + t], firstOfVertex, found[t].loops.size(), lengthBound_, std::move(classes)});
      }
    }
  }
}

CandidateLoopSearch::TreeLoops CandidateLoopSearch::LoopsOfBaseVertex(
    Worker& worker, std::size_t position, const std::vector<std::uint64_t>& packedEdgeAnnotations,
    std::size_t words, const EdgeAnnotations& annotations) {
  // A loop of length at most L has both ends within L / 2 of the source up
  // to rounding (a few float steps); the radius leaves room for it.
  const float radius = lengthBound_ * (0.5f + 1e-4f);
  const int source = baseVertices_[position];
  if (position < resident_.size()) {
    ShortestPathSearch& search = resident_[position];
    if (search.source() == source)
      search.Continue(radius);
    else
      search.Run(source, radius);
    return LoopsOfTree(search, worker, packedEdgeAnnotations, words, lengthBound_, annotations);
  }
  const bool kept = position < stopped_.size() && stopped_[position].source() == source;
  if (kept)
    worker.search.Resume(stopped_[position], radius);
  else
    worker.search.Run(source, radius);
  if (keepStopped_) {
    if (worker.search.stopped())
      stopped_[position] = worker.search.Save();
    else
      stopped_[position] = ShortestPathSearch::Saved();
  }
  return LoopsOfTree(worker.search, worker, packedEdgeAnnotations, words, lengthBound_, annotations);
}

void CandidateLoopSearch::SettleTie(CandidatePool& pool, int tie,
                                          const EdgeAnnotations& annotations) {
  const std::size_t words = WordsFor(std::size_t(std::max(annotations.bitCount, 0)));
  const std::vector<std::uint64_t>& packed = PackedAnnotations(annotations, words);
  if (searches_.empty())
    searches_.push_back(std::make_unique<Worker>(Worker{ShortestPathSearch::FromMesh(*mesh_, edgeWeights_), {}, {}}));
  Worker& worker = *searches_[0];
  worker.accumulated.resize(mesh_->vertices.size() * words);
  worker.search.TrackPathClasses(packed.data(), words);
  const UnsettledTie settled = pool.ties[std::size_t(tie)];
  // A search kept in place is grown on itself; a saved one is resumed.
  const auto resident = std::find_if(resident_.begin(), resident_.end(), [&](const ShortestPathSearch& search) {
    return search.source() == settled.source;
  });
  ShortestPathSearch& search = resident != resident_.end() ? *resident : worker.search;
  const auto kept = std::find_if(stopped_.begin(), stopped_.end(), [&](const ShortestPathSearch::Saved& saved) {
    return saved.source() == settled.source;
  });
  // The search as far as the loops were found, then grown until every edge
  // below the id that fixes the order of its equally long classes is
  // finished: its loops up to the bound are then those of the whole search.
  const float radius = settled.bound * (0.5f + 1e-4f);
  if (resident != resident_.end())
    search.Continue(radius);
  else if (kept != stopped_.end())
    search.Resume(*kept, radius);
  else
    search.Run(settled.source, radius);
  TreeLoops whole = LoopsOfTree(search, worker, packed, words, settled.bound, annotations);
  if (search.stopped() && !whole.tiedClasses.empty()) {
    GrowUntilTiesOrdered(search, std::move(whole.tiedClasses), packed.data(), words);
    whole = LoopsOfTree(search, worker, packed, words, settled.bound, annotations);
  }
  // The whole search takes as many loops of each length as the stopped one
  // (the same classes up to the bound, only ordered otherwise within runs),
  // so its loops replace those of the base vertex one for one.
  if (whole.loops.size() != settled.count)
    throw FatalError({"ERROR: a completed search found another number of loops"}, kExitInternal);
  for (std::size_t i = 0; i < settled.count; ++i) {
    TreeLoop& l = whole.loops[i];
    pool.Replace(settled.first + i, l.edges, l.nonTreeEdge, std::move(l.annotation));
    pool.tieAt[settled.first + i] = -1;
  }
}

void CandidateLoopSearch::GrowUntilTiesOrdered(ShortestPathSearch& search, std::vector<TiedClass> tied,
                                               const std::uint64_t* edgeBits, std::size_t words) const {
  // The search is grown distance by distance. An edge it finishes may close
  // a loop of a tied class with a smaller id than seen so far, which lowers
  // the id below which the edges must be finished; it stops as soon as all
  // edges below the current one are.
  auto below = [&] {
    std::vector<std::pair<float, int>> byLength;
    for (const TiedClass& c : tied) byLength.emplace_back(c.length, c.leastEdge);
    return std::min(std::size_t(OrderedOnceFinishedBelow(std::move(byLength))), mesh_->edges.size());
  };
  const std::vector<MeshEdge>& edges = mesh_->edges;
  std::size_t finishedBelow = 0;  // the edges below it have both ends finished
  std::size_t seen = search.NonzeroLoopEdges().size();
  std::vector<std::uint64_t> q(words);
  for (std::size_t wanted = below();;) {
    while (finishedBelow < wanted && search.finished(edges[finishedBelow].v0) &&
           search.finished(edges[finishedBelow].v1))
      ++finishedBelow;
    if (finishedBelow >= wanted || !search.FinishNearest()) return;
    bool lowered = false;
    for (const std::vector<ShortestPathSearch::EdgeEnds>& closing = search.NonzeroLoopEdges(); seen < closing.size();
         ++seen) {
      const ShortestPathSearch::EdgeEnds& e = closing[seen];
      ClassOfLoop(search, e, edgeBits, words, q.data());
      for (TiedClass& c : tied)
        if (e.edge < c.leastEdge && c.bits == q) {
          c.leastEdge = e.edge;
          lowered = true;
        }
    }
    if (lowered) wanted = below();
  }
}

CandidateLoopSearch::TreeLoops CandidateLoopSearch::LoopsOfTree(
    const ShortestPathSearch& tree, Worker& scratch, const std::vector<std::uint64_t>& packedEdgeAnnotations,
    std::size_t words, float lengthBound,
    const EdgeAnnotations& annotations) const {
  const std::size_t length = std::size_t(std::max(annotations.bitCount, 0));
  const std::uint64_t* const edgeBits = packedEdgeAnnotations.data();

  // Only loops up to the length bound are kept. A search stopped at its
  // radius sees the edges with both ends finished: all loops of the whole
  // search up to that length, each with the same tree paths and class. It
  // kept the edges closing loops of nonzero class as it finished them; of a
  // complete search all edges are gone over in id order.
  const bool stopped = tree.stopped();

  // The shortest loop of every nonzero class, closed by the first edge in id
  // order among equally short ones. Classes are numbered in the order of
  // their first edges in id order; the edges of a ball come in another
  // order, so the numbers are put in that order afterwards.
  std::map<std::vector<std::uint64_t>, int> uniqueBitMap;  // class -> local index
  std::vector<ClassCandidate> candidates;
  std::vector<Annotation> candidateClasses;
  std::vector<std::vector<std::uint64_t>> candidateBits;  // packed, of a stopped search
  std::vector<std::uint64_t> q(words);
  // Edge k = (a, b) closing a loop of class q (nonzero).
  auto addLoop = [&](int k, int a, int b) {
    const float loopLength = edgeWeights_[std::size_t(k)] + tree.distance(a) + tree.distance(b);
    const auto [it, added] = uniqueBitMap.try_emplace(q, int(candidates.size()));
    if (added) {
      candidates.push_back({a, b, k, loopLength, k});
      candidateClasses.push_back(Unpack(q.data(), length));
      if (stopped) candidateBits.push_back(q);
      return;
    }
    ClassCandidate& c = candidates[std::size_t(it->second)];
    if (loopLength < c.length || (loopLength == c.length && k < c.edge)) c = {a, b, k, loopLength, c.firstEdge};
    c.firstEdge = std::min(c.firstEdge, k);
  };
  if (stopped) {
    for (const ShortestPathSearch::EdgeEnds& e : tree.NonzeroLoopEdges()) {
      ClassOfLoop(tree, e, edgeBits, words, q.data());
      addLoop(e.edge, e.a, e.b);
    }
    std::vector<std::size_t> byFirstEdge(candidates.size());
    for (std::size_t i = 0; i < byFirstEdge.size(); ++i) byFirstEdge[i] = i;
    std::sort(byFirstEdge.begin(), byFirstEdge.end(),
              [&](std::size_t x, std::size_t y) { return candidates[x].firstEdge < candidates[y].firstEdge; });
    std::vector<ClassCandidate> ordered;
    std::vector<Annotation> orderedAnnotations;
    std::vector<std::vector<std::uint64_t>> orderedBits;
    for (std::size_t i : byFirstEdge) {
      ordered.push_back(candidates[i]);
      orderedAnnotations.push_back(std::move(candidateClasses[i]));
      orderedBits.push_back(std::move(candidateBits[i]));
    }
    candidates = std::move(ordered);
    candidateClasses = std::move(orderedAnnotations);
    candidateBits = std::move(orderedBits);
  } else {
    // The class of the tree path from the source to every vertex of the
    // tree, each vertex after its parent; the vertices of the tree marked in
    // a byte each, which the pass over all edges reads much faster than the
    // search's node records.
    std::uint64_t* const acc = scratch.accumulated.data();
    AccumulatePathClasses(tree, edgeBits, words, acc);
    std::vector<unsigned char>& inTree = scratch.inTree;
    inTree.resize(mesh_->vertices.size(), 0);
    for (int v : tree.treeOrder()) inTree[std::size_t(v)] = 1;
    const std::vector<MeshEdge>& edges = mesh_->edges;
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const int a = edges[k].v0, b = edges[k].v1;
      if (!(inTree[std::size_t(a)] & inTree[std::size_t(b)])) continue;
      // A tree edge closes no loop: its class is zero (the class of the
      // path to its lower end is that of the path to its upper end plus its
      // own), so the zero test comes first and is all most edges need.
      bool zero = true;
      for (std::size_t w = 0; w < words; ++w) {
        q[w] = acc[std::size_t(a) * words + w] ^ acc[std::size_t(b) * words + w] ^ edgeBits[k * words + w];
        zero = zero && q[w] == 0;
      }
      if (zero || tree.parentEdge(a) == int(k) || tree.parentEdge(b) == int(k)) continue;
      addLoop(int(k), a, b);
    }
    for (int v : tree.treeOrder()) inTree[std::size_t(v)] = 0;
  }

  // Classes are numbered by every edge seen, also a longer one; only the
  // loops within the bound take part.
  SortedLoops sorted;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].length <= lengthBound) sorted.emplace(candidates[i].length, int(i));
  // The local indices of a stopped search follow the first edge of each
  // class among the edges it saw; the whole search may have met a class
  // earlier on an edge outside, so classes of equal length may be numbered
  // in another order. That order decides nothing when at most one of them
  // is independent of the shorter loops: then the same loops are taken in
  // the same order. The other runs are handed to the pool as unsettled.
  TreeLoops result;
  if (stopped)
    // The classes up to the bound whose length another one has.
    for (auto run = sorted.begin(); run != sorted.end();) {
      const auto runEnd = sorted.upper_bound({run->first, std::numeric_limits<int>::max()});
      if (std::next(run) != runEnd)
        for (; run != runEnd; ++run) {
          const std::size_t i = std::size_t(run->second);
          result.tiedClasses.push_back({candidates[i].length, candidateBits[i], candidates[i].firstEdge});
        }
      run = runEnd;
    }
  const auto runs = stopped ? OrderDependentRuns(candidateClasses, sorted, length)
                            : std::vector<std::pair<float, std::vector<Annotation>>>();

  std::vector<TreeLoop>& loops = result.loops;
  for (int idx : ShortestIndependentCandidates(genus_, candidateClasses, sorted, annotations)) {
    const ClassCandidate& c = candidates[std::size_t(idx)];
    // Both tree paths go up to the source; the part they share is kept once.
    std::vector<int> loop{c.edge};
    for (int end : {c.a, c.b})
      for (int v = end; tree.parentVertex(v) != -1; v = tree.parentVertex(v)) loop.push_back(tree.parentEdge(v));
    std::sort(loop.begin(), loop.end());
    loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
    loops.push_back({std::move(loop), c.edge, candidateClasses[std::size_t(idx)], c.length});
  }
  // Each run's loops follow one another; the first of them stands for it.
  for (const auto& [runLength, classes] : runs) {
    const auto at = std::find_if(loops.begin(), loops.end(), [&](const TreeLoop& l) { return l.length == runLength; });
    if (at != loops.end()) result.ties.emplace_back(std::size_t(at - loops.begin()), classes);
  }
  return result;
}

std::vector<int> CandidateLoopSearch::ShortestIndependentCandidates(
    int genus, const std::vector<Annotation>& classes, const SortedLoops& byLength,
    const EdgeAnnotations& annotations) const {
  std::vector<int> shortestIndices;
  const std::size_t wanted = std::size_t(2 * std::max(genus, 0));
  if (wanted == 0) return shortestIndices;
  Z2EchelonBasis picked(std::size_t(std::max(annotations.bitCount, 0)));
  for (const auto& [loopLength, idx] : byLength) {
    if (!picked.Insert(classes[std::size_t(idx)])) continue;
    shortestIndices.push_back(idx);
    if (shortestIndices.size() == wanted) break;
  }
  return shortestIndices;
}

}  // namespace loomik
