// Fuzzes the mesh input: every input is read as an OFF, OBJ, PLY and STL
// file and goes through the surface check, the genus, hole closing and the
// choice of the solid side.
// Refusals (FatalError) are expected; anything else that escapes, a crash or
// a sanitizer report is a finding.

#include <set>

#include "FuzzSupport.h"
#include "common/FatalError.h"
#include "mesh/LoadData.h"
#include "mesh/MeshFile.h"
#include "mesh/SolidSide.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace loomik;
  for (const char* name : {"m.off", "m.obj", "m.ply", "m.stl"}) {
    const std::string path = fuzz::WriteInput(data, size, name);
    try {
      const InputSurface input = SurfaceFromArrays(ReadMeshFile(path, 10000.0f), path, 10000.0f);
      if (input.genus > 0) TrianglesAwayFromSolid(input.mesh, path);
    } catch (const FatalError&) {
    }
  }
  return 0;
}
