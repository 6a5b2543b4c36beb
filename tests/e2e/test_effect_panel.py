"""The effect panel dialog: opened by the arrow, it holds the skin library's
effect control (which makes the effect host) and answers the panels'
WM_COPYDATA requests from the engine's records. fxprobe stands in for the
four panel windows only: the panel's own control makes the "QUOVIRA" host,
and a second window of that class would leave it open which one a lookup
finds."""

import re
import struct
import time

from e2e_env import BIN
import numpy as np

from effect_probe import (EFFECT_PARAMS_SIZE, QBS_PARAMS_SIZE, EffectHost, Effects, play_and_capture,
                          records)
from media import tone_wav

PANELS = "Equalizer,Crossover,Compressor,Effector"
_COPY = re.compile(r"^(\S+) WM_COPYDATA code=(\d+) size=(\d+) from=(\S+) data=([0-9a-f]*)$")
_MSG = re.compile(r"^(\S+) MSG (\d+) wparam=(-?\d+) lparam=(-?\d+)$")


class Panels(EffectHost):
    """fxprobe as the four effect panel windows, without a host."""

    def start(self):
        tool = self.wine.winpath(BIN / "fxprobe.exe")
        self.proc = self.wine.start([tool, "listen", "--log", self.wine.winpath(self.log), "--ready",
                                     self.wine.winpath(self.ready), "--seconds", str(self.seconds),
                                     "--classes", PANELS], log="fxprobe")
        deadline = time.monotonic() + 60
        while not self.ready.exists():
            assert self.proc.poll() is None, "fxprobe ended early"
            assert time.monotonic() < deadline, "fxprobe did not come up"
            time.sleep(0.1)
        self.seen = 0
        return self

    def _lines(self):
        return self.log.read_text(errors="replace").splitlines() if self.log.exists() else []

    def arrived(self):
        """What the panels got since the last call: ("copy", window, code,
        sender, bytes) and ("msg", window, number, wParam, lParam)."""
        lines = self._lines()
        new, self.seen = lines[self.seen:], len(lines)
        out = []
        for line in new:
            m = _COPY.match(line)
            if m:
                out.append(("copy", m.group(1), int(m.group(2)), int(m.group(4), 16), bytes.fromhex(m.group(5))))
                assert len(out[-1][4]) == int(m.group(3))
                continue
            m = _MSG.match(line)
            if m:
                out.append(("msg", m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))))
        return out


def send(wine, panel, *args):
    """fxprobe send to the panel dialog; the dialog's answer."""
    rc, out, err = wine.run([wine.winpath(BIN / "fxprobe.exe"), "send", "--hwnd", str(panel)] +
                            [str(a) for a in args], check=False)
    assert rc == 0, err
    return int(re.search(r"result=(-?\d+)", out).group(1))


def copydata(wine, panel, code, data=b"", folder=None):
    if not data:
        return send(wine, panel, "--copydata", code)
    path = folder / ("payload-%d.bin" % time.monotonic_ns())
    path.write_bytes(data)
    return send(wine, panel, "--copydata", code, "--data-file", wine.winpath(path))


def set_int(data, at, value):
    return data[:at] + struct.pack("<i", value) + data[at + 4:]


def set_float(data, at, value):
    return data[:at] + struct.pack("<f", value) + data[at + 4:]


def test_panel_requests_and_messages(wine, player, tmp_path):
    probe = Panels(wine).start()
    try:
        player.start()
        state = player.wait_window()
        assert state["panel.hwnd"] == "0"

        # The arrow makes the panel; its control makes the host, which the
        # main window finds for the announcement that follows at once.
        player.driver("button", "ARROWBUTTON")
        state = player.wait_state(lambda s: s["mode.arrow"] == "1", what="panel open")
        panel = int(state["panel.hwnd"])
        assert panel != 0 and state["panel.visible"] == "1" and state["fx.spectrum"] == "1"
        assert state["host.held"] != "0" and int(state["host.owner"]) == panel
        probe.arrived()

        # 1529: the record to the host and the three panels, from the dialog.
        fx, qbs, _, _ = records(player, tmp_path)
        assert copydata(wine, panel, 1529) == 1
        assert probe.arrived() == [("copy", name, 1529, panel, fx) for name in ("Equalizer", "Crossover",
                                                                                "Compressor")]

        # 1533 while stopped with the feed on: twenty zero levels.
        assert state["status"] == "0"
        assert copydata(wine, panel, 1533) == 1
        assert probe.arrived() == [("copy", "Equalizer", 1533, panel, bytes(80))]

        # 1727: only types 0-3 are answered, to "Effector".
        assert copydata(wine, panel, 1727, struct.pack("<i", 5), tmp_path) == 0
        assert copydata(wine, panel, 1727, b"\x02\x00\x00", tmp_path) == 0
        assert probe.arrived() == []
        assert copydata(wine, panel, 1726, struct.pack("<4i", 1, 1, 7, 3), tmp_path) == 1
        assert copydata(wine, panel, 1726, struct.pack("<4i", 4, 1, 7, 3), tmp_path) == 0
        assert copydata(wine, panel, 1727, struct.pack("<i", 1), tmp_path) == 1
        [(kind, window, code, sender, data)] = probe.arrived()
        assert (window, code, sender, len(data)) == ("Effector", 1727, panel, 16)
        assert struct.unpack("<i", data[:4])[0] == 1 and data[4:8] == struct.pack("<i", 1)

        # 1728: the stereo record to "Effector".
        assert copydata(wine, panel, 1728) == 1
        assert probe.arrived() == [("copy", "Effector", 1728, panel, qbs)]
        assert len(qbs) == QBS_PARAMS_SIZE

        # 1528: a record with the user's equalizer and the compressor on and a
        # band boosted. One byte short, it is refused and nothing changes.
        boosted = set_int(set_int(fx, 256, 1), 572, 1)
        for channel in (0, 1):
            boosted = set_float(boosted, 264 + (2 * 10 + channel) * 4, 9.5)
        assert copydata(wine, panel, 1528, boosted[:-1], tmp_path) == 0
        assert records(player, tmp_path)[0] == fx
        assert copydata(wine, panel, 1528, boosted, tmp_path) == 1
        assert records(player, tmp_path)[0] == boosted
        now = Effects(boosted)
        assert (now.lastEqOn, now.compressorOn, now.lastEqGain[20]) == (1, 1, 9.5)
        state = player.state()
        assert (state["mode.eq"], state["mode.cp"], state["radio.EQBUTTON"], state["radio.CPBUTTON"]) == \
            ("1", "1", "1", "1")
        assert len(boosted) == EFFECT_PARAMS_SIZE

        # 1729: the stereo record into the engine, EF and EF2 follow.
        stereo = set_int(set_int(qbs, 0, 1), 16, 1)
        assert copydata(wine, panel, 1729, stereo[:-4], tmp_path) == 0
        assert player.state()["fx.wide"] == "0"
        assert copydata(wine, panel, 1729, stereo, tmp_path) == 1
        state = player.state()
        assert (state["fx.wide"], state["fx.reverb"], state["mode.ef"], state["mode.ef2"]) == ("1", "1", "1", "1")

        # Other codes of the panels' range are answered 1, codes outside are
        # not the dialog's.
        assert copydata(wine, panel, 1600) == 1
        assert copydata(wine, panel, 1730) == 0
        assert probe.arrived() == []

        # 1538 steps the built-in preset by wParam, cyclic over 0-7.
        for wparam, preset in ((1, "1"), (-1, "0"), (-1, "7"), (1, "0"), (0, "0")):
            send(wine, panel, "--message", 1538, "--wparam", wparam, "--lparam", -wparam)
            assert player.state()["preset"] == preset, wparam

        # With the feed off, 1533 gets "Equalizer" message 1925 instead.
        player.driver("button", "ARROWBUTTON")
        state = player.wait_state(lambda s: s["mode.arrow"] == "0", what="panel closed")
        assert state["panel.visible"] == "0" and int(state["panel.hwnd"]) == panel
        assert copydata(wine, panel, 1533) == 1
        assert probe.arrived() == [("msg", "Equalizer", 1925, 0, 0)]

        # Open again: the same dialog; closing it only hides it.
        player.driver("button", "ARROWBUTTON")
        state = player.wait_state(lambda s: s["mode.arrow"] == "1", what="panel open again")
        assert int(state["panel.hwnd"]) == panel and state["panel.visible"] == "1"
        send(wine, panel, "--message", 0x0010)  # WM_CLOSE
        state = player.state()
        assert int(state["panel.hwnd"]) == panel and state["panel.visible"] == "0"
        assert player.close() == 0
    finally:
        probe.stop()


def test_a_record_from_a_panel_is_heard(wine, player, music, tmp_path):
    """An equalizer panel boosts the 1 kHz band: the tone comes out louder."""
    track = tone_wav(music / "tone.wav", 2, freq=1000.0)
    player.start()
    player.wait_window()
    player.driver("button", "ARROWBUTTON")
    panel = int(player.wait_state(lambda s: s["mode.arrow"] == "1", what="panel open")["panel.hwnd"])
    fx = records(player, tmp_path)[0]
    plain = play_and_capture(wine, player, track)

    boosted = set_int(fx, 256, 1)  # the user's equalizer on
    for channel in (0, 1):
        boosted = set_float(boosted, 264 + (2 * 17 + channel) * 4, 10.0)  # band 18, 1 kHz
    assert copydata(wine, panel, 1528, boosted, tmp_path) == 1
    louder = play_and_capture(wine, player, track)
    assert player.close() == 0

    def level_db(frames):
        left = frames[:, 0].astype(np.float64)
        left = left[np.abs(left) > 0]  # the tone, without the silence around it
        return 20 * np.log10(np.sqrt(np.mean(left ** 2)))
    assert level_db(louder) - level_db(plain) > 5
