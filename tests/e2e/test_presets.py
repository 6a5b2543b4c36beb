"""The preset manager: saving the sound under a name with chosen parts,
loading and deleting presets, the names it refuses, and what a loaded file
does to the engine, the DRC key, the effect host and the main window."""

import struct
import time

from e2e_env import qvplayer as q
from effect_probe import FOCUS_TRAFFIC, EffectHost, Effects, float_dword, records

SHEET, SAVE, CONFIRM = "Effects", "Save Presets", "Confirm"
SAVE_BUTTON, LOAD_BUTTON, DELETE_BUTTON = 1050, 1053, 1055
NAME, EQUALIZER, CROSSOVER, COMPRESSOR, QBS = 1057, 1082, 1061, 1003, 1048
OK, CANCEL = 1, 2
DRC_KEY = "HKEY_CURRENT_USER\\Software\\HALVORN\\Ambiora\\DRC"


def dword(values, name):
    kind, text = values[name]
    assert kind == "REG_DWORD", (name, kind)
    return int(text, 16)


def open_sheet(player):
    player.driver("command", 40009)
    player.driver("list", SHEET)  # waits until the sheet is up


def close_sheet(player):
    player.driver("press", SHEET, OK)
    wait_gone(player, SHEET)


def wait_gone(player, title, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        rc, _, _ = player.wine.run([player.wine.winpath(player.inst.bin_dir / "qvdriver.exe"), "--timeout", "200",
                                    "enabled", title, str(OK)], check=False)
        if rc != 0:
            return
        time.sleep(0.2)
    raise AssertionError("%s is still open" % title)


def listing(player):
    out = dict(line.split("=", 1) for line in player.driver("list", SHEET).splitlines() if "=" in line)
    items = [out["item.%d" % i] for i in range(int(out["count"]))]
    selected = [int(i) for i in out["selected"].split(",") if i]
    return items, selected


def save_as(player, name, parts=None):
    """Save... with the name typed and the check boxes set (all when None);
    the dialog's answer: None when it closed, else the edit's selection."""
    player.driver("press", SHEET, SAVE_BUTTON)
    player.driver("get-text", SAVE, NAME)  # waits for the dialog
    player.driver("set-text", SAVE, NAME, name)
    for box, on in (parts or {}).items():
        player.driver("check", SAVE, box, 1 if on else 0)
    player.driver("press", SAVE, OK)
    time.sleep(0.5)
    rc, out, _ = player.wine.run([player.wine.winpath(player.inst.bin_dir / "qvdriver.exe"), "--timeout", "500",
                                  "get-text", SAVE, str(NAME)], check=False)
    if rc != 0:
        return None
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def preset_folder(wine):
    found = [p for p in (wine.drive_c() / "users").glob("*/Documents/Preset") if p.is_dir()]
    assert len(found) == 1, found
    return found[0]


def test_save_load_and_delete_presets(wine, player, tmp_path):
    # A gain the file keeps with one decimal.
    wine.import_reg('[%s]\r\n"LastEqEnable"=dword:00000001\r\n"Last Equalizer Band L1"=dword:%08x\r\n'
                    % (q.OPTIONS_KEY, float_dword(-1.25)))
    host = EffectHost(wine).start()
    try:
        player.start()
        player.wait_window()
        open_sheet(player)
        assert listing(player) == ([], [])
        assert player.driver("enabled", SHEET, DELETE_BUTTON).strip() == "enabled=0"
        greek = "Ρυθμός 음악"
        assert save_as(player, greek) is None  # everything, as proposed
        assert listing(player) == ([greek], [0])
        close_sheet(player)

        player.driver("command", 50010)  # Heavy Metal: its compressor values
        player.wait_state(lambda s: s["preset"] == "3", what="preset 3")
        metal = Effects(records(player, tmp_path)[0])
        open_sheet(player)
        assert save_as(player, "Comp only", {EQUALIZER: 0, CROSSOVER: 0, COMPRESSOR: 1, QBS: 0}) is None
        assert listing(player) == ([greek, "Comp only"], [1])
        text = (preset_folder(wine) / "Comp only.qve").read_bytes()
        assert text.startswith(b"[QuoviraPlayer]\r\nVersion=1.000\r\n\r\n[QuoviraPlayer Compressor]\r\nEnable=0\r\n")
        assert b"Threshold1=-12.100000\r\n" in text
        assert b"QVEqualizer" not in text and b"CrossOver" not in text and b"QBSEffect" not in text

        # The same name in other letters writes over it; refused names keep
        # the dialog open with the text selected.
        assert save_as(player, "COMP ONLY", {EQUALIZER: 0, CROSSOVER: 0, COMPRESSOR: 1, QBS: 0}) is None
        assert listing(player) == ([greek, "Comp only"], [1])
        for bad in ("a;b", "CON"):
            answer = save_as(player, bad)
            assert answer is not None and answer["selection"] == "0,%d" % len(bad), (bad, answer)
            player.driver("press", SAVE, CANCEL)
            wait_gone(player, SAVE)
        close_sheet(player)

        # Another sound, then the compressor-only preset back.
        player.driver("command", 50008)  # Acoustic
        player.wait_state(lambda s: s["preset"] == "1", what="preset 1")
        acoustic = Effects(records(player, tmp_path)[0])
        host.since_mark()
        open_sheet(player)
        items, _ = listing(player)
        player.driver("list-select", SHEET, items.index("Comp only"))
        player.driver("press", SHEET, LOAD_BUTTON)
        assert host.wait_for(4, ignore=FOCUS_TRAFFIC) == [
            ("cmd", 1535, 1539), ("cmd", 1626, 0), ("cmd", 2024, 0), ("cmd", 2025, 0)]
        state = player.wait_state(lambda s: s["mode.drc"] == "1", what="the radios after the file")
        assert state["mode.eq"] == "1" and state["radio.DRCBUTTON"] == "1"
        loaded = Effects(records(player, tmp_path)[0])
        assert loaded.compressorThreshold == metal.compressorThreshold
        assert loaded.compressorOn == 0
        assert loaded.lastEqGain == acoustic.lastEqGain
        assert (loaded.myEqOn, loaded.drcEqOn, loaded.drcFlag) == (0, 0, 1)
        drc = wine.query_reg(DRC_KEY)
        assert dword(drc, "DRC Equalizer Band L07") == float_dword(acoustic.lastEqGain[12])

        # The Greek preset brings its whole sound back, the -1.25 dB band
        # with the one decimal the file keeps.
        player.driver("list-select", SHEET, items.index(greek))
        player.driver("press", SHEET, LOAD_BUTTON)
        host.wait_for(4, ignore=FOCUS_TRAFFIC)
        back = Effects(records(player, tmp_path)[0])
        one_decimal = struct.unpack("<f", struct.pack("<f", float("%.1f" % -1.25)))[0]
        assert back.lastEqGain[0] == one_decimal
        assert back.compressorThreshold == (-30.0,) * 4

        # Delete asks first: Cancel keeps it, OK removes the file and the item.
        player.driver("list-select", SHEET, items.index("Comp only"))
        player.driver("press", SHEET, DELETE_BUTTON)
        assert "'Comp only'" in player.driver("dialog", CONFIRM)
        player.driver("press", CONFIRM, CANCEL)
        wait_gone(player, CONFIRM)
        assert listing(player)[0] == items
        player.driver("press", SHEET, DELETE_BUTTON)
        player.driver("dialog", CONFIRM)
        player.driver("press", CONFIRM, OK)
        wait_gone(player, CONFIRM)
        assert listing(player)[0] == [greek]
        assert not (preset_folder(wine) / "Comp only.qve").exists()
        close_sheet(player)
        assert player.close() == 0

        values = wine.query_reg(q.OPTIONS_KEY)
        drc = wine.query_reg(DRC_KEY)
        assert dword(drc, "DRC Equalizer Band L01") == dword(values, "Last Equalizer Band L1")
    finally:
        host.stop()


def test_a_preset_with_values_out_of_range(wine, player, tmp_path):
    player.start()
    player.wait_window()
    open_sheet(player)  # makes the folder
    close_sheet(player)
    (preset_folder(wine) / "Wild.qve").write_bytes(
        b"[QuoviraPlayer]\r\nVersion=1.000\r\n\r\n[QuoviraPlayer QBSEffect]\r\nWIDE Enable=1\r\n"
        b"WIDE Surround=99\r\nWIDE Bass=-4\r\nREVERB Enable=1\r\nREVERB Feedback=nonsense\r\n"
        b"\r\n[QuoviraPlayer QVEqualizer]\r\nLeft3=40.0\r\nLeft4 =2.0\r\n;Left5=3.0\r\n")
    open_sheet(player)
    player.driver("list-select", SHEET, 0)
    player.driver("press", SHEET, LOAD_BUTTON)
    state = player.wait_state(lambda s: s["fx.reverb"] == "1", what="the file applied")
    close_sheet(player)
    fx_bytes, qbs_bytes, _, _ = records(player, tmp_path)
    wide_on, _, surround, bass, reverb_on, _, feedback = struct.unpack_from("<7i", qbs_bytes)
    assert (wide_on, reverb_on) == (1, 1)
    assert 0 <= surround <= 10 and 0 <= bass <= 10 and 0 <= feedback <= 10
    gains = Effects(fx_bytes).lastEqGain
    assert gains[4] == 10.0  # band 3 left, clamped
    assert gains[6] == 0.0 and gains[8] == 0.0  # a blank before "=" and a comment line are not values
    assert state["mode.ef"] == "1"
    assert player.close() == 0
