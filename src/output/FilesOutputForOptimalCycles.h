#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/Console.h"
#include "common/EdgeLoop.h"
#include "mesh/Surface.h"
#include "output/StagedFiles.h"

namespace loomik {

/// Writes the handle and tunnel loops: the loop file listing each loop's
/// vertices, and a Geomview LIST scene of the loops over the input mesh.
class FilesOutputForOptimalCycles {
 public:
  FilesOutputForOptimalCycles() { Null_all(); }

  /// Stores the (non-owning) handle to the mesh whose edge ids the loops use.
  void InitMeshPtr(const Surface* inPtr) { inMeshPtr = inPtr; }
  /// Drops the mesh handle.
  void Null_all() { inMeshPtr = nullptr; }

  /// Writes "loops_<prefix>.lop" (its name goes to console first): per loop the sorted ids of its vertices.
  /// g is the number of tunnel loops; the first g handle loops are written.
  /// Throws FatalError (status 4) when the file cannot be created; no
  /// partial file is left then.
  void WriteCyclesInformation(const std::string& out_file_prefix,
                              const std::vector<EdgeLoop>& tunnelLoops,
                              const std::vector<EdgeLoop>& handleLoops,
                              std::ostream& console = NullConsole()) const;
  /// The same, staged in `files`: the file appears when they are committed.
  void WriteCyclesInformation(const std::string& out_file_prefix,
                              const std::vector<EdgeLoop>& tunnelLoops,
                              const std::vector<EdgeLoop>& handleLoops, StagedFiles& files,
                              std::ostream& console = NullConsole()) const;

  /// Writes "loops_<prefix>.list" (its name goes to console first): handle loops green, tunnel loops red, then
  /// the mesh, coordinates multiplied by enlargeFactor. The vertices and
  /// triangles added by hole closing are left out unless a loop uses one.
  /// Throws FatalError (status 4) when the file cannot be created; no
  /// partial file is left then.
  void WriteGeomviewListFormat(const std::string& out_file_prefix,
                               const std::vector<EdgeLoop>& tunnelLoops,
                               const std::vector<EdgeLoop>& handleLoops,
                               const std::vector<int>& vec_oriented_triangles, int orgVertexSize,
                               int orgTriangleSize, float enlargeFactor,
                               std::ostream& console = NullConsole()) const;
  /// The same, staged in `files`: the file appears when they are committed.
  void WriteGeomviewListFormat(const std::string& out_file_prefix,
                               const std::vector<EdgeLoop>& tunnelLoops,
                               const std::vector<EdgeLoop>& handleLoops,
                               const std::vector<int>& vec_oriented_triangles, int orgVertexSize,
                               int orgTriangleSize, float enlargeFactor, StagedFiles& files,
                               std::ostream& console = NullConsole()) const;

  /// Numbers the vertices of one loop in order of first appearance when its
  /// edges are taken by increasing id, v0 before v1.
  void OrderCycles(const EdgeLoop& edge_set, std::map<int, int>& vertex_ordering) const;

  const Surface* inMeshPtr = nullptr;
};

}  // namespace loomik
