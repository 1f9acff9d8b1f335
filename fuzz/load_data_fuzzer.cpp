// Fuzzes the mesh input: every input is read as an OFF, OBJ, PLY and STL
// file and goes through the surface check, the genus, hole closing and the
// choice of the solid side.
// Refusals (FatalError) are expected; anything else that escapes, a crash or
// a sanitizer report is a finding.

#include <set>

#include "FuzzSupport.h"
#include "common/FatalError.h"
#include "mesh/LoadData.h"
#include "mesh/SolidSide.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace loomik;
  for (const char* name : {"m.off", "m.obj", "m.ply", "m.stl"}) {
    const std::string path = fuzz::WriteInput(data, size, name);
    Surface mesh;
    std::set<int> extra;
    int orgTriangles = 0;
    try {
      LoadData(mesh, path, extra, orgTriangles, 10000.0f);
      TrianglesAwayFromSolid(mesh, path);
    } catch (const FatalError&) {
    }
  }
  return 0;
}
