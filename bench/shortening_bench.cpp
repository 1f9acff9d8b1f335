// The shortening primitives on a torus of about one million triangles: one
// shortest-path search over the Fibonacci heap, the same on the compact
// arrays the shortening uses, the same search with std::priority_queue for
// comparison, and the edge annotations.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <limits>
#include <queue>

#include "BenchSupport.h"
#include "shortening/AnnotationComputation.h"
#include "support/DijkstraAlgorithm.h"
#include "shortening/EdgeWeights.h"
#include "shortening/ShortestPathSearch.h"
#include "support/MeshGraphAssembly.h"
#include "support/SearchGraph.h"
#include "support/MeshFixtures.h"
#include "support/MeshGenerators.h"

namespace loomik {
namespace {

/// The torus read as a run reads it, with its graph and weights; built once.
struct TorusSetup {
  TorusSetup() {
    testing::ReadOffFile(bench::MeshFile("torus-1000x500", testing::TorusOff(1000, 500)), data);
    graph = AssembleMeshGraph(data.mesh);
    weights = MeshEdgeWeights(data.mesh, 1.0f / 10000.0f);
  }
  testing::MeshData data;
  MeshGraph graph;
  std::vector<float> weights;
};

TorusSetup& Torus() {
  static TorusSetup setup;
  return setup;
}

void ReportSize(benchmark::State& state) {
  state.counters["vertices"] = double(Torus().data.mesh.vertices.size());
  state.counters["triangles"] = double(Torus().data.mesh.triangles.size());
}

void BM_DijkstraFibonacciHeap(benchmark::State& state) {
  SearchGraph search = SearchGraph::FromMesh(Torus().data.mesh, Torus().weights);
  std::vector<int> parentVertices, parentEdges;
  std::vector<float> distance;
  for (auto _ : state) {
    search.ResetStates(FibonacciHeap::UNLABELED);
    DijkstraAlgorithm::DijkstraShortestPath(0, search.nodes(), FibonacciHeap::UNLABELED, FibonacciHeap::SCANNED,
                                            parentVertices, parentEdges, distance);
    benchmark::DoNotOptimize(distance.data());
  }
  ReportSize(state);
}
BENCHMARK(BM_DijkstraFibonacciHeap)->Unit(benchmark::kMillisecond);

/// The search the shortening runs: the same heap on compact arrays, nothing
/// allocated per search.
void BM_ShortestPathSearch(benchmark::State& state) {
  ShortestPathSearch search = ShortestPathSearch::FromMesh(Torus().data.mesh, Torus().weights);
  for (auto _ : state) {
    search.Run(0);
    benchmark::DoNotOptimize(search.treeOrder().data());
  }
  ReportSize(state);
}
BENCHMARK(BM_ShortestPathSearch)->Unit(benchmark::kMillisecond);

/// The textbook search: a binary heap with lazy deletion over the mesh graph.
void BM_DijkstraPriorityQueue(benchmark::State& state) {
  const MeshGraph& graph = Torus().graph;
  const std::vector<float>& weights = Torus().weights;
  const std::size_t n = graph.nodes.size();
  std::vector<int> parentVertices(n), parentEdges(n);
  std::vector<float> distance(n);
  using Item = std::pair<float, int>;
  for (auto _ : state) {
    std::fill(distance.begin(), distance.end(), std::numeric_limits<float>::max());
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    distance[0] = 0;
    parentVertices[0] = parentEdges[0] = -1;
    queue.emplace(0.0f, 0);
    while (!queue.empty()) {
      const auto [d, v] = queue.top();
      queue.pop();
      if (d > distance[std::size_t(v)]) continue;
      const MeshGraphNode& node = graph.nodes[std::size_t(v)];
      for (std::size_t k = 0; k < node.neighbours.size(); ++k) {
        const int u = node.neighbours[k], e = node.edges[k];
        const float du = d + weights[std::size_t(e)];
        if (du < distance[std::size_t(u)]) {
          distance[std::size_t(u)] = du;
          parentVertices[std::size_t(u)] = v;
          parentEdges[std::size_t(u)] = e;
          queue.emplace(du, u);
        }
      }
    }
    benchmark::DoNotOptimize(distance.data());
  }
  ReportSize(state);
}
BENCHMARK(BM_DijkstraPriorityQueue)->Unit(benchmark::kMillisecond);

void BM_ComputeAnnotation(benchmark::State& state) {
  const testing::MeshData& data = Torus().data;
  for (auto _ : state) {
    const std::vector<Annotation> annotations = ComputeAnnotation(data.mesh);
    benchmark::DoNotOptimize(annotations.data());
  }
  ReportSize(state);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ComputeAnnotation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace loomik
