"""Exit at any moment of start-up with a long default playlist, and a killed
player's next start: each time the player ends within a bounded time and the
saved list is whole. One prefix serves every case (one test function)."""

import os
import shutil
import subprocess
import time

from e2e_env import DEMO, FIXTURES, qvplayer as q
from media import seed_playlist, wait_exit, win

EXIT = 40004
LIST_SIZE = 900
# From the moment the window appears.
EXIT_DELAYS_MS = (0, 150, 400, 1000, 2500)


def saved_entries(installation):
    text = installation.default_playlist.read_bytes().decode("utf-16")
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


# Kinds whose opening goes through different decoders (the system's WMA
# decoder, ACM for ADPCM, plug-ins), the first entry a WMA as in a folder
# sorted by name; short files, each name a hard link to one of them.
KINDS = ("wma_v2_22k_mono_32k.wma", "ima_adpcm_22k_mono.wav", "ms_adpcm_22k_stereo.wav", "flac_44k_stereo.flac",
         "vorbis_short.ogg", "mpeg1_l3_vbr.mp3", "wma1_22k_stereo.wma", "pcm_s16_44k_mono.wav")


def make_list(music):
    folder = music / "many"
    folder.mkdir(exist_ok=True)
    sources = []
    for name in KINDS:
        source = folder / ("kind-" + name)
        if not source.exists():
            shutil.copy(FIXTURES / name, source)
        sources.append(source)
    paths = []
    for i in range(LIST_SIZE):
        source = sources[i % len(sources)]
        path = folder / ("%03d%s" % (i, source.suffix))
        if not path.exists():
            os.link(source, path)
        paths.append(path)
    return paths


def exit_after_window(player, delay_ms):
    """A driver that waits for the window, then for delay_ms, and posts Exit;
    returns its process (running on its own)."""
    tool = player.wine.winpath(player.inst.bin_dir / "qvdriver.exe")
    args = [tool, "--timeout", "60000", "find"]
    if delay_ms:
        args += [";", "sleep", str(delay_ms)]
    args += [";", "command", str(EXIT)]
    return player.wine.start(args, log="exit-driver")


def started_or_ended(player, timeout):
    """Whether, within timeout seconds, the player reports the end of its
    start-up or has ended (a stray Exit may close it first)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if player.proc.poll() is not None:
            return True
        try:
            if player.state().get("started") == "1":
                return True
        except q.WineError:
            pass
        time.sleep(0.2)
    return False


def test_exit_at_any_moment_of_start_up_keeps_the_whole_list(wine, player, installation, music):
    paths = make_list(music)
    seed_playlist(installation, paths)
    expected = [win(p) for p in paths]

    for delay in EXIT_DELAYS_MS:
        player.start()
        driver = exit_after_window(player, delay)
        code = wait_exit(player.proc, 30)
        assert code == 0, "Exit %d ms after the window: %r" % (delay, code)
        assert driver.wait(timeout=60) == 0
        assert saved_entries(installation) == expected, "Exit %d ms after the window" % delay

    # The killed close: a second start hands over an Ogg, a driver is started
    # with Exit and the player is killed a moment later. The next start must
    # not stay half-started, whatever the stray Exit does to it.
    ogg = music / "handed.ogg"
    ogg.write_bytes((DEMO / "1 Harbour Lights.ogg").read_bytes())
    for cycle in range(3):
        player.start()
        player.wait_window()
        assert player.start_second(win(ogg)) == 0
        player.wait_state(lambda s: s["status"] == "1" and int(s["count"]) > LIST_SIZE, what="the Ogg playing")
        time.sleep(1)
        stray = player.wine.start([player.wine.winpath(player.inst.bin_dir / "qvdriver.exe"), "command", str(EXIT)],
                                  log="stray-driver")
        time.sleep(0.03)
        player.proc.kill()
        player.proc.wait(timeout=30)

        player.start()
        assert started_or_ended(player, 30), "cycle %d: the next start stayed half-started" % cycle
        if player.proc.poll() is None:
            player.driver("command", EXIT, check=False)
        assert wait_exit(player.proc, 30) == 0, "cycle %d" % cycle
        try:
            stray.wait(timeout=30)
        except subprocess.TimeoutExpired:
            stray.kill()
        # Saved whole by one of the two closes: the list, with or without the Ogg.
        saved = saved_entries(installation)
        assert saved[:LIST_SIZE] == expected and len(saved) in (LIST_SIZE, LIST_SIZE + 1), "cycle %d" % cycle
        seed_playlist(installation, paths)
