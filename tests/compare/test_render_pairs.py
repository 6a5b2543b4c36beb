"""scripts/render_pairs.py: which differences between an old and a new
qvrender it reports, run against small stand-in programs that behave like
qvrender (write the WAV named by -o, print a JSON report, exit)."""

import json
import os
import sys
import textwrap

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import render_pairs  # noqa: E402

WAV = b"RIFF" + bytes(range(60))
REPORT = {"opened": True, "source_kind": "wave", "frames_out": 1000, "status": [[0, 0]], "position_ms": 1200,
          "wall_s": 0.012, "x_realtime": 80.5, "cpu_s": 0.010}


def stand_in(folder, name, wav=WAV, report=REPORT, rc=0, sleep=0, echo_output=False):
    """A program that acts as qvrender would with the given results."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(textwrap.dedent(f"""\
            #!{sys.executable}
            import json, sys, time
            out = sys.argv[sys.argv.index("-o") + 1]
            time.sleep({sleep})
            wav = {wav!r}
            if wav is not None:
                open(out, "wb").write(wav)
            report = {report!r}
            if {echo_output}:
                report["written"] = "wrote " + out
            print(json.dumps(report) if isinstance(report, dict) else report)
            sys.exit({rc})
            """))
    os.chmod(path, 0o755)
    return path


def changed(**fields):
    return dict(REPORT, **fields)


@pytest.mark.parametrize("new,expected", [
    ({}, []),
    # Times and the polled position differ from run to run of the same build.
    ({"report": changed(wall_s=0.5, cpu_s=0.4, x_realtime=2.0, position_ms=0)}, []),
    # Each side names its own output; the comparison sees past that.
    ({"echo_output": True}, []),
    ({"wav": WAV[:50] + b"\xff" + WAV[51:]}, ["output differs from byte 50 (old 64 bytes, new 64)"]),
    ({"wav": WAV[:40]}, ["output differs from byte 40 (old 64 bytes, new 40)"]),
    ({"wav": None}, ["output written by the old build only"]),
    ({"report": changed(frames_out=1001)}, ["report differs: frames_out 1000 -> 1001"]),
    ({"report": changed(status=[[0, 5]], source_kind="mpeg")},
     ['report differs: source_kind "wave" -> "mpeg"; status [[0, 0]] -> [[0, 5]]']),
    ({"report": "qvrender: crashed"}, ["report differs: "]),
    ({"rc": 3}, ["exit 0 -> 3"]),
    ({"sleep": 5}, ["no end within the time limit (new)"]),
])
def test_differences_between_old_and_new(tmp_path, new, expected):
    echo = new.get("echo_output", False)
    old_program = stand_in(tmp_path, "old", echo_output=echo)
    new_program = stand_in(tmp_path, "new", **new)
    plan = {"programs": {"old": old_program, "new": new_program}, "work": str(tmp_path / "work"), "wine": False,
            "timeout": 2}
    found = render_pairs.compare_file(plan, "fixtures/tone.wav", str(tmp_path / "tone.wav"))
    assert len(found) == len(expected)
    for phrase, start in zip(found, expected):
        assert phrase.startswith(start)
    outputs = [tmp_path / "work" / side / "fixtures" / "tone.wav.wav" for side in ("old", "new")]
    if not found:
        assert not any(p.exists() for p in outputs)  # nothing to keep
    elif "wav" in new and new["wav"] is not None:
        assert all(p.exists() for p in outputs)  # kept for a closer look


def test_every_file_is_counted_and_each_difference_printed_once(tmp_path, capsys):
    old_program = stand_in(tmp_path, "old")
    new_program = stand_in(tmp_path, "new", rc=2)
    plan = {"build": "native", "programs": {"old": old_program, "new": new_program}, "work": str(tmp_path / "work"),
            "wine": False, "timeout": 10, "jobs": 2,
            "inputs": [[f"corpus/f{i}.mp3", str(tmp_path / f"f{i}.mp3")] for i in range(3)]}
    assert render_pairs.compare_all(plan) == {"files": 3, "differ": 3}
    lines = capsys.readouterr().out.splitlines()
    assert lines == [f"native corpus/f{i}.mp3: exit 0 -> 2" for i in range(3)]


def test_report_is_the_last_json_line_without_times():
    stdout = "noise\n" + json.dumps({"a": 1, "wall_s": 2.0, "nested": {"cpu_s": 1.0, "b": [1]}}) + "\n"
    assert render_pairs.report_of(stdout, ["/x/out.wav"]) == {"a": 1, "nested": {"b": [1]}}
    assert render_pairs.report_of("no report\n", ["/x/out.wav"]) == "no report\n"
