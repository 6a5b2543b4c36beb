#!/usr/bin/env python3
"""qvrender of an earlier commit, built beside the tree for side-by-side
comparisons (scripts/compare-render, make bench with BENCH_BASELINE).

The commit is checked out once into build/compare/<commit>-src (a git
worktree whose registration is dropped at once, so it is a plain copy that
`git worktree list` does not show and that stays until `make clean`), and
qvrender is built there with the tree's own presets; the Win32 libraries
cache is shared. A later call with the same commit finds the program built
and builds nothing.

usage: baseline_build.py REV [--builds native,win32] [--jobs N]
prints the path of each build's qvrender."""

import argparse
import contextlib
import fcntl
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COMPARE_DIR = os.path.join(ROOT, "build", "compare")
PRESETS = ("native", "win32")
QVRENDER = {"native": "tools/qvrender/qvrender", "win32": "tools/qvrender/qvrender.exe"}
# Marks a finished step, so that an interrupted checkout or build is redone.
CHECKED_OUT = ".baseline-checked-out"
BUILT = ".baseline-qvrender-built"


class BaselineError(Exception):
    """Why the earlier build could not be made: one line."""


def _git(*args):
    done = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise BaselineError(f"git {' '.join(args)}: {done.stderr.strip() or 'exit %d' % done.returncode}")
    return done.stdout.strip()


def resolve(rev):
    """The full commit id REV names."""
    return _git("rev-parse", "--verify", "--quiet", rev + "^{commit}")


def short(commit):
    return commit[:12]


def source_dir(commit):
    return os.path.join(COMPARE_DIR, short(commit) + "-src")


def qvrender_path(commit, preset):
    return os.path.join(source_dir(commit), "build", preset, QVRENDER[preset])


@contextlib.contextmanager
def _locked(commit):
    """One checkout and build of a commit at a time (compare-render and
    make bench may start together)."""
    os.makedirs(COMPARE_DIR, exist_ok=True)
    with open(os.path.join(COMPARE_DIR, short(commit) + ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


def _checkout(commit, log):
    src = source_dir(commit)
    if os.path.isfile(os.path.join(src, CHECKED_OUT)):
        return src
    if os.path.exists(src):
        shutil.rmtree(src)
    log(f"checking out {short(commit)} into {os.path.relpath(src, ROOT)}")
    _git("worktree", "add", "--detach", "--quiet", src, commit)
    # Only this worktree's own registration goes; the files stay as a copy.
    admin = subprocess.run(["git", "-C", src, "rev-parse", "--absolute-git-dir"], capture_output=True,
                           text=True, check=True).stdout.strip()
    os.remove(os.path.join(src, ".git"))
    shutil.rmtree(admin)
    with open(os.path.join(src, CHECKED_OUT), "w") as f:
        f.write(commit + "\n")
    return src


def _build(commit, preset, jobs, log):
    src = source_dir(commit)
    stamp = os.path.join(src, "build", preset, BUILT)
    program = qvrender_path(commit, preset)
    if os.path.isfile(stamp) and os.path.isfile(program):
        return program
    log(f"building qvrender of {short(commit)} ({preset}); output in {os.path.relpath(src, ROOT)}/build/{preset}.log")
    os.makedirs(os.path.join(src, "build"), exist_ok=True)
    with open(os.path.join(src, "build", preset + ".log"), "w") as out:
        for argv in (["cmake", "--preset", preset],
                     ["cmake", "--build", "--preset", preset, "--target", "qvrender", "-j", str(jobs)]):
            if subprocess.run(argv, cwd=src, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL).returncode:
                raise BaselineError(f"{' '.join(argv)} failed in {os.path.relpath(src, ROOT)}; see build/{preset}.log there")
    with open(stamp, "w") as f:
        f.write(commit + "\n")
    return program


def prepare(rev, presets=PRESETS, jobs=2, log=print):
    """{preset: path of REV's qvrender}, checked out and built if not yet."""
    commit = resolve(rev)
    with _locked(commit):
        _checkout(commit, log)
        return {preset: _build(commit, preset, jobs, log) for preset in presets}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rev")
    parser.add_argument("--builds", default=",".join(PRESETS))
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    presets = [p for p in args.builds.split(",") if p]
    unknown = [p for p in presets if p not in PRESETS]
    if unknown:
        sys.exit(f"baseline_build: unknown build {', '.join(unknown)} (builds: {', '.join(PRESETS)})")
    try:
        for preset, program in prepare(args.rev, presets, args.jobs,
                                       lambda text: print("baseline: " + text, flush=True)).items():
            print(f"{preset} {program}")
    except BaselineError as e:
        sys.exit(f"baseline: {e}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
