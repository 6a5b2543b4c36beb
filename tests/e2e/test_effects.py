"""The enhancement modes and the built-in presets: what the engine gets, what
the radios and the effect host are shown, what is kept in the registry and
comes back at the next start, and what is heard."""

import wave

import numpy as np

from e2e_env import qvplayer as q
from effect_probe import (FOCUS_TRAFFIC, QVRENDER, EffectHost, Effects, float_dword, persisted, play_and_capture,
                          records)
from media import long_wav, win

HEAVY_METAL, ROCK, NONE = 50010, 50013, 50015


def dword(values, name):
    kind, text = values[name]
    assert kind == "REG_DWORD", (name, kind)
    return int(text, 16)


def test_first_start_then_a_preset_kept_across_a_restart(wine, player, music, tmp_path):
    host = EffectHost(wine).start()
    try:
        player.start()
        state = player.wait_window()
        # A first start: the window's own reads made the key, empty, before
        # the effect settings were loaded, so the values are those of a key
        # without values.
        fx = Effects(records(player, tmp_path)[0])
        assert (fx.crossoverOn, fx.compressorOn, fx.expanderOn) == (0, 0, 0)
        assert fx.crossoverHzLeft == (100, 320, 4000)
        assert fx.bandVolumeLeft == (50, 50, 50, 50) and fx.bandVolumeRight == (50, 50, 50, 50)
        assert fx.compressorThreshold == (-30.0,) * 4 and fx.expanderThreshold == (-30.0,) * 4
        assert abs(fx.qvEqGain[2 * 11] - 9.9) < 1e-5 and abs(fx.qvEqGain[2 * 27 + 1] - 12.0) < 1e-5
        assert (state["fx.wide"], state["fx.reverb"], state["preset"]) == ("0", "0", "0")
        assert state["mode.spk"] == "1" and state["radio.SPKBUTTON"] == "1" and state["radio.EARBUTTON"] == "0"

        host.since_mark()
        player.driver("command", HEAVY_METAL)
        state = player.wait_state(lambda s: s["preset"] == "3", what="preset 3")
        assert host.wait_for(5, ignore=FOCUS_TRAFFIC) == [
            ("cmd", 1626, 0), ("cmd", 2024, 0), ("cmd", 2025, 0), ("cmd", 1535, 0), ("cmd", 1538, 3)]
        flags = {k: state["mode." + k] for k in ("eq", "co", "qv", "we", "ef", "ef2", "cp", "ep", "drc")}
        assert flags == {"eq": "1", "co": "1", "qv": "0", "we": "0", "ef": "1", "ef2": "1", "cp": "0", "ep": "0",
                         "drc": "0"}
        shown = {k: state["radio.%sBUTTON" % k] for k in ("EQ", "CO", "QV", "CP", "EP", "DRC")}
        assert shown == {"EQ": "1", "CO": "1", "QV": "0", "CP": "0", "EP": "0", "DRC": "0"}
        fx_bytes, qbs_bytes, _, _ = records(player, tmp_path)
        before = persisted(fx_bytes, qbs_bytes)
        assert player.close() == 0

        values = wine.query_reg(q.OPTIONS_KEY)
        assert dword(values, "SavedPreset") == 3
        assert dword(values, "Last Equalizer Band L5") == float_dword(2.0)
        assert dword(values, "Last Equalizer Band L26") == float_dword(5.0)
        assert dword(values, "QBS REVERB Preset") == 3
        assert dword(values, "CompressorEnable") == 0
        assert dword(values, "Compressor Norm Fact L") == float_dword(44.4)
        assert dword(values, "Compressor Thre H") == float_dword(-13.4)
        assert dword(values, "Speaker") == 1

        # The next start plays with what was kept.
        player.start()
        state = player.wait_window()
        fx_bytes, qbs_bytes, _, _ = records(player, tmp_path)
        assert persisted(fx_bytes, qbs_bytes) == before
        fx = Effects(fx_bytes)
        assert (fx.drcEqOn, fx.drcFlag, fx.myEqOn) == (0, 0, 0)  # no tester or DRC key here
        assert state["preset"] == "3" and state["mode.eq"] == "1" and state["mode.ef2"] == "1"
        assert state["radio.EQBUTTON"] == "1" and state["radio.COBUTTON"] == "1"
        assert player.close() == 0
    finally:
        host.stop()


def test_mode_buttons(wine, player, tmp_path):
    host = EffectHost(wine).start()
    try:
        player.start()
        player.wait_window()
        host.since_mark()

        player.driver("button", "QVBUTTON")
        state = player.wait_state(lambda s: s["mode.qv"] == "1", what="QV on")
        assert [state["mode." + k] for k in ("qv", "ef", "cp", "co", "eq", "ep", "ef2")] == list("1111000")
        assert [state["fx." + k] for k in ("qvEq", "wide", "compressor", "crossover")] == list("1111")
        assert [state["radio.%sBUTTON" % k] for k in ("QV", "EF", "CP", "CO")] == list("1111")
        assert host.wait_for(4, ignore=FOCUS_TRAFFIC) == [
            ("cmd", 2024, 0), ("cmd", 2025, 0), ("cmd", 1540, 0), ("cmd", 1626, 0)]
        fx = Effects(records(player, tmp_path)[0])
        assert fx.compressorThreshold == tuple(np.float32(v) for v in (-13.1, -13.1, -20.7, -20.7))
        assert fx.compressorRelease == (40.0,) * 4

        player.driver("button", "QVBUTTON")
        state = player.wait_state(lambda s: s["mode.qv"] == "0", what="QV off")
        assert [state["mode." + k] for k in ("ef", "cp", "co")] == list("000")
        assert [state["fx." + k] for k in ("qvEq", "wide", "compressor", "crossover")] == list("0000")
        host.wait_for(4, ignore=FOCUS_TRAFFIC)

        # The effect host switches the equalizer and the crossover.
        player.driver("send", 1125, 0, 1)
        player.driver("send", 1126, 0, 1)
        state = player.state()
        assert (state["mode.eq"], state["radio.EQBUTTON"], state["mode.co"]) == ("1", "1", "1")

        # The selected output clicked again stays selected, and nothing is sent.
        player.driver("button", "SPKBUTTON")
        state = player.state()
        assert (state["mode.spk"], state["mode.ear"], state["radio.SPKBUTTON"]) == ("1", "0", "1")

        # Earphones: the room correction is for speakers only.
        player.driver("button", "EARBUTTON")
        state = player.wait_state(lambda s: s["mode.ear"] == "1", what="earphones")
        assert (state["mode.spk"], state["radio.SPKBUTTON"], state["radio.EARBUTTON"]) == ("0", "0", "1")
        assert state["radio.DRCBUTTON.enabled"] == "0"
        player.driver("button", "DRCBUTTON")
        player.driver("send", 1125, 0, 1)  # a round trip: the click was handled
        assert player.state()["mode.drc"] == "0"
        assert host.since_mark(*FOCUS_TRAFFIC) == []

        # Back to speakers, where DRC works and loads the (missing) DRC curve.
        player.driver("button", "SPKBUTTON")
        state = player.wait_state(lambda s: s["mode.spk"] == "1", what="speakers")
        assert state["radio.DRCBUTTON.enabled"] == "1"
        player.driver("button", "DRCBUTTON")
        state = player.wait_state(lambda s: s["fx.drcFlag"] == "1", what="DRC on")
        assert (state["mode.drc"], state["mode.eq"]) == ("1", "1")
        assert host.wait_for(1, ignore=FOCUS_TRAFFIC) == [("cmd", 1535, 1537)]

        # The arrow opens the panel side: the spectrum feed and the host.
        player.driver("button", "ARROWBUTTON")
        state = player.wait_state(lambda s: s["mode.arrow"] == "1", what="arrow")
        assert state["fx.spectrum"] == "1" and state["radio.ARROWBUTTON"] == "1"
        assert host.wait_for(1, ignore=FOCUS_TRAFFIC) == [("cmd", 1538, 10)]  # EQ is on
        player.driver("button", "ARROWBUTTON")
        state = player.wait_state(lambda s: s["mode.arrow"] == "0", what="arrow closed")
        assert state["fx.spectrum"] == "0"
        assert host.wait_for(1, ignore=FOCUS_TRAFFIC) == [("msg", 1925, 0)]

        player.driver("button", "EARBUTTON")
        player.wait_state(lambda s: s["mode.ear"] == "1", what="earphones again")
        assert player.close() == 0
        values = wine.query_reg(q.OPTIONS_KEY)
        assert dword(values, "Speaker") == 0
        assert dword(values, "XoverEnable") == 1
        assert dword(values, "Compressor Thre MH") == float_dword(-20.7)
    finally:
        host.stop()


def aligned(reference, capture):
    """Where the reference plays in the capture, in frames."""
    found = q.find_piece(capture, reference, min_correlation=0.5)
    assert found, "the reference is not in the capture"
    return int(round(found[0][0] * 44100))


def snr_db(reference, capture, start):
    """How closely the capture plays the reference from frame `start` on:
    the reference's energy over the difference's, in dB."""
    piece = capture[start:start + len(reference)].astype(np.float64)
    ref = reference[:len(piece)].astype(np.float64)
    noise = np.sum((piece - ref) ** 2)
    return 10 * np.log10(np.sum(ref ** 2) / max(noise, 1e-9))


def music_like(path, seconds=4, rate=44100):
    """Chords with a beat and some noise, different in the two channels, so
    that the equalizer, the dynamics and the stereo effects all have work."""
    rng = np.random.default_rng(7)
    t = np.arange(int(seconds * rate)) / rate
    beat = 0.5 + 0.5 * (np.sin(2 * np.pi * 2 * t) > 0)
    left = sum(np.sin(2 * np.pi * f * t) for f in (110, 220, 330, 1760, 5000)) / 5
    right = sum(np.sin(2 * np.pi * f * t + 0.5) for f in (82.5, 247, 440, 2637, 7000)) / 5
    noise = rng.standard_normal((len(t), 2)) * 0.05
    frames = (np.stack([left, right], axis=1) * beat[:, None] + noise) * 0.5 * 32767
    q.write_wav(path, frames.astype("<i2"), rate)
    return path


def render(wine, track, fx_file, qbs_file, out):
    """What the engine makes of the track with the two records."""
    wine.run([wine.winpath(QVRENDER), "--effect-params", wine.winpath(fx_file), "--qbs-params",
              wine.winpath(qbs_file), "-o", wine.winpath(out), wine.winpath(track)], timeout=300)
    return q.read_wav(out)


def test_a_preset_is_heard(wine, player, music, tmp_path):
    track = music_like(music / "mix.wav")
    player.start()
    player.wait_window()
    player.driver("command", ROCK)
    player.wait_state(lambda s: s["preset"] == "6", what="Rock")
    rock = play_and_capture(wine, player, track)
    _, _, rock_fx, rock_qbs = records(player, tmp_path)

    player.driver("command", NONE)
    player.wait_state(lambda s: s["preset"] == "0", what="no preset")
    plain = play_and_capture(wine, player, track)
    _, _, none_fx, none_qbs = records(player, tmp_path)
    assert player.close() == 0

    rock_reference = render(wine, track, rock_fx, rock_qbs, tmp_path / "rock.wav")
    plain_reference = render(wine, track, none_fx, none_qbs, tmp_path / "none.wav")
    assert snr_db(rock_reference, rock, aligned(rock_reference, rock)) >= 60, \
        "the player plays what the engine renders with its records"
    plain_start = aligned(plain_reference, plain)
    assert snr_db(plain_reference, plain, plain_start) >= 60
    assert snr_db(rock_reference, plain, plain_start) < 20, "the preset is heard"


def test_stereo_effect_radio_only_for_stereo_tracks(wine, player, music):
    stereo = long_wav(music / "stereo.wav")
    mono = music / "mono.wav"
    with wave.open(str(mono), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(11025)
        w.writeframes((np.sin(np.arange(11025 * 240) * 0.2) * 8000).astype("<i2").tobytes())
    player.start(win(stereo))
    player.wait_state(lambda s: s["status"] == "1", what="stereo playing")
    player.driver("button", "EFBUTTON")
    state = player.wait_state(lambda s: s["fx.qbsFlag"] == "1" and s["mode.ef"] == "1", what="WIDE on")
    assert state["radio.EFBUTTON.visible"] == "1" and state["radio.EFBUTTON"] == "1"

    assert player.start_second(win(mono)) == 0
    state = player.wait_state(lambda s: s["current"] == "1" and s["status"] == "1" and s["channels"] == "1",
                              what="mono playing")
    state = player.wait_state(lambda s: s["fx.qbsFlag"] == "0", what="stereo effects left out")
    assert state["radio.EFBUTTON.visible"] == "0"
    assert state["mode.ef"] == "1" and state["fx.wide"] == "1", "the flag keeps its value"

    player.driver("command", 40037)  # back to the stereo track
    state = player.wait_state(lambda s: s["current"] == "0" and s["fx.qbsFlag"] == "1", what="stereo again")
    assert state["radio.EFBUTTON.visible"] == "1"
    assert player.close() == 0
