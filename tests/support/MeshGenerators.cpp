#include "support/MeshGenerators.h"

#include <cmath>
#include <cstdio>

namespace loomik::testing {

std::string TorusOff(int nu, int nv, double R, double r) {
  const double pi = std::acos(-1.0);
  std::string text = "OFF\n" + std::to_string(nu * nv) + " " + std::to_string(2 * nu * nv) + " 0\n";
  char line[96];
  for (int i = 0; i < nu; ++i) {
    const double u = 2 * pi * i / nu;
    for (int j = 0; j < nv; ++j) {
      const double v = 2 * pi * j / nv;
      std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", (R + r * std::cos(v)) * std::cos(u),
                    (R + r * std::cos(v)) * std::sin(u), r * std::sin(v));
      text += line;
    }
  }
  auto id = [&](int i, int j) { return nv * ((i + nu) % nu) + (j + nv) % nv; };
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      std::snprintf(line, sizeof line, "3 %d %d %d\n3 %d %d %d\n", id(i, j), id(i + 1, j),
                    id(i + 1, j + 1), id(i, j), id(i + 1, j + 1), id(i, j + 1));
      text += line;
    }
  }
  return text;
}

std::string TetrahedronOff() {
  return "OFF\n4 4 0\n"
         "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
         "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";
}

}  // namespace loomik::testing
