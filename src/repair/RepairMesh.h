#pragma once

#include <string>

#include "mesh/MeshArrays.h"

namespace loomik {

/// Genus of an oriented surface, summed over its components, each counted
/// as closed after its holes are closed (the count the input step prints).
/// Throws FatalError (status 5) when the triangles are not an oriented
/// surface.
int SurfaceGenus(const MeshArrays& mesh, const std::string& name);

/// Volume the surface encloses, with the sign of its triangles' turn: the
/// sum of the signed volumes of the tetrahedra from the origin.
double SignedVolume(const MeshArrays& mesh);

/// The mesh as the text of a file of the format its extension names (.off,
/// .obj, .ply, .stl, any letter case), written by CGAL's writers; coordinates
/// with the digits that give back the float the reader parses. Throws
/// FatalError (status 1) for another extension.
std::string RepairMeshText(const MeshArrays& mesh, const std::string& fileName);

/// True when fileName's extension is one RepairMeshText writes.
bool WritableMeshExtension(const std::string& fileName);

}  // namespace loomik
