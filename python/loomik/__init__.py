"""Handle and tunnel loops of triangle meshes, from numpy arrays.

    import numpy as np, loomik
    vertices, faces = loomik.read_mesh("examples/torus_2k.off")
    result = loomik.find_loops(vertices, faces, seed=1)
    result.handle_loops[0]   # vertex ids of the first handle loop, in travel order

find_loops releases the GIL while it runs; calls on several threads at once
give the results they give one after the other.
"""

from dataclasses import dataclass
from typing import List, Optional, Tuple

import numpy as np

from ._loomik import LoomikError
from . import _loomik

__all__ = ["find_loops", "read_mesh", "LoopsResult", "LoomikError"]


@dataclass(frozen=True, eq=False)
class LoopsResult:
    """What find_loops finds on a surface of genus g: g handle loops and g
    tunnel loops, each an int array of vertex ids in travel order (the walk
    returns from its last vertex to its first), and their lengths in the units
    of the vertex positions. A genus-0 surface has no loops."""

    genus: int
    seed: int
    direction: Tuple[float, float, float]
    attempts: int
    handle_loops: List[np.ndarray]
    tunnel_loops: List[np.ndarray]
    handle_lengths: List[float]
    tunnel_lengths: List[float]
    stage_times: List[Tuple[str, float]]
    console: str

    def __repr__(self):
        return (f"LoopsResult(genus={self.genus}, seed={self.seed}, attempts={self.attempts}, "
                f"handle_lengths={self.handle_lengths}, tunnel_lengths={self.tunnel_lengths})")


def find_loops(vertices, faces, seed: Optional[int] = None, attempts: int = 10, threads: int = 1,
               tight: bool = False, verbose: bool = False) -> LoopsResult:
    """Finds the handle and tunnel loops of the surface with the given
    vertices (an (n, 3) float array) and triangles (an (m, 3) int array of
    vertex ids, each listed as the file would: consistently oriented).

    seed: seed of the random height directions (None: the clock), as the
    program's -s; attempts: height directions tried at most (-r); threads:
    shortest-path searches at once, 1 to 64 (the loops do not depend on it); tight:
    as --tight. The run's console text is kept in result.console; verbose
    also prints it. Raises LoomikError (a ValueError) with the program's
    message, status and console when the surface is unusable or the run
    cannot go on."""
    if seed is not None and not 0 <= seed < 2**32:
        raise ValueError("seed must be in 0 ... 2**32 - 1")
    if attempts < 1:
        raise ValueError("attempts must be at least 1")
    if not 1 <= threads <= 64:
        raise ValueError("threads must be in 1 ... 64")
    try:
        found = _loomik.find_loops(np.asarray(vertices), np.asarray(faces), seed, attempts, threads, tight)
    except LoomikError as error:
        if verbose:
            print(error.console + "\n".join(error.lines))
        raise
    if verbose:
        print(found["console"], end="")
    return LoopsResult(**found)


def read_mesh(path) -> Tuple[np.ndarray, np.ndarray]:
    """The vertices ((n, 3) float64) and triangles ((m, 3) int64) of a mesh
    file in any format the program reads (OFF, OBJ, PLY, STL); polygons come
    as fans of triangles. Raises LoomikError as the program reports the file."""
    return _loomik.read_mesh(str(path))
