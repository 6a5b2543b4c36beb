#!/usr/bin/env python3
"""Runs an old and a new qvrender with `-o OUT` on the same files, a few
at a time, and prints one line for every file whose results differ: the
WAV written byte for byte, the JSON report without its times, the exit
status. scripts/compare-render plans the runs; for the Win32 build it starts
this file inside one wine session (scripts/wine/session).

usage: render_pairs.py PLAN.json RESULT.json
PLAN: {"build", "inputs": [[label, path], ...], "programs": {"old", "new"},
       "work", "wine", "jobs", "timeout"}
RESULT: {"files": N, "differ": N}"""

import concurrent.futures
import dataclasses
import json
import os
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "wine", "run")
# What qvrender reports about when things happened, not what it played: how
# long the run took, and the position as last seen by its polling loop, which
# looks every 10 ms while the virtual device takes the blocks at once, so
# two runs of the same build see different ones.
TIME_FIELDS = ("wall_s", "cpu_s", "x_realtime", "position_ms")


@dataclasses.dataclass
class Outcome:
    rc: object  # exit status, or None when the run did not end in time
    report: object  # the JSON report without its times, or the raw stdout when it has none
    output: str  # the WAV it was told to write (it may not exist)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _without_times(node, output_names):
    if isinstance(node, dict):
        return {k: _without_times(v, output_names) for k, v in node.items() if k not in TIME_FIELDS}
    if isinstance(node, list):
        return [_without_times(v, output_names) for v in node]
    if isinstance(node, str) and any(name in node for name in output_names):
        return "OUTPUT"  # the old and the new run write to different places
    return node


def report_of(stdout, output_names):
    """The last JSON object on stdout without its times; else stdout itself."""
    for line in reversed(stdout.strip().splitlines()):
        if line.strip().startswith("{"):
            try:
                return _without_times(json.loads(line), output_names)
            except ValueError:
                break
    return stdout


def run(program, path, output, wine, timeout):
    os.makedirs(os.path.dirname(output), exist_ok=True)
    if os.path.exists(output):
        os.remove(output)
    names = [output, windows_path(output)] if wine else [output]
    argv = [program, "-o", names[-1], windows_path(path) if wine else path]
    if wine:
        argv = [WINE_RUN, "--root", os.environ["QV_WINE_ROOT"], *argv]
    # Output to a file, not a pipe: wine's helper processes may inherit it
    # and outlive the program.
    with open(output + ".stdout", "w+b") as out:
        proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            rc = None
        out.seek(0)
        stdout = out.read().decode("utf-8", "replace")
    os.remove(output + ".stdout")
    return Outcome(rc, report_of(stdout, names), output)


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def _output_difference(old_path, new_path):
    old, new = _read(old_path), _read(new_path)
    if old == new:
        return None
    if old is None or new is None:
        return "output written by the %s build only" % ("new" if old is None else "old")
    at = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
    return f"output differs from byte {at} (old {len(old)} bytes, new {len(new)})"


def _report_difference(old, new):
    if old == new:
        return None
    if isinstance(old, dict) and isinstance(new, dict):
        keys = [k for k in list(old) + [k for k in new if k not in old] if old.get(k, "absent") != new.get(k, "absent")]
        return "report differs: " + "; ".join(
            f"{k} {json.dumps(old.get(k, 'absent'))[:120]} -> {json.dumps(new.get(k, 'absent'))[:120]}" for k in keys)
    return f"report differs: {str(old).strip()[:160]!r} -> {str(new).strip()[:160]!r}"


def differences(old, new):
    """What differs between two outcomes of the same file, one phrase each."""
    if old.rc is None or new.rc is None:
        # What a killed run left says nothing more.
        return ["no end within the time limit (%s)" % " and ".join(
            name for name, o in (("old", old), ("new", new)) if o.rc is None)]
    found = [f"exit {old.rc} -> {new.rc}"] if old.rc != new.rc else []
    return found + [d for d in (_output_difference(old.output, new.output), _report_difference(old.report, new.report))
                    if d]


def compare_file(plan, label, path):
    work = plan["work"]
    outcomes = {side: run(plan["programs"][side], path, os.path.join(work, side, label + ".wav"), plan["wine"],
                          plan["timeout"]) for side in ("old", "new")}
    found = differences(outcomes["old"], outcomes["new"])
    if not found:
        # The same: nothing to look at later, and the corpus is large.
        for o in outcomes.values():
            if os.path.exists(o.output):
                os.remove(o.output)
    return found


def compare_all(plan):
    differing = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=plan["jobs"]) as pool:
        jobs = [(label, pool.submit(compare_file, plan, label, path)) for label, path in plan["inputs"]]
        for label, job in jobs:
            found = job.result()
            if found:
                differing += 1
                print(f"{plan['build']} {label}: {'; '.join(found)}", flush=True)
    return {"files": len(plan["inputs"]), "differ": differing}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        plan = json.load(f)
    if plan["wine"] and not os.environ.get("QV_WINE_ROOT"):
        sys.exit("render_pairs: a Win32 plan runs inside scripts/wine/session")
    result = compare_all(plan)
    with open(sys.argv[2], "w") as f:
        json.dump(result, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
