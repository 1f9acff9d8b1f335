#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "linking/LinkNumberComputing.h"
#include "linking/SharedPathCrossings.h"

namespace loomik {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// Closed polygon of n points on the circle of radius r about c in the
/// plane spanned by u and v, then the first point again.
Polygon Circle(const Vector3& c, const Vector3& u, const Vector3& v, double r, int n) {
  Polygon plg;
  for (int k = 0; k < n; ++k) {
    const double t = kTwoPi * k / n;
    plg.points.push_back(c + r * std::cos(t) * u + r * std::sin(t) * v);
  }
  plg.points.push_back(plg.points.front());
  return plg;
}

Polygon Reversed(Polygon plg) {
  std::reverse(plg.points.begin(), plg.points.end());
  return plg;
}

/// A closed random polygon of n points in the cube [-1, 1]^3.
Polygon RandomPolygon(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> coordinate(-1, 1);
  Polygon plg;
  for (int k = 0; k < n; ++k) plg.points.emplace_back(coordinate(rng), coordinate(rng), coordinate(rng));
  plg.points.push_back(plg.points.front());
  return plg;
}

/// How a polygon is cut into paths.
struct CutStyle {
  const char* name;
  int segmentsPerPath;  ///< the polygon's segments per path
  bool reversed;        ///< each path stored backwards
  bool extended;        ///< each path with points before and after the polygon's piece
  int looseEvery;       ///< every looseEvery-th point has no source (0: none)
};

/// A polygon cut into paths: the paths and the source of every point.
struct CutPolygon {
  std::vector<Polygon> paths;
  std::vector<PointSource> sources;
};

/// Cuts the closed polygon into paths of style.segmentsPerPath segments.
/// Consecutive paths share their end point, which the polygon takes from
/// the later path, so the segment into it joins two paths.
CutPolygon Cut(const Polygon& plg, const CutStyle& style, std::mt19937& rng) {
  std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
  const int n = int(plg.points.size());
  CutPolygon out;
  out.sources.resize(n);
  for (int s = 0; s < n - 1; s += style.segmentsPerPath) {
    const int e = std::min(s + style.segmentsPerPath, n - 1);
    std::vector<Vector3> path;
    const int before = style.extended ? 3 : 0;
    for (int k = 0; k < before; ++k) path.emplace_back(coordinate(rng), coordinate(rng), coordinate(rng));
    for (int t = s; t <= e; ++t) path.push_back(plg.points[t]);
    for (int k = 0; k < before; ++k) path.emplace_back(coordinate(rng), coordinate(rng), coordinate(rng));
    const int size = int(path.size()), id = int(out.paths.size());
    for (int t = s; t < e; ++t) {
      const int index = before + t - s;
      out.sources[t] = {id, style.reversed ? size - 1 - index : index};
    }
    if (style.reversed) std::reverse(path.begin(), path.end());
    out.paths.push_back(Polygon{path});
  }
  if (style.looseEvery > 0)
    for (int t = 1; t < n - 1; t += style.looseEvery) out.sources[t] = {};
  out.sources.back() = out.sources.front();
  return out;
}

/// The closed polygon with these sources as pieces: runs of consecutive
/// points of one path become one piece, a point without a source a piece of
/// its own; the last point, the first again, is left to the closing.
PiecedPolygon PiecesOf(const Polygon& plg, const std::vector<PointSource>& sources) {
  PiecedPolygon pieces;
  for (std::size_t t = 0; t + 1 < plg.points.size(); ++t) {
    const PointSource& s = sources[t];
    if (s.path >= 0 && !pieces.empty()) {
      PolygonPiece& last = pieces.back();
      const int step = last.to == last.from ? s.index - last.to : last.to - last.from > 0 ? 1 : -1;
      if (last.path == s.path && std::abs(step) == 1 && s.index == last.to + step) {
        last.to = s.index;
        continue;
      }
    }
    pieces.push_back(s.path >= 0 ? PolygonPiece{s.path, s.index, s.index, {}} : PolygonPiece{-1, -1, -1, plg.points[t]});
  }
  return pieces;
}

/// The loop a cut polygon runs along: its paths in order, -1 for paths
/// stored backwards.
SharedPathLinking::SignedPaths LoopOf(const CutPolygon& cut, const CutStyle& style) {
  SharedPathLinking::SignedPaths loop;
  for (int p = 0; p < int(cut.paths.size()); ++p) loop.emplace_back(p, style.reversed ? -1 : 1);
  return loop;
}

const CutStyle kStyles[] = {
    {"one path", 1000, false, false, 0},
    {"paths of 3 segments", 3, false, false, 0},
    {"reversed paths of 4 segments", 4, true, false, 0},
    {"paths with pieces unused", 5, false, true, 0},
    {"reversed paths with pieces unused", 2, true, true, 0},
    {"every third point loose", 4, false, true, 3},
    {"every other point loose, reversed paths", 3, true, false, 2},
};

/// The frames of two drawn height directions.
std::vector<ProjectionFrame> Frames() {
  Vector3 tilted(0.3, -0.5, 0.8);
  Unitize(tilted);
  return {GenericProjectionFrame({0, 0, 1}), GenericProjectionFrame(tilted)};
}

/// Checks that the count along the cut paths equals the plain count (and
/// gives a number), in every frame and cut style.
void ExpectPlainCount(const Polygon& first, const Polygon& second, std::mt19937& rng) {
  for (const ProjectionFrame& frame : Frames()) {
    const std::optional<int> plain = LinkNumberInFrame(frame, first, second);
    ASSERT_TRUE(plain.has_value());
    // Each style for the first polygon with the next for the second, so
    // that runs along paths stored forwards meet runs along reversed ones.
    const int styles = int(std::size(kStyles));
    for (int s = 0; s < styles; ++s) {
      const CutStyle &firstStyle = kStyles[s], &secondStyle = kStyles[(s + 1) % styles];
      SCOPED_TRACE(std::string(firstStyle.name) + " / " + secondStyle.name);
      const CutPolygon a = Cut(first, firstStyle, rng), b = Cut(second, secondStyle, rng);
      SharedPathLinking linking(frame, a.paths, b.paths);
      EXPECT_EQ(linking.LinkNumber(first, a.sources, second, b.sources), plain);
      EXPECT_EQ(linking.LinkNumber(PiecesOf(first, a.sources), PiecesOf(second, b.sources)), plain);
      // Kept crossings serve the next pair too: the same pair again, swapped.
      EXPECT_EQ(linking.LinkNumber(first, a.sources, second, b.sources), plain);
      SharedPathLinking swapped(frame, b.paths, a.paths);
      EXPECT_EQ(swapped.LinkNumber(second, b.sources, first, a.sources), LinkNumberInFrame(frame, second, first));
      // Along the loops of paths: the path segments the polygons leave out
      // (unused ends, segments beside loose points) and their loose
      // segments are the differences from the loops.
      linking.SetFirstLoop(LoopOf(a, firstStyle), PiecesOf(first, a.sources));
      EXPECT_EQ(linking.LinkNumberAlongLoops(LoopOf(b, secondStyle), PiecesOf(second, b.sources)), plain);
      // The loops taken from the paths the polygons' runs take, twice: the
      // first loop's row kept.
      for (int again = 0; again < 2; ++again)
        EXPECT_EQ(linking.LinkNumberAlongLoops(first, a.sources, second, b.sources), plain);
    }
  }
}

TEST(SharedPathLinking, PolygonsAlongPathsGiveThePlainCount) {
  std::mt19937 rng(7);
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const struct {
    const char* name;
    Polygon first, second;
    int expected;
  } cases[] = {
      {"apart", Circle({0, 0, 0}, x, y, 1, 24), Circle({3, 0, 0}, x, z, 1, 24), 0},
      {"Hopf", Circle({0, 0, 0}, x, y, 1, 24), Circle({1, 0, 0}, x, z, 1, 30), -1},
      {"Hopf, second reversed", Circle({0, 0, 0}, x, y, 1, 24), Reversed(Circle({1, 0, 0}, x, z, 1, 30)), 1},
      {"Hopf, many segments", Circle({0, 0, 0}, x, y, 1, 300), Circle({1, 0, 0}, x, z, 1, 200), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinkNumberInFrame(Frames().front(), c.first, c.second), c.expected);
    ExpectPlainCount(c.first, c.second, rng);
  }
  // Random polygons cross each other many times in every projection.
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("random pair " + std::to_string(trial));
    const Polygon first = RandomPolygon(25, rng), second = RandomPolygon(31, rng);
    ExpectPlainCount(first, second, rng);
  }
}

TEST(SharedPathLinking, DegenerateViewsAndUnfitSourcesGiveNothing) {
  std::mt19937 rng(3);
  const ProjectionFrame alongZ{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  auto closed = [](std::vector<Vector3> pts) {
    pts.push_back(pts.front());
    return Polygon{pts};
  };
  const Polygon base = closed({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  const struct {
    const char* name;
    Polygon second;
  } degenerate[] = {
      {"vertex over a segment", closed({{2, 0, 1}, {2, -1, 2}, {2.5, -1, 2}})},
      {"segments meeting in space", closed({{2, -1, 0}, {2, 1, 0}, {2, 0, 3}})},
      {"segments passing within rounding", closed({{2, -1, 1e-12}, {2, 1, 1e-12}, {1, 3, 3}})},
      {"overlapping sides", closed({{2, 0, 1}, {8, 0, 1}, {8, -2, 2}})},
  };
  for (const auto& c : degenerate) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(LinkNumberInFrame(alongZ, base, c.second).has_value());
    for (const CutStyle& style : kStyles) {
      SCOPED_TRACE(style.name);
      const CutPolygon a = Cut(base, style, rng), b = Cut(c.second, style, rng);
      SharedPathLinking linking(alongZ, a.paths, b.paths);
      EXPECT_FALSE(linking.LinkNumber(base, a.sources, c.second, b.sources).has_value());
      EXPECT_FALSE(linking.LinkNumber(PiecesOf(base, a.sources), PiecesOf(c.second, b.sources)).has_value());
      linking.SetFirstLoop(LoopOf(a, style), PiecesOf(base, a.sources));
      EXPECT_FALSE(linking.LinkNumberAlongLoops(LoopOf(b, style), PiecesOf(c.second, b.sources)).has_value());
    }
  }

  const Polygon second = Circle({1, 2, 0}, {1, 0, 0}, {0, 0, 1}, 1, 12);
  const CutPolygon a = Cut(base, kStyles[1], rng), b = Cut(second, kStyles[1], rng);
  SharedPathLinking linking(alongZ, a.paths, b.paths);
  ASSERT_EQ(linking.LinkNumber(base, a.sources, second, b.sources), LinkNumberInFrame(alongZ, base, second));
  std::vector<PointSource> tooFew = b.sources, outOfRange = b.sources, pastTheEnd = b.sources;
  tooFew.pop_back();
  outOfRange[2].path = int(b.paths.size());
  pastTheEnd[2].index = int(b.paths[pastTheEnd[2].path].points.size());
  for (const std::vector<PointSource>* sources : {&tooFew, &outOfRange, &pastTheEnd})
    EXPECT_FALSE(linking.LinkNumber(base, a.sources, second, *sources).has_value());
  Polygon notANumber = second;
  notANumber.points[3][1] = std::nan("");
  std::vector<PointSource> looseThird = b.sources;
  looseThird[3] = {};
  EXPECT_FALSE(linking.LinkNumber(base, a.sources, notANumber, looseThird).has_value());
  // The same unfit sources as pieces.
  const PiecedPolygon pieces = PiecesOf(second, b.sources);
  ASSERT_EQ(linking.LinkNumber(PiecesOf(base, a.sources), pieces), LinkNumberInFrame(alongZ, base, second));
  PiecedPolygon pieceOutOfRange = pieces, piecePastTheEnd = pieces;
  pieceOutOfRange[1].path = int(b.paths.size());
  piecePastTheEnd[1].to = int(b.paths[piecePastTheEnd[1].path].points.size());
  PiecedPolygon looseNotANumber = PiecesOf(notANumber, looseThird);
  for (const PiecedPolygon* unfit : {&pieceOutOfRange, &piecePastTheEnd, &looseNotANumber})
    EXPECT_FALSE(linking.LinkNumber(PiecesOf(base, a.sources), *unfit).has_value());

  // Along loops that do not fit the polygons: a path against its direction,
  // a path twice, a polygon along a path not of its loop.
  const SharedPathLinking::SignedPaths firstLoop = LoopOf(a, kStyles[1]), secondLoop = LoopOf(b, kStyles[1]);
  linking.SetFirstLoop(firstLoop, PiecesOf(base, a.sources));
  ASSERT_EQ(linking.LinkNumberAlongLoops(secondLoop, pieces), LinkNumberInFrame(alongZ, base, second));
  SharedPathLinking::SignedPaths against = secondLoop, twice = secondLoop, without = secondLoop;
  against[1].second = -against[1].second;
  twice.push_back(twice.front());
  without.pop_back();
  for (const SharedPathLinking::SignedPaths* unfit : {&against, &twice, &without})
    EXPECT_FALSE(linking.LinkNumberAlongLoops(*unfit, pieces).has_value());
  SharedPathLinking::SignedPaths firstTwice = firstLoop;
  firstTwice.push_back(firstTwice.front());
  linking.SetFirstLoop(firstTwice, PiecesOf(base, a.sources));
  EXPECT_FALSE(linking.LinkNumberAlongLoops(secondLoop, pieces).has_value());
}

TEST(SharedPathLinking, AlongLoopsPathsMayTouchWhereThePolygonsLeaveThemOut) {
  // As two loops' paths meet at a node that one polygon passes on a detour:
  // the first polygon's path runs on, past the polygon, through a point of
  // the second polygon. The loops touch; the polygons do not.
  std::mt19937 rng(11);
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const Polygon first = Circle({0, 0, 0}, x, y, 1, 24), second = Circle({1, 0, 0}, x, z, 1, 30);
  const CutStyle &extended = kStyles[3], &plainStyle = kStyles[1];
  CutPolygon a = Cut(first, extended, rng);
  const CutPolygon b = Cut(second, plainStyle, rng);
  a.paths[0].points[1] = second.points[5];
  for (const ProjectionFrame& frame : Frames()) {
    const std::optional<int> plain = LinkNumberInFrame(frame, first, second);
    ASSERT_EQ(plain, -1);
    SharedPathLinking linking(frame, a.paths, b.paths);
    linking.SetFirstLoop(LoopOf(a, extended), PiecesOf(first, a.sources));
    EXPECT_EQ(linking.LinkNumberAlongLoops(LoopOf(b, plainStyle), PiecesOf(second, b.sources)), plain);
  }
}

}  // namespace
}  // namespace loomik
