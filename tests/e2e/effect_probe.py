"""The effect host as the player sees it: fxprobe's windows of the effect
classes, and the commands and messages they were sent; and the player's
effect records as the driver writes them."""

import re
import struct
import time

from e2e_env import BIN, BUILD, qvplayer as q
from media import win

EFFECT_PARAMS_SIZE = 1240
QBS_PARAMS_SIZE = 40
QVRENDER = BUILD / "tools" / "qvrender" / "qvrender.exe"

_LINE = re.compile(r"^(\S+) (?:WM_COMMAND id=(\d+) notify=\d+ lparam=(-?\d+)|MSG (\d+) wparam=-?\d+ lparam=(-?\d+))")


class EffectHost:
    """fxprobe listening as the effect host and panels, for the test's length."""

    def __init__(self, wine, seconds=240):
        self.wine = wine
        self.log = wine.root / "fxprobe.log"
        self.ready = wine.root / "fxprobe.ready"
        self.seconds = seconds
        self.proc = None
        self.mark = 0

    def start(self):
        tool = self.wine.winpath(BIN / "fxprobe.exe")
        self.proc = self.wine.start([tool, "listen", "--log", self.wine.winpath(self.log), "--ready",
                                     self.wine.winpath(self.ready), "--seconds", str(self.seconds)], log="fxprobe")
        deadline = time.monotonic() + 60
        while not self.ready.exists():
            assert self.proc.poll() is None, "fxprobe ended early"
            assert time.monotonic() < deadline, "fxprobe did not come up"
            time.sleep(0.1)
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def received(self, window="QUOVIRA"):
        """(kind, number, lParam) of every message the window got, in order:
        kind "cmd" for WM_COMMAND, "msg" for the plain ones."""
        text = self.log.read_text(errors="replace") if self.log.exists() else ""
        out = []
        for line in text.splitlines():
            m = _LINE.match(line)
            if not m or m.group(1) != window:
                continue
            if m.group(2):
                out.append(("cmd", int(m.group(2)), int(m.group(3))))
            else:
                out.append(("msg", int(m.group(4)), int(m.group(5))))
        return out

    def since_mark(self, *ignore):
        """What arrived since the last call (or start), without the listed
        numbers (window moves and focus traffic come at any time)."""
        got = self.received()
        new, self.mark = got[self.mark:], len(got)
        return [(k, n, l) for k, n, l in new if n not in ignore]

    def wait_for(self, count, timeout=20, ignore=()):
        """Waits until `count` messages arrived since the mark; returns them."""
        deadline = time.monotonic() + timeout
        while True:
            got = [(k, n, l) for k, n, l in self.received()[self.mark:] if n not in ignore]
            if len(got) >= count or time.monotonic() > deadline:
                return self.since_mark(*ignore)
            time.sleep(0.2)


# Focus and placement traffic the host gets whenever the window moves or is
# activated; not what the tests look at.
FOCUS_TRAFFIC = (1926, 1534, 1531, 1927)


def records(player, folder):
    """The engine's two records now: (EffectParams bytes, QbsParams bytes, their files)."""
    fx, qbs = folder / ("fx-%d.bin" % time.monotonic_ns()), folder / ("qbs-%d.bin" % time.monotonic_ns())
    player.driver("records", player.wine.winpath(fx), player.wine.winpath(qbs))
    return fx.read_bytes(), qbs.read_bytes(), fx, qbs


class Effects:
    """The fields of an EffectParams record that the tests read."""

    def __init__(self, data):
        assert len(data) == EFFECT_PARAMS_SIZE
        self.data = data
        ints = lambda at, n=1: struct.unpack_from("<%di" % n, data, at)
        floats = lambda at, n: struct.unpack_from("<%df" % n, data, at)
        self.qvEqOn = ints(0)[0]
        self.qvEqGain = floats(8, 62)
        self.lastEqOn = ints(256)[0]
        self.lastEqGain = floats(264, 62)  # band by band, left then right
        self.crossoverOn = ints(512)[0]
        self.crossoverHzLeft = ints(516, 3)
        self.bandVolumeLeft = ints(528, 4)
        self.bandVolumeRight = ints(556, 4)
        self.compressorOn = ints(572)[0]
        self.compressorThreshold = floats(592, 4)
        self.compressorAttack = floats(624, 4)
        self.compressorRelease = floats(640, 4)
        self.myEqOn = ints(656)[0]
        self.drcEqOn = ints(912)[0]
        self.expanderOn = ints(1168)[0]
        self.expanderThreshold = floats(1188, 4)
        self.drcFlag = ints(1236)[0]


# The byte ranges of an EffectParams record that the registry keeps.
PERSISTED_EFFECT_RANGES = ((0, 4), (256, 656), (1168, 1236))


def persisted(fx_bytes, qbs_bytes):
    """What of the two records survives a restart: the stored switches and
    values (not the tester's and DRC curves, not the QBS flag)."""
    return b"".join(fx_bytes[a:b] for a, b in PERSISTED_EFFECT_RANGES) + qbs_bytes[:36]


def float_dword(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def play_and_capture(wine, player, track):
    """Hands the track to the running player, waits for its end; the frames
    captured meanwhile. (The track may be over before a state report could
    see it playing: the capture tells that it played.)"""
    start = wine.capture.stat().st_size
    frames = len(q.read_wav(track))
    assert player.start_second(win(track)) == 0
    player.wait_state(lambda s: s["status"] == "0" and wine.capture.stat().st_size >= start + 4 * frames,
                      timeout=60, what="the end of the track")
    return q.read_capture(wine.capture)[start // 4:]
