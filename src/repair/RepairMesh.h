#pragma once

#include <array>
#include <string>
#include <vector>

namespace loomik {

/// A surface as plain arrays: positions in file units and triangles as
/// three vertex ids each, turned as the file turns them.
struct RepairMesh {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<int, 3>> triangles;
};

/// The mesh file as Loomik's readers give it, coordinates unscaled (each the
/// float the reader parsed), polygons split into fans. Throws FatalError as
/// the readers do.
RepairMesh ReadRepairMesh(const std::string& fileName);

/// Genus of an oriented surface, summed over its components, each counted
/// as closed after its holes are closed (the count the input step prints).
/// Throws FatalError (status 5) when the triangles are not an oriented
/// surface.
int SurfaceGenus(const RepairMesh& mesh, const std::string& name);

/// Volume the surface encloses, with the sign of its triangles' turn: the
/// sum of the signed volumes of the tetrahedra from the origin.
double SignedVolume(const RepairMesh& mesh);

/// The mesh as the text of a file of the format its extension names (.off,
/// .obj, .ply, .stl, any letter case), written by CGAL's writers; coordinates
/// with the digits that give back the float the reader parses. Throws
/// FatalError (status 1) for another extension.
std::string RepairMeshText(const RepairMesh& mesh, const std::string& fileName);

/// True when fileName's extension is one RepairMeshText writes.
bool WritableMeshExtension(const std::string& fileName);

}  // namespace loomik
