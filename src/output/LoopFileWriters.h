#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/Console.h"
#include "common/EdgeLoop.h"
#include "mesh/Surface.h"
#include "output/StagedFiles.h"

namespace loomik {

/// Stages "loops_<prefix>.lop" in files (its name goes to console first):
/// per loop the sorted ids of its vertices on mesh. g is the number of
/// tunnel loops; the first g handle loops are written. Committing the files
/// throws FatalError (status 4) when the file cannot be created; no partial
/// file is left then.
void WriteLoopFile(const std::string& prefix, const Surface& mesh, const std::vector<EdgeLoop>& tunnelLoops,
                   const std::vector<EdgeLoop>& handleLoops, StagedFiles& files,
                   std::ostream& console = NullConsole());

/// Stages "loops_<prefix>.list" in files (its name goes to console first): a
/// Geomview LIST scene with the handle loops green, the tunnel loops red,
/// then the mesh with the given triangles (three vertex ids each),
/// coordinates multiplied by enlargeFactor. The vertices from
/// inputVertexCount and the triangles from inputTriangleCount on (added by
/// hole closing) are left out unless a loop uses one of those vertices.
void WriteGeomviewScene(const std::string& prefix, const Surface& mesh, const std::vector<EdgeLoop>& tunnelLoops,
                        const std::vector<EdgeLoop>& handleLoops, const std::vector<int>& triangles,
                        int inputVertexCount, int inputTriangleCount, float enlargeFactor, StagedFiles& files,
                        std::ostream& console = NullConsole());

/// Numbers the vertices of one loop in order of first appearance when its
/// edges are taken by increasing id, v0 before v1.
std::map<int, int> LoopVertexOrder(const EdgeLoop& loop, const Surface& mesh);

}  // namespace loomik
