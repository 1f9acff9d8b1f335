/*
 * Turns the handle and tunnel loops of a surface into two text files, a plain vertex listing and a
 * Geomview scene. Each writer prints its file name, builds the whole text in one string and hands
 * it to StagedFiles, so nothing reaches its final name before Commit. The number of tunnel loops
 * sets how many loops of both kinds are written, so handleLoops must hold at least that many; the
 * index is unchecked. The scene writer must go through the loops before the mesh, because their
 * vertices decide how much of the mesh is written.
 */
#include "output/LoopFileWriters.h"

#include <cstdio>
#include <set>

namespace loomik {
namespace {

void AppendInt(std::string& text, long value) { text += std::to_string(value); }

/// A coordinate scaled in float and printed as a double with 6 significant
/// digits, as a C++ stream prints it by default.
void AppendCoordinate(std::string& text, float coordinate, float factor) {
  char buffer[32];
  const float scaled = coordinate * factor;
  // The longest result for a float, such as -1.17549e-38, takes 12 characters, so 32 bytes suffice
  // and n is the full length.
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

void WriteLoopFile(const std::string& prefix, const Surface& mesh, const std::vector<EdgeLoop>& tunnelLoops,
                   const std::vector<EdgeLoop>& handleLoops, StagedFiles& files, std::ostream& console) {
  const std::string fileName = OutputFileName(prefix, ".lop");
  console << fileName << " \n";

  const std::size_t genus = tunnelLoops.size();
  std::string text;
  auto appendLoops = [&](const char* kind, const std::vector<EdgeLoop>& loops) {
    text += "# there are ";
    AppendInt(text, long(genus));
    text += std::string(" ") + kind + " loops\n\n";
    for (std::size_t i = 0; i < genus; ++i) {
      // Neighbouring edges share a vertex, and the set keeps it once: edges 5-9, 2-9 and 2-5 give
      // "size(3): 2,5,9,".
      std::set<int> vertices;
      for (int e : loops[i]) {
        vertices.insert(mesh.edges[e].v0);
        vertices.insert(mesh.edges[e].v1);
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

std::map<int, int> LoopVertexOrder(const EdgeLoop& loop, const Surface& mesh) {
  std::map<int, int> order;
  int counter = 0;
  for (int e : loop) {
    const MeshEdge& edge = mesh.edges[e];
    // The counter advances only when emplace inserts, so the numbers run from 0 without gaps:
    // edges (7,3), (3,9) and (7,9) number vertex 7 as 0, 3 as 1 and 9 as 2.
    if (order.emplace(edge.v0, counter).second) ++counter;
    if (order.emplace(edge.v1, counter).second) ++counter;
  }
  return order;
}

void WriteGeomviewScene(const std::string& prefix, const Surface& mesh, const std::vector<EdgeLoop>& tunnelLoops,
                        const std::vector<EdgeLoop>& handleLoops, const std::vector<int>& triangles,
                        int inputVertexCount, int inputTriangleCount, float enlargeFactor, StagedFiles& files,
                        std::ostream& console) {
  const std::string fileName = OutputFileName(prefix, ".list");
  console << fileName << std::endl;

  const std::size_t genus = tunnelLoops.size();
  bool fullMesh = false;
  std::string text = "LIST\n{\n";

  auto appendLoops = [&](const char* kind, const std::vector<EdgeLoop>& loops, const char* colour) {
    text += std::string("# there are ");
    AppendInt(text, long(genus));
    text += std::string(" ") + kind + " loops\n\n";
    std::vector<int> loopVertices;
    for (std::size_t i = 0; i < genus; ++i) {
      const EdgeLoop& loop = loops[i];
      std::map<int, int> cycleVertex = LoopVertexOrder(loop, mesh);
      // Inverts the map from vertex to local number; as the numbers have no gaps, every -1 is
      // overwritten.
      loopVertices.assign(cycleVertex.size(), -1);
      for (const auto& [vertex, local] : cycleVertex) {
        loopVertices[local] = vertex;
        if (vertex >= inputVertexCount) fullMesh = true;
      }
      text += std::string("# ") + kind + " loop ";
      AppendInt(text, long(i));
      text += "\nappearance {linewidth 6}\n{\nOFF\n";
      AppendInt(text, long(loopVertices.size()));
      text += ' ';
      AppendInt(text, long(loop.size()));
      text += " 0\n";
      for (int v : loopVertices) AppendVertex(text, mesh.vertices[v], enlargeFactor);
      for (int e : loop) {
        text += "2 ";
        // OFF indices count within their own block, hence local numbers instead of mesh ids. Both
        // ends are in the map because it was built from these same edges.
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

  // Both counts switch together, since added triangles may use added vertices. With 100 input
  // vertices, a loop through vertex 99 keeps the input mesh, while one through vertex 100 brings
  // in everything.
  const int nv = fullMesh ? int(mesh.vertices.size()) : inputVertexCount;
  const int nf = fullMesh ? int(mesh.triangles.size()) : inputTriangleCount;
  text += "# the mesh\nappearance {+transparent linewidth 1}\n{\nOFF\n";
  AppendInt(text, nv);
  text += ' ';
  AppendInt(text, nf);
  text += " 0\n";
  for (int v = 0; v < nv; ++v) AppendVertex(text, mesh.vertices[v], enlargeFactor);
  for (int t = 0; t < nf; ++t) {
    text += "3 ";
    for (int k = 0; k < 3; ++k) {
      AppendInt(text, triangles[3 * std::size_t(t) + k]);
      text += ' ';
    }
    text += "0.9 0.9 0.9 0.4\n";
  }
  text += "}\n}\n";

  files.Stage(fileName, text);
}

}  // namespace loomik
