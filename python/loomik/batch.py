"""Loomik over many meshes, on a Dask cluster.

    python3 -m loomik.batch INPUT... --out results.jsonl [--scheduler ADDRESS]
        [--workers N] [--timeout S] [--seed S] [--attempts N] [--tight]
        [--retry-failed] [--program PATH]

Every input mesh (a file, every mesh file under a folder, or the files a glob
pattern matches) is one task. A task runs the loomik program in a process of
its own, in a temporary directory, so a time-out can stop it and a crash
cannot take a worker down. Each mesh gives one JSON line in the output file
as soon as it finishes: the fields of the program's JSON record, plus the
mesh's path, its status, a message when it did not complete, the seed and
options it ran with and the time it took. Meshes already recorded in the
output file with the same path, seed and options are skipped (failed ones
too, unless --retry-failed), so an interrupted batch can simply be run again.

The tasks need only the standard library: workers of a remote cluster need
the loomik program (at the path the batch names, see --program) and the
input files at the same paths, not this package.
"""

import argparse
import collections
import glob
import json
import logging
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MESH_EXTENSIONS = (".off", ".obj", ".ply", ".stl")
# A batch without --seed still runs every mesh with a fixed seed, so that it
# can be repeated and its meshes recognised on a rerun.
DEFAULT_SEED = 1
DEFAULT_ATTEMPTS = 10

# Console lines of a run that are progress, not part of an error message.
_PROGRESS_LINE = re.compile(
    r"(Reading input file |Mesh has genus |Genus of each |Time for |Degenerate saddles split "
    r"|Retrying with another height direction |Confirming the loops with another height direction "
    r"|\d+(\.\d+)? s$|\.*$)"
)


def find_program(given=None):
    """Absolute path of the loomik program: the one given, else $LOOMIK_PROGRAM,
    else `loomik` on PATH, else the build tree this package was copied into
    (<build>/python/loomik next to <build>/app/loomik); None if none is found."""
    for candidate in (given, os.environ.get("LOOMIK_PROGRAM"), shutil.which("loomik")):
        if candidate:
            return os.path.abspath(candidate)
    package = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.normpath(os.path.join(package, os.pardir, os.pardir, "app", "loomik"))
    return beside if os.access(beside, os.X_OK) else None


def _mesh_files_under(folder):
    return sorted(
        os.path.join(directory, name)
        for directory, _, names in os.walk(folder)
        for name in names
        if name.lower().endswith(MESH_EXTENSIONS)
    )


def expand_inputs(inputs):
    """The absolute mesh paths that files, folders and glob patterns name, each
    once, in the order given (sorted within a folder or a pattern), and the
    folders and patterns that gave no mesh. A file named outright is kept even when it
    does not exist: its run then fails and is recorded like any other."""
    paths, unmatched = [], []
    for item in inputs:
        if os.path.exists(item) or not glob.has_magic(item):
            matches = [item]
        else:
            matches = sorted(glob.glob(item, recursive=True))
        found = [path for match in matches for path in (_mesh_files_under(match) if os.path.isdir(match) else [match])]
        if not found:
            unmatched.append(item)
        paths.extend(found)
    unique = dict.fromkeys(os.path.abspath(path) for path in paths)
    return list(unique), unmatched


def _failure_message(stdout, stderr):
    """The error a failed run printed: its standard error, else the lines that
    end its console output after the last progress line."""
    if stderr.strip():
        return stderr.strip()
    lines = stdout.rstrip().splitlines()
    tail = []
    for line in reversed(lines):
        if _PROGRESS_LINE.match(line):
            break
        tail.append(line)
    return "\n".join(reversed(tail)) or (lines[-1] if lines else "no message")


def _run_program(command, workdir, timeout):
    """Runs a command in workdir, its console going to files there; returns its
    exit status (None when stopped at the time-out) and its console."""
    with open(os.path.join(workdir, "stdout"), "w+b") as out, open(os.path.join(workdir, "stderr"), "w+b") as err:
        # No pipes: whatever the program may leave running cannot hold up
        # the task after a time-out.
        process = subprocess.Popen(command, cwd=workdir, stdout=out, stderr=err)
        try:
            code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            code = None
        out.seek(0)
        err.seek(0)
        return code, out.read().decode(errors="replace"), err.read().decode(errors="replace")


def _judge(code, stdout, stderr, workdir, timeout):
    """The status fields of a run from its exit status (None: stopped at the
    time-out) and console, with the JSON record it wrote under "record"."""
    if code is None:
        return {"status": "timeout", "message": f"stopped after {timeout:g} s"}
    if code < 0:
        return {"status": "crashed", "exit_status": code,
                "message": f"killed by signal {-code} ({signal.strsignal(-code)})"}
    if code > 0:
        return {"status": "failed", "exit_status": code, "message": _failure_message(stdout, stderr)}
    try:
        with open(os.path.join(workdir, "loops_mesh.json"), encoding="utf-8") as file:
            return {"status": "done", "exit_status": 0, "record": json.load(file)}
    except (OSError, ValueError) as error:
        return {"status": "error", "exit_status": 0, "message": f"no readable JSON record: {error}"}


def run_mesh(program, path, seed, options, timeout=None):
    """Runs the program on one mesh in a temporary directory and returns the
    mesh's result line (a dict)."""
    command = [program, "-I", path, "-O", "mesh", "-s", str(seed), "-r", str(options["attempts"]), "-j"]
    if options["tight"]:
        command.append("--tight")
    start = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="loomik-batch-") as workdir:
        try:
            outcome = _judge(*_run_program(command, workdir, timeout), workdir, timeout)
        except OSError as error:
            outcome = {"status": "error", "message": f"cannot run {program}: {error}"}
    record = outcome.pop("record", {})
    result = {"path": path, **outcome, "seed": seed, "options": options,
              "seconds": round(time.monotonic() - start, 3)}
    result.update((key, value) for key, value in record.items() if key != "seed")
    return result


def _key(path, seed, options):
    return path, seed, json.dumps(options, sort_keys=True)


def load_recorded(out_path, retry_keys=frozenset()):
    """Keys of the meshes the output file already holds, the lines to keep, and
    whether the file needs rewriting with only these: lines that are not JSON
    (an interrupted write) are dropped, and so are the lines of meshes not
    done whose keys are in retry_keys."""
    kept, keys = [], set()
    try:
        with open(out_path, encoding="utf-8") as file:
            content = file.read()
    except FileNotFoundError:
        return keys, kept, False
    lines = content.splitlines()
    for line in lines:
        try:
            result = json.loads(line)
            key = _key(result["path"], result["seed"], result["options"])
            drop = result["status"] != "done" and key in retry_keys
        except (ValueError, KeyError, TypeError):
            drop = True
        if not drop:
            kept.append(line)
            keys.add(key)
    unterminated = content != "" and not content.endswith("\n")
    return keys, kept, len(kept) < len(lines) or unterminated


def _rewrite(out_path, lines):
    """Replaces the output file by these lines, atomically."""
    directory = os.path.dirname(os.path.abspath(out_path))
    fd, temporary = tempfile.mkstemp(dir=directory, prefix=".loomik-batch-")
    with os.fdopen(fd, "w", encoding="utf-8") as file:
        file.writelines(line + "\n" for line in lines)
    os.replace(temporary, out_path)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="python3 -m loomik.batch",
        description="Run Loomik on many meshes on a Dask cluster; one JSON line per mesh.",
    )
    parser.add_argument("inputs", nargs="+", metavar="INPUT", help="mesh files, folders (searched recursively) or glob patterns")
    parser.add_argument("--out", required=True, help="JSON lines file, appended to; meshes already in it are skipped")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="address of a running Dask scheduler (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1, metavar="N",
                        help="worker processes of the local cluster, one mesh at a time each (default: the number of cores)")
    parser.add_argument("--timeout", type=float, metavar="S", help="stop a mesh's run after S seconds (recorded as timeout)")
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED, help=f"seed of every run (default {DEFAULT_SEED})")
    parser.add_argument("--attempts", type=int, default=DEFAULT_ATTEMPTS, metavar="N",
                        help=f"height directions tried at most per mesh (default {DEFAULT_ATTEMPTS})")
    parser.add_argument("--tight", action="store_true", help="run with --tight")
    parser.add_argument("--retry-failed", action="store_true", help="run again the meshes recorded as not done")
    parser.add_argument("--program", metavar="PATH",
                        help="the loomik program (default: $LOOMIK_PROGRAM, loomik on PATH, or the build tree of this package)")
    args = parser.parse_args(argv)
    if args.workers < 1:
        parser.error("--workers must be at least 1")
    if args.timeout is not None and args.timeout <= 0:
        parser.error("--timeout must be positive")
    if args.seed < 0 or args.attempts < 1:
        parser.error("--seed must be an unsigned integer and --attempts at least 1")
    return args


def _summary_class(result):
    """What the summary counts a result under: done, the exit status of a
    failed run, or the status of a run that did not end by itself."""
    if result["status"] == "failed":
        return f"exit status {result['exit_status']}"
    return result["status"]


def _summary(counts, skipped, seconds):
    done = counts.pop("done", 0)
    failed = sum(counts.values())
    by_status = ", ".join(f"{outcome}: {count}" for outcome, count in sorted(counts.items()))
    text = f"Batch finished: {done} done, {failed} failed"
    if by_status:
        text += f" ({by_status})"
    if skipped:
        text += f", {skipped} skipped (already recorded)"
    return text + f", {seconds:.1f} s"


def main(argv=None):
    args = parse_arguments(argv)
    program = find_program(args.program)
    if program is None:
        print("loomik.batch: the loomik program is not found: give --program or set LOOMIK_PROGRAM", file=sys.stderr)
        return 2
    # Workers of a remote cluster may have the program where this machine has not.
    if not args.scheduler and not os.access(program, os.X_OK):
        print(f"loomik.batch: {program} is not an executable program", file=sys.stderr)
        return 2
    paths, unmatched = expand_inputs(args.inputs)
    for pattern in unmatched:
        print(f"loomik.batch: no mesh found in {pattern}", file=sys.stderr)

    options = {"attempts": args.attempts, "tight": args.tight}
    keys = {_key(path, args.seed, options): path for path in paths}
    recorded, kept, rewrite = load_recorded(args.out, keys.keys() if args.retry_failed else frozenset())
    if rewrite:
        _rewrite(args.out, kept)
    todo = [path for key, path in keys.items() if key not in recorded]
    skipped = len(paths) - len(todo)

    start = time.monotonic()
    counts = collections.Counter()
    if todo:
        from distributed import Client, LocalCluster, as_completed
        from tqdm import tqdm

        if args.scheduler:
            cluster = None
            client = Client(args.scheduler)
        else:
            cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                   dashboard_address=None, silence_logs=logging.ERROR)
            client = Client(cluster)
        try:
            futures = {
                client.submit(run_mesh, program, path, args.seed, options, args.timeout, pure=False): path
                for path in todo
            }
            with open(args.out, "a", encoding="utf-8") as out:
                for future in tqdm(as_completed(futures), total=len(futures), unit="mesh", file=sys.stderr):
                    try:
                        result = future.result()
                    except Exception as error:  # the worker running it was lost
                        result = {"path": futures[future], "status": "error", "message": str(error) or type(error).__name__,
                                  "seed": args.seed, "options": options}
                    out.write(json.dumps(result) + "\n")
                    out.flush()
                    counts[_summary_class(result)] += 1
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
    print(_summary(counts, skipped, time.monotonic() - start), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
