// Writes the generated surfaces of the whole-run benchmark into a folder, so
// that the program itself can be run on them:
//   bench_write_surfaces DIR [SIZE...]   (sizes 0, 1, 2; default 0)

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchSurfaces.h"

int main(int argc, char** argv) {
  using namespace loomik;
  if (argc < 2) {
    std::cerr << "usage: bench_write_surfaces DIR [SIZE...]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
  if (sizes.empty()) sizes.push_back(0);
  for (int size : sizes)
    for (int genus : {1, 3, 8, bench::kHighGenus}) {
      if (genus == bench::kHighGenus && size != 0) continue;
      const std::string path = (dir / (bench::SurfaceName(genus, size) + ".off")).string();
      testing::WriteTextFile(path, bench::SurfaceOff(genus, size));
      std::cout << path << '\n';
    }
  // The surfaces of high genus by marching tetrahedra go with size 0.
  if (std::find(sizes.begin(), sizes.end(), 0) != sizes.end())
    for (int which = 0; which < 2; ++which) {
      const std::string path = (dir / (bench::IsoSurfaceName(which) + ".off")).string();
      testing::WriteTextFile(path, bench::IsoSurfaceOff(which));
      std::cout << path << '\n';
    }
  return 0;
}
