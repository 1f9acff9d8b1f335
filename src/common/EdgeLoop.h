#pragma once

#include <set>

namespace loomik {

/// A loop as the set of its distinct mesh edge ids: what the shortening
/// stage produces and the writers take.
using EdgeLoop = std::set<int>;

}  // namespace loomik
