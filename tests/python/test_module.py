"""The loomik module: the loops of the program's run on the same mesh and
seed, errors as exceptions, no loops at genus 0, and calls on two threads at
once that find what single calls find.

Run with PYTHONPATH=<build>/python and LOOMIK_PROGRAM=<build>/app/loomik."""

import os
import pathlib
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import loomik

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"
TEST_MESHES = ROOT / "tests" / "meshes"


def torus(n=32, m=16):
    """A torus from numpy arrays, as the README builds it."""
    u, v = np.meshgrid(np.linspace(0, 2 * np.pi, n, endpoint=False), np.linspace(0, 2 * np.pi, m, endpoint=False),
                       indexing="ij")
    vertices = np.stack([(2 + np.cos(v)) * np.cos(u), (2 + np.cos(v)) * np.sin(u), np.sin(v)], -1).reshape(-1, 3)
    k = np.arange(n * m).reshape(n, m)
    a, b, c, d = k, np.roll(k, -1, 0), np.roll(np.roll(k, -1, 0), -1, 1), np.roll(k, -1, 1)
    faces = np.concatenate([np.stack([a, b, c], -1), np.stack([a, c, d], -1)]).reshape(-1, 3)
    return vertices, faces


def run_program(mesh, seed, workdir):
    """The loop vertex sets and lengths the program writes and prints."""
    program = os.path.abspath(os.environ["LOOMIK_PROGRAM"])
    out = subprocess.run([program, "-s", str(seed), "-I", str(mesh), "-O", "run"], cwd=workdir,
                         capture_output=True, text=True, check=True).stdout
    loops = {"handle": [], "tunnel": []}
    for line in (workdir / "loops_run.lop").read_text().splitlines():
        found = re.match(r"(handle|tunnel) loop \d+size\(\d+\): (.*),$", line)
        if found:
            loops[found[1]].append(sorted(int(v) for v in found[2].split(",")))
    lengths = {kind: [float(x) for x in re.findall(kind + r" loop \d+: \d+ edges, length (\S+)", out)]
               for kind in loops}
    return loops, lengths


@pytest.mark.parametrize("mesh, seed", [(EXAMPLES / "torus_2k.off", 1), (EXAMPLES / "eight.off", 2),
                                        (TEST_MESHES / "pipe.off", 3)])
def test_finds_the_loops_of_the_program(mesh, seed, tmp_path):
    loops, lengths = run_program(mesh, seed, tmp_path)
    vertices, faces = loomik.read_mesh(mesh)
    result = loomik.find_loops(vertices, faces, seed=seed)
    assert result.genus == len(loops["handle"]) == len(loops["tunnel"])
    assert result.seed == seed
    for kind, found, found_lengths in [("handle", result.handle_loops, result.handle_lengths),
                                       ("tunnel", result.tunnel_loops, result.tunnel_lengths)]:
        assert [sorted(set(loop.tolist())) for loop in found] == loops[kind]
        # Each loop is a closed walk: as many vertices as edges, consecutive ones joined by a triangle edge.
        edges = {frozenset(e) for t in faces for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0]))}
        for loop in found:
            assert all(frozenset((a, b)) in edges for a, b in zip(loop, np.roll(loop, -1)))
        assert found_lengths == pytest.approx(lengths[kind], rel=1e-5)


def test_torus_from_arrays():
    result = loomik.find_loops(*torus(), seed=1)
    assert (result.genus, len(result.handle_loops), len(result.tunnel_loops)) == (1, 1, 1)
    # A meridian (tube radius 1) and a loop round the hole (radius at least 1).
    assert result.handle_lengths[0] == pytest.approx(2 * np.pi * 1, rel=0.05)
    assert result.tunnel_lengths[0] >= 2 * np.pi * 0.95
    assert "handle loop 0:" in result.console


def test_genus_zero_gives_no_loops():
    vertices = np.array([[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], float)
    faces = np.array([[0, 2, 1], [0, 1, 3], [0, 3, 2], [1, 2, 3]])
    result = loomik.find_loops(vertices, faces, seed=1)
    assert (result.genus, result.handle_loops, result.tunnel_loops) == (0, [], [])


SQUARE = np.array([[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], float)


@pytest.mark.parametrize("vertices, faces, status, message", [
    (SQUARE, [[0, 1, 2], [0, 2, 7]], 5, "triangle 1: face vertex id 7 is outside 0 ... 3"),
    (SQUARE, [[0, 1, 2], [0, 2, 2**40]], 5, "triangle 1: face vertex id 1099511627776 is outside 0 ... 3"),
    (SQUARE, [[0, 1, 2], [0, 1, 3]], 5, "in the same direction"),
    (np.array([[0, 0, 0], [1, 0, 0], [np.inf, 1, 0]]), [[0, 1, 2]], 5, "vertex 2 is not a finite number"),
    (SQUARE, np.zeros((0, 3), int), 5, "no triangle was read"),
])
def test_bad_mesh_raises_with_the_programs_message(vertices, faces, status, message):
    with pytest.raises(loomik.LoomikError) as raised:
        loomik.find_loops(vertices, np.asarray(faces), seed=1)
    assert isinstance(raised.value, ValueError)
    assert raised.value.status == status
    assert raised.value.lines[0].startswith("ERROR: invalid mesh in <vertices and faces>: ")
    assert message in str(raised.value)


@pytest.mark.parametrize("vertices, faces", [
    (SQUARE[:, :2], [[0, 1, 2]]),
    (SQUARE, [0, 1, 2]),
    (SQUARE, [[0.0, 1.0, 2.0]]),
])
def test_arrays_of_the_wrong_shape_or_type_raise(vertices, faces):
    with pytest.raises(ValueError, match="must be"):
        loomik.find_loops(vertices, np.asarray(faces))


def test_read_mesh_reports_the_file(tmp_path):
    with pytest.raises(loomik.LoomikError) as raised:
        loomik.read_mesh(tmp_path / "missing.off")
    assert raised.value.status == 4
    assert str(raised.value) == f"ERROR: can NOT open file <{tmp_path / 'missing.off'}>"
    bad = tmp_path / "bad.off"
    bad.write_text("OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 5\n")
    with pytest.raises(loomik.LoomikError, match=r"at line 6: face vertex id 5 is outside 0 \.\.\. 2") as raised:
        loomik.read_mesh(bad)
    assert raised.value.status == 5


def test_two_threads_at_once_agree_with_single_calls():
    meshes = [loomik.read_mesh(EXAMPLES / "eight.off"), loomik.read_mesh(TEST_MESHES / "helmet.off"), torus()]

    def key(result):
        return (result.genus, result.seed, result.direction, result.attempts,
                [loop.tolist() for loop in result.handle_loops], [loop.tolist() for loop in result.tunnel_loops],
                result.handle_lengths, result.tunnel_lengths)

    single = [key(loomik.find_loops(*mesh, seed=3)) for mesh in meshes]
    jobs = [0, 1, 2, 2, 1, 0]
    with ThreadPoolExecutor(max_workers=2) as pool:
        concurrent = list(pool.map(lambda m: key(loomik.find_loops(*meshes[m], seed=3)), jobs))
    assert concurrent == [single[m] for m in jobs]
