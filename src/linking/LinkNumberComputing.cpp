#include "linking/LinkNumberComputing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/FatalError.h"
#include "linking/ANNSearch.h"
#include "linking/LinkNumberGeometry.h"
#include "linking/SegmentIntersection.h"

namespace loomik {
namespace {

/// The widest gap between neighbours of the sorted angles; the first of equal
/// widths wins, and (0, 0) when there are fewer than two angles.
std::pair<double, double> WidestGap(std::vector<double> angles) {
  std::sort(angles.begin(), angles.end());
  std::pair<double, double> best(0, 0);
  for (std::size_t k = 1; k < angles.size(); ++k)
    if (angles[k] - angles[k - 1] > best.second - best.first) best = {angles[k - 1], angles[k]};
  return best;
}

/// A unit vector perpendicular to the unit vector n.
Vector3 PerpendicularTo(const Vector3& n) {
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(n[i]) < std::fabs(n[k])) k = i;
  Vector3 e;
  e[k] = 1;
  Vector3 out = e - (e * n) * n;
  Unitize(out);
  return out;
}

// Turns of the frame for the retries: attempt k tilts the projection
// direction by k * kRetryTurn about an in-plane axis whose angle advances by
// the golden angle, so that successive tries move in unrelated directions.
constexpr double kRetryTurn = 0.01;
constexpr double kGoldenAngle = 2.39996322972865332;

/// The points in frame coordinates, the last replaced by the first; nothing
/// when a point is not finite.
std::optional<std::vector<Vector3>> InFrame(const ProjectionFrame& frame, const std::vector<Vector3>& points) {
  std::vector<Vector3> out;
  out.reserve(points.size());
  for (const Vector3& p : points) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return std::nullopt;
    out.push_back(InFrameCoordinates(frame, p));
  }
  if (!out.empty()) out.back() = out.front();
  return out;
}

}  // namespace

ProjectionFrame GenericProjectionFrame(const Vector3& heightDirection) {
  // Fixed irrational turns: about (1, sqrt 2, sqrt 3) for the direction, and
  // of the in-plane axes about it.
  Vector3 axis(1, std::sqrt(2.0), std::sqrt(3.0));
  Unitize(axis);
  ProjectionFrame frame;
  frame.direction = RotatedAbout(axis, heightDirection, 1.0);
  Unitize(frame.direction);
  frame.xAxis = RotatedAbout(frame.direction, PerpendicularTo(frame.direction), 0.7);
  Unitize(frame.xAxis);
  frame.yAxis = frame.direction ^ frame.xAxis;
  Unitize(frame.yAxis);
  return frame;
}

std::optional<int> LinkNumberInFrame(const ProjectionFrame& frame, const Polygon& first, const Polygon& second) {
  if (first.points.size() < 2 || second.points.size() < 2) return 0;
  const std::optional<std::vector<Vector3>> a = InFrame(frame, first.points);
  if (!a) return std::nullopt;
  const std::optional<std::vector<Vector3>> b = InFrame(frame, second.points);
  if (!b) return std::nullopt;
  return SegmentCrossings::LinkNumberInGenericProjection(*a, *b);
}

bool LinkNumberPairPolygon::ComputeLinkNumberForTwoPolygons(const Polygon& leftInput,
                                                            const Polygon& rightInput) {
  leftPolygon = leftInput;
  rightPolygon = rightInput;
  linkNumber = 0;
  if (leftPolygon.points.size() < 2 || rightPolygon.points.size() < 2) return true;
  // A point that is not a number (a division by a zero height difference
  // upstream) would send the nearest-point search into endless recursion.
  for (const Polygon* plg : {&leftPolygon, &rightPolygon})
    for (const Vector3& p : plg->points)
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        throw FatalError({"LOOP POLYGON POINT IS NOT A NUMBER"}, kExitLinking);
  FindingProjectionPlaneWithoutDegeneratePointProjecting_ANN();
  OptimizeXYAxisMakeNoParaOrtho();
  OptimizeNormalMakeNoOverlapping();
  ComputeLinkNumberInCurrentFrame(leftInput, rightInput);
  return true;
}

void LinkNumberPairPolygon::ComputeLinkNumberInCurrentFrame(const Polygon& leftInput,
                                                            const Polygon& rightInput) {
  CopyInFrame(leftInput, rightInput);
  CountWithRetries(leftInput, rightInput);
}

void LinkNumberPairPolygon::CopyInFrame(const Polygon& leftInput, const Polygon& rightInput) {
  leftPolygon = leftInput;
  rightPolygon = rightInput;
  RewriteInFrame(leftPolygon);
  RewriteInFrame(rightPolygon);
}

void LinkNumberPairPolygon::CountWithRetries(const Polygon& leftInput,
                                             const Polygon& rightInput) {
  using SegmentCrossings::CrossingOutcome;
  const Vector3 baseX = xAxis, baseY = yAxis, baseNormal = planeNormal;
  SegmentCrossings::CrossingCount count =
      SegmentCrossings::CountSignedCrossings(leftPolygon.points, rightPolygon.points);
  for (int attempt = 1;
       attempt < kProjectionAttempts && count.outcome != CrossingOutcome::kCounted; ++attempt) {
    const double axisAngle = attempt * kGoldenAngle;
    Vector3 axis = std::cos(axisAngle) * baseX + std::sin(axisAngle) * baseY;
    Unitize(axis);
    const double turn = attempt * kRetryTurn;
    xAxis = RotatedAbout(axis, baseX, turn);
    yAxis = RotatedAbout(axis, baseY, turn);
    planeNormal = RotatedAbout(axis, baseNormal, turn);
    CopyInFrame(leftInput, rightInput);
    count = SegmentCrossings::CountSignedCrossings(leftPolygon.points, rightPolygon.points);
  }
  linkNumber = SegmentCrossings::LinkNumberFromCount(count);
}

std::vector<Vector3> LinkNumberPairPolygon::SegmentVectors() const {
  std::vector<Vector3> segments;
  for (const Polygon* plg : {&leftPolygon, &rightPolygon}) {
    const std::vector<Vector3>& P = plg->points;
    for (std::size_t t = 0; t + 1 < P.size(); ++t) segments.push_back(P[t + 1] - P[t]);
  }
  return segments;
}

void LinkNumberPairPolygon::RewriteInFrame(Polygon& plg) const {
  std::vector<Vector3>& P = plg.points;
  if (P.empty()) return;
  for (std::size_t t = 0; t + 1 < P.size(); ++t)
    P[t] = Vector3(P[t] * xAxis, P[t] * yAxis, P[t] * planeNormal);
  P.back() = P.front();
}

void LinkNumberPairPolygon::FindingProjectionPlaneWithoutDegeneratePointProjecting_ANN() {
  std::vector<double> theta, phi;
  for (Vector3 segment : SegmentVectors()) {
    if (segment[2] < 0) segment = -segment;
    theta.push_back(AngleToXAxisInPlane(segment));
    if (SquaredNorm(segment) == 0) {
      phi.push_back(0);
    } else {
      Unitize(segment);
      // Rounding may leave the unit z a hair above 1; acos would give NaN.
      phi.push_back(kLinkHalfPi - std::acos(std::min(segment[2], 1.0)));
    }
  }

  const int segmentCount = int(leftPolygon.points.size() + rightPolygon.points.size()) - 2;
  const int sqrtSegNumber = int(std::floor(std::sqrt(double(std::max(segmentCount, 0)))));
  const int thetaSample = 8 * (sqrtSegNumber + 1), phiSample = sqrtSegNumber + 1;
  std::pair<double, double> maxAnglePair(0, 0);
  ANNSearch::GetMaxDistancePoint(theta, phi, kLinkTwoPi, kLinkHalfPi, thetaSample, phiSample,
                                 maxAnglePair.first, maxAnglePair.second);

  const double t = maxAnglePair.first, p = maxAnglePair.second;
  planeNormal = Vector3(std::cos(t) * std::cos(p), std::sin(t) * std::cos(p), std::sin(p));
  planePoint = Vector3(0, 0, 0);

  Vector3 proj0, proj1;
  ProjectingToPlane(planePoint, planeNormal, leftPolygon.points[0], proj0);
  ProjectingToPlane(planePoint, planeNormal, leftPolygon.points[1], proj1);
  xAxis = proj0 - proj1;
  Unitize(xAxis);
  // A first segment along the direction (or of zero length) gives no axis;
  // any in-plane axis does, the next step turns it anyway.
  if (SquaredNorm(xAxis) == 0) xAxis = PerpendicularTo(planeNormal);
  yAxis = planeNormal ^ xAxis;
  Unitize(yAxis);
}

void LinkNumberPairPolygon::OptimizeXYAxisMakeNoParaOrtho() {
  const double invPI = 1.0 / kLinkPi;
  std::vector<double> deltaAngle;
  for (const Vector3& s : SegmentVectors()) {
    const double sx = s * xAxis;
    if (sx == 0) {
      deltaAngle.push_back(0);
    } else {
      const double a = std::atan((s * yAxis) / sx) + kLinkPi;
      deltaAngle.push_back(a - int(2 * a * invPI) * kLinkHalfPi);
    }
  }
  deltaAngle.push_back(0);
  deltaAngle.push_back(kLinkHalfPi);
  const auto [gapBegin, gapEnd] = WidestGap(std::move(deltaAngle));
  const double angle = (gapBegin + gapEnd) * 0.5;
  yAxis = RotatedAbout(planeNormal, yAxis, angle);
  xAxis = RotatedAbout(planeNormal, xAxis, angle);
}

void LinkNumberPairPolygon::OptimizeNormalMakeNoOverlapping() {
  std::vector<double> deltaAngle;
  for (const Vector3& s : SegmentVectors()) {
    const double zCoord = s * planeNormal, xCoord = s * xAxis;
    if (zCoord == 0) {
      deltaAngle.push_back(kLinkHalfPi);
    } else {
      const double a = std::atan(-xCoord / zCoord);
      deltaAngle.push_back(xCoord * zCoord > 0 ? kLinkHalfPi - a : a);
    }
  }
  deltaAngle.push_back(0);
  deltaAngle.push_back(kLinkPi);
  const auto [maxIntervalBegin, maxIntervalEnd] = WidestGap(std::move(deltaAngle));
  const double rotAngle = (maxIntervalBegin + maxIntervalEnd) * 0.5 - kLinkHalfPi;
  planeNormal = RotatedAbout(yAxis, planeNormal, rotAngle);
  xAxis = RotatedAbout(yAxis, xAxis, rotAngle);
}

}  // namespace loomik
