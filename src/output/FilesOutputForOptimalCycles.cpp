/*
 * Formats handle and tunnel loops as text, once as plain vertex lists and once as a Geomview scene
 * that also draws the mesh. Each writer builds its whole text in memory and then stages it under
 * the output name. The overloads without a StagedFiles argument create their own, call the staging
 * overload and commit; with the other overloads the commit is left to the caller. The mesh pointer
 * must be set before loops are written, because they hold only edge ids that are resolved through
 * it.
 */
#include "output/FilesOutputForOptimalCycles.h"

#include <cstdio>


namespace loomik {
namespace {

void AppendInt(std::string& text, long value) { text += std::to_string(value); }

/// A coordinate scaled in float and printed as a double with 6 significant
/// digits, as a C++ stream prints it by default.
void AppendCoordinate(std::string& text, float coordinate, float factor) {
  // Six significant digits with sign, point and exponent, as in -1.17549e-38, fit well within 32
  // characters.
  char buffer[32];
  const float scaled = coordinate * factor;
  const int n = std::snprintf(buffer, sizeof buffer, "%g", double(scaled));
  text.append(buffer, std::size_t(n));
}

void AppendVertex(std::string& text, const MeshVertex& v, float factor) {
  AppendCoordinate(text, v.x, factor);
  text += ' ';
  AppendCoordinate(text, v.y, factor);
  text += ' ';
  AppendCoordinate(text, v.z, factor);
  text += '\n';
}

}  // namespace

void FilesOutputForOptimalCycles::WriteCyclesInformation(const std::string& out_file_prefix,
                                                         const std::vector<EdgeLoop>& tunnelLoops,
                                                         const std::vector<EdgeLoop>& handleLoops,
                                                         std::ostream& console) const {
  StagedFiles files;
  WriteCyclesInformation(out_file_prefix, tunnelLoops, handleLoops, files, console);
  // Reached only when staging succeeded, as an exception above leaves this function first.
  files.Commit();
}

void FilesOutputForOptimalCycles::WriteCyclesInformation(const std::string& out_file_prefix,
                                                         const std::vector<EdgeLoop>& tunnelLoops,
                                                         const std::vector<EdgeLoop>& handleLoops,
                                                         StagedFiles& files, std::ostream& console) const {
  const std::string fileName = OutputFileName(out_file_prefix, ".lop");
  console << fileName << " \n";

  // This count drives both sections, and loops[i] is unchecked, so handleLoops must hold at least
  // as many loops as tunnelLoops.
  const std::size_t tot_genus = tunnelLoops.size();
  std::string text;
  auto appendLoops = [&](const char* kind, const std::vector<EdgeLoop>& loops) {
    text += "# there are ";
    AppendInt(text, long(tot_genus));
    text += std::string(" ") + kind + " loops\n\n";
    for (std::size_t i = 0; i < tot_genus; ++i) {
      // Consecutive edges share a vertex, so the set drops repeats as well as sorting. Edges (0,
      // 4), (4, 9) and (0, 9) give "size(3): 0,4,9," with a trailing comma.
      std::set<int> vertices;
      for (int e : loops[i]) {
        vertices.insert(inMeshPtr->edges[e].v0);
        vertices.insert(inMeshPtr->edges[e].v1);
      }
      text += std::string(kind) + " loop ";
      AppendInt(text, long(i));
      text += "size(";
      AppendInt(text, long(vertices.size()));
      text += "): ";
      for (int v : vertices) {
        AppendInt(text, v);
        text += ',';
      }
      text += '\n';
    }
  };
  appendLoops("handle", handleLoops);
  text += '\n';
  appendLoops("tunnel", tunnelLoops);

  files.Stage(fileName, text);
}

void FilesOutputForOptimalCycles::OrderCycles(const EdgeLoop& edge_set,
                                              std::map<int, int>& vertex_ordering) const {
  // The scene writer passes the same map for one loop after another, so old numbers must go.
  vertex_ordering.clear();
  int counter = 0;
  for (int e : edge_set) {
    const MeshEdge& edge = inMeshPtr->edges[e];
    // The counter advances only when the vertex is new, which keeps the numbers dense from 0.
    // Edges (0, 4), (0, 9) and (4, 9), in that order, map 0 to 0, 4 to 1 and 9 to 2.
    if (vertex_ordering.emplace(edge.v0, counter).second) ++counter;
    if (vertex_ordering.emplace(edge.v1, counter).second) ++counter;
  }
}

void FilesOutputForOptimalCycles::WriteGeomviewListFormat(
    const std::string& out_file_prefix, const std::vector<EdgeLoop>& tunnelLoops,
    const std::vector<EdgeLoop>& handleLoops, const std::vector<int>& vec_oriented_triangles,
    int orgVertexSize, int orgTriangleSize, float enlargeFactor, std::ostream& console) const {
  StagedFiles files;
  WriteGeomviewListFormat(out_file_prefix, tunnelLoops, handleLoops, vec_oriented_triangles, orgVertexSize,
                          orgTriangleSize, enlargeFactor, files, console);
  files.Commit();
}

void FilesOutputForOptimalCycles::WriteGeomviewListFormat(
    const std::string& out_file_prefix, const std::vector<EdgeLoop>& tunnelLoops,
    const std::vector<EdgeLoop>& handleLoops, const std::vector<int>& vec_oriented_triangles,
    int orgVertexSize, int orgTriangleSize, float enlargeFactor, StagedFiles& files,
    std::ostream& console) const {
  const std::string fileName = OutputFileName(out_file_prefix, ".list");
  console << fileName << std::endl;

  const Surface& mesh = *inMeshPtr;
  const std::size_t tot_genus = tunnelLoops.size();
  // Set while either kind of loop is written and read when the mesh is, so the mesh section must
  // come last.
  bool full_mesh_flag = false;
  std::string text = "LIST\n{\n";

  auto appendLoops = [&](const char* kind, const std::vector<EdgeLoop>& loops, const char* colour) {
    text += std::string("# there are ");
    AppendInt(text, long(tot_genus));
    text += std::string(" ") + kind + " loops\n\n";
    std::map<int, int> cycleVertex;
    std::vector<int> vecCycVertex;
    for (std::size_t i = 0; i < tot_genus; ++i) {
      const EdgeLoop& loop = loops[i];
      OrderCycles(loop, cycleVertex);
      // The loop below inverts the map from vertex to local number. The numbers are dense, so
      // every -1 is overwritten.
      vecCycVertex.assign(cycleVertex.size(), -1);
      for (const auto& [vertex, local] : cycleVertex) {
        vecCycVertex[local] = vertex;
        // With orgVertexSize 100, ids 0 to 99 are original, and a loop through vertex 100 brings
        // in the full mesh.
        if (vertex >= orgVertexSize) full_mesh_flag = true;
      }
      text += std::string("# ") + kind + " loop ";
      AppendInt(text, long(i));
      text += "\nappearance {linewidth 6}\n{\nOFF\n";
      // The OFF header gives the vertex, face and edge counts. Each loop edge is written as a face
      // with two corners, so the loop's size stands in the face position.
      AppendInt(text, long(vecCycVertex.size()));
      text += ' ';
      AppendInt(text, long(loop.size()));
      text += " 0\n";
      for (int v : vecCycVertex) AppendVertex(text, mesh.vertices[v], enlargeFactor);
      for (int e : loop) {
        text += "2 ";
        // Indices refer to this loop's own vertex block, not to the mesh. Both ends were numbered
        // by OrderCycles, so the lookup adds no entry.
        AppendInt(text, cycleVertex[mesh.edges[e].v0]);
        text += ' ';
        AppendInt(text, cycleVertex[mesh.edges[e].v1]);
        text += ' ';
        text += colour;
        text += '\n';
      }
      text += "}\n";
    }
  };
  appendLoops("handle", handleLoops, "0.000000 0.800000 0.000000 1.0");
  text += '\n';
  appendLoops("tunnel", tunnelLoops, "0.800000 0.000000 0.000000 1.0");

  // Both counts switch together, so the triangles written never refer to a vertex left out. The
  // short form takes the leading entries of each list, which requires the original vertices and
  // triangles to come before the added ones.
  const int nv = full_mesh_flag ? int(mesh.vertices.size()) : orgVertexSize;
  const int nf = full_mesh_flag ? int(mesh.triangles.size()) : orgTriangleSize;
  text += "# the mesh\nappearance {+transparent linewidth 1}\n{\nOFF\n";
  AppendInt(text, nv);
  text += ' ';
  AppendInt(text, nf);
  text += " 0\n";
  for (int v = 0; v < nv; ++v) AppendVertex(text, mesh.vertices[v], enlargeFactor);
  for (int t = 0; t < nf; ++t) {
    text += "3 ";
    for (int k = 0; k < 3; ++k) {
      // Mesh vertices are written in id order from 0, so the ids serve directly as OFF indices.
      // The list must hold at least 3 * nf of them.
      AppendInt(text, vec_oriented_triangles[3 * std::size_t(t) + k]);
      text += ' ';
    }
    text += "0.9 0.9 0.9 0.4\n";
  }
  text += "}\n}\n";

  files.Stage(fileName, text);
}

}  // namespace loomik
