"""python3 -m loomik.batch on small batches, on a local cluster of 2 workers.

Needs LOOMIK_PROGRAM (the built program) and the package on PYTHONPATH.
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


@pytest.fixture(scope="module")
def program():
    path = os.environ.get("LOOMIK_PROGRAM", "")
    assert os.access(path, os.X_OK), "set LOOMIK_PROGRAM to the built loomik program"
    return path


def run_batch(*args):
    # The time limit only keeps a hanging batch from blocking the suite.
    return subprocess.run([sys.executable, "-m", "loomik.batch", "--workers", "2", *map(str, args)],
                          capture_output=True, text=True, timeout=600)


def lines_by_path(out):
    lines = [json.loads(line) for line in out.read_text().splitlines()]
    by_path = {line["path"]: line for line in lines}
    assert len(by_path) == len(lines), "one line per mesh"
    return by_path


def program_loops(program, mesh, seed, workdir):
    subprocess.run([program, "-I", mesh, "-O", "direct", "-s", str(seed), "-j"],
                   cwd=workdir, check=True, capture_output=True)
    return json.loads((workdir / "loops_direct.json").read_text())["loops"]


def test_batch_records_every_mesh_once_and_a_rerun_repeats_nothing(program, tmp_path):
    broken = tmp_path / "broken.off"
    broken.write_text("OFF\n3 1 0\n0 0 0\nfoo\n")
    out = tmp_path / "results.jsonl"
    batch = (EXAMPLES, broken, "--out", out, "--seed", "3")

    first = run_batch(*batch)
    assert first.returncode == 0, first.stderr
    meshes = sorted(str(path) for path in EXAMPLES.glob("*.off"))
    lines = lines_by_path(out)
    assert sorted(lines) == sorted(meshes + [str(broken)])
    failed = lines[str(broken)]
    assert (failed["status"], failed["exit_status"]) == ("failed", 5)
    assert 'the coordinate "foo" is not a number' in failed["message"]
    for mesh in meshes:
        line = lines[mesh]
        assert (line["status"], line["seed"], line["options"]) == ("done", 3, {"attempts": 10, "tight": False})
        assert line["loops"] == program_loops(program, mesh, 3, tmp_path)
    assert f"{len(meshes)} done, 1 failed (exit status 5: 1)" in first.stderr

    recorded = out.read_text()
    rerun = run_batch(*batch)
    assert rerun.returncode == 0, rerun.stderr
    assert out.read_text() == recorded

    # Failed meshes outside the batch are left as they are.
    assert run_batch(EXAMPLES, "--out", out, "--seed", "3", "--retry-failed").returncode == 0
    assert out.read_text() == recorded

    retry = run_batch(*batch, "--retry-failed")
    assert retry.returncode == 0, retry.stderr
    assert "1 failed (exit status 5: 1), 3 skipped" in retry.stderr
    again = lines_by_path(out)
    assert again.keys() == lines.keys() and again[str(broken)]["status"] == "failed"
    assert all(again[mesh] == lines[mesh] for mesh in meshes)


def test_a_run_that_hangs_or_crashes_is_recorded_and_the_others_finish(program, tmp_path):
    # A stand-in for the program that hangs or crashes on some meshes.
    fake = tmp_path / "fake-loomik"
    fake.write_text(f"""#!/bin/sh
case "$*" in
  *hang.off*) exec sleep 300 ;;
  *crash.off*) kill -SEGV $$ ;;
esac
exec "{program}" "$@"
""")
    fake.chmod(0o755)
    for name in ("hang.off", "crash.off"):
        shutil.copy(EXAMPLES / "eight.off", tmp_path / name)
    out = tmp_path / "results.jsonl"

    result = run_batch(tmp_path / "hang.off", tmp_path / "crash.off", EXAMPLES / "eight.off",
                       "--out", out, "--timeout", "5", "--program", fake)
    assert result.returncode == 0, result.stderr
    lines = lines_by_path(out)
    assert lines[str(tmp_path / "hang.off")]["status"] == "timeout"
    assert lines[str(tmp_path / "crash.off")]["status"] == "crashed"
    assert "signal 11" in lines[str(tmp_path / "crash.off")]["message"]
    done = lines[str(EXAMPLES / "eight.off")]
    assert done["status"] == "done" and done["loops"] == program_loops(program, EXAMPLES / "eight.off", 1, tmp_path)
    assert "1 done, 2 failed (crashed: 1, timeout: 1)" in result.stderr
