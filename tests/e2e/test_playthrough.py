"""Playing through a list with entries that do not play, and transport
commands in quick random succession.

A list of good and damaged files plays every good file in order and stops
at the end; a list of nothing playable with Repeat all comes to rest. Then
a seeded run of a few hundred transport commands over a list with a damaged
entry, with the state report checked all along: the position never runs
past the length by more than one output block, it advances while playing,
and once settled the status is what the last command asks for."""

import os
import random
import time

from e2e_env import qvplayer as q
from media import seed_playlist, tone_wav, win

PLAY_PAUSE, STOP, PREVIOUS, NEXT = 40027, 40036, 40037, 40038
REWIND, FAST_FORWARD, SHUFFLE, REPEAT_CYCLE, REPEAT_ALL = 40074, 40075, 40017, 40016, 40025
STOPPED, PLAYING, PAUSED, OPENING = "0", "1", "2", "3"
CANNOT_OPEN, NOTHING_PLAYED = "1", "2"

# MPEG frames whose headers parse but whose data decodes to nothing: the file
# opens, and playing it gives no audio.
NO_AUDIO_LAYER1 = (bytes([0xFF, 0xFF, 0x10, 0x00]) + bytes([0xEE] * 28)) * 3
NO_AUDIO_LAYER2 = (bytes([0xFF, 0xFD, 0x14, 0x00]) + bytes([0xFF, 0x7F] * 46)) * 3


def damaged(music):
    """A zero-length ".mp3" and random bytes named ".ogg": neither opens."""
    empty = music / "2 empty.mp3"
    empty.write_bytes(b"")
    noise = music / "3 noise.ogg"
    noise.write_bytes(random.Random(30).randbytes(40000))
    return empty, noise


def test_play_through_passes_over_what_does_not_play(player, installation, music, wine):
    tones = [tone_wav(music / ("%d tone.wav" % n), 2.0, freq) for n, freq in ((1, 330), (4, 523), (5, 740))]
    empty, noise = damaged(music)
    listed = [tones[0], empty, noise, tones[1], tones[2]]
    seed_playlist(installation, listed)

    player.start()
    state = player.wait_window(timeout=120)
    assert q.entries(state) == [win(p) for p in listed]
    player.driver("command", PLAY_PAUSE)
    references = [q.read_wav(t) for t in tones]
    total = sum(len(r) for r in references) * 4
    state = player.wait_state(lambda s: s["status"] == STOPPED and s["current"] == "0"
                              and wine.capture.stat().st_size >= total, timeout=120,
                              what="the list played through and stopped at its end")
    # Only the entries that did not open are marked.
    failed = {k: v for k, v in state.items() if k.endswith(".failed")}
    assert failed == {"entry.1.failed": CANNOT_OPEN, "entry.2.failed": CANNOT_OPEN}
    time.sleep(1.5)
    assert player.state()["status"] == STOPPED, "stays stopped at the end of the list"

    capture = q.read_capture(wine.capture)
    starts = []
    for tone, reference in zip(tones, references):
        found = q.find_piece(capture, reference, min_correlation=0.95)
        assert len(found) == 1, (tone.name, found)
        starts.append(found[0][0])
    assert starts == sorted(starts), starts

    # Stopped, Next only selects: the title line says why it does not play.
    player.driver("command", NEXT)
    state = player.wait_state(lambda s: s["current"] == "1", what="the empty file selected")
    assert state["title"] == "2 empty - cannot be opened"
    assert state["status"] == STOPPED
    assert player.close() == 0

    # Nothing playable, Repeat all: two files that open but give no audio
    # and the two that do not open. It comes to rest, stopped, and stays.
    silent = [music / "6 silent.mpa", music / "9 silent.mp2"]
    silent[0].write_bytes(NO_AUDIO_LAYER1)
    silent[1].write_bytes(NO_AUDIO_LAYER2)
    listed = [silent[0], empty, noise, silent[1]]
    seed_playlist(installation, listed)
    player.start()
    state = player.wait_window(timeout=120)
    assert q.entries(state) == [win(p) for p in listed]
    player.driver("command", REPEAT_ALL, ";", "command", PLAY_PAUSE)
    started = time.monotonic()
    state = player.wait_state(lambda s: s["status"] == STOPPED and s["repeat"] == "1"
                              and s.get("entry.3.failed") == NOTHING_PLAYED, timeout=30,
                              what="the list of nothing playable at rest")
    print("came to rest after %.1f s" % (time.monotonic() - started))
    failed = [state.get("entry.%d.failed" % i) for i in range(4)]
    assert failed == [NOTHING_PLAYED, CANNOT_OPEN, CANNOT_OPEN, NOTHING_PLAYED]
    for _ in range(4):
        time.sleep(0.5)
        later = player.state()
        assert (later["status"], later["current"]) == (STOPPED, state["current"]), "it must not go round again"
    assert player.close() == 0


def block_ms(state):
    """One output block in milliseconds, for the track the state describes
    (16-bit samples: the block grows with the rate and the channels)."""
    rate, channels = int(state["sampleRate"]), int(state["channels"])
    if rate <= 0 or channels <= 0:
        return 0
    size = 3072 * (2 if rate > 11025 else 1) * (2 if rate > 22050 else 1) * (2 if channels > 1 else 1) * 2
    return size / (channels * 2) * 1000 / rate


def split_states(out):
    """The state reports of one driver run, in order (each starts with its
    "started" line)."""
    states, current = [], None
    for line in out.splitlines():
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        if key == "started":
            current = {}
            states.append(current)
        if current is not None:
            current[key] = value
    return states


class Spam:
    """Random transport commands in batches, every state seen checked."""

    COMMANDS = (PLAY_PAUSE, PLAY_PAUSE, STOP, NEXT, NEXT, PREVIOUS, REWIND, FAST_FORWARD, FAST_FORWARD,
                SHUFFLE, REPEAT_CYCLE)
    FINAL = (PLAY_PAUSE, STOP, NEXT, PREVIOUS)

    def __init__(self, player, seed, bad):
        self.player, self.rng, self.bad = player, random.Random(seed), bad
        self.sent = self.states = self.checked = self.skipped = 0
        self.advance_pairs = 0

    def check_bounds(self, s, what):
        self.states += 1
        length, position = int(s["length"]), int(s["position"])
        assert position >= 0, (what, s["position"])
        if length > 0:
            assert position <= length + block_ms(s), "%s: position %d past the length %d (current %s)" % (
                what, position, length, s["current"])

    def batch(self, n):
        args = []
        for _ in range(n):
            command = self.rng.choice(self.COMMANDS)
            args += ["command", command, ";", "sleep", self.rng.choice((0, 20, 60, 150, 300)), ";", "state", ";"]
            self.sent += 1
        for s in split_states(self.player.driver(*args[:-1], timeout=120)):
            self.check_bounds(s, "during the batch")

    def settled(self):
        """Two states 0.8 s apart with nothing sent between them; while a
        track plays on, its position must have moved."""
        for _ in range(20):
            first, second = split_states(self.player.driver("state", ";", "sleep", 800, ";", "state"))
            for s in (first, second):
                self.check_bounds(s, "settled")
            if OPENING in (first["status"], second["status"]):
                continue
            if first["status"] == second["status"] == PLAYING and first["current"] == second["current"]:
                room = int(first["length"]) - int(first["position"]) - 2 * block_ms(first)
                if room > 12000:
                    self.advance_pairs += 1
                    assert int(second["position"]) > int(first["position"]), (
                        "the position held while playing: %s then %s ms (entry %s)" % (
                            first["position"], second["position"], first["current"]))
            return second
        raise AssertionError("still opening after 20 tries")

    def expected(self, command, before):
        status, current = before["status"], before["current"]
        if command == STOP:
            return STOPPED
        if command == PLAY_PAUSE:
            if status == STOPPED:
                return STOPPED if current == self.bad else PLAYING
            return PAUSED if status == PLAYING else PLAYING
        if status == STOPPED:
            return STOPPED  # Next and Previous only select
        if command == PREVIOUS and int(before["position"]) > 2000 and status == PAUSED:
            return PAUSED  # more than 2 s in: the track starts again, still paused
        return PLAYING  # the next playable entry plays, past the damaged one

    def final(self):
        """The last command of a round, sent on a settled state, and the
        status it must lead to."""
        before = self.settled()
        # Close to its end a track could end on its own while we look.
        if int(before["length"]) - int(before["position"]) < 20000 and before["length"] != "0":
            self.player.driver("command", REWIND, ";", "command", REWIND)
            self.sent += 2
            before = self.settled()
            if int(before["length"]) - int(before["position"]) < 20000:
                self.skipped += 1
                return
        command = self.rng.choice(self.FINAL)
        want = self.expected(command, before)
        self.player.driver("command", command)
        self.sent += 1
        after = self.player.wait_state(lambda s: s["status"] == want, timeout=15,
                                       what="status %s after command %d on %r" % (
                                           want, command, {k: before[k] for k in ("status", "current", "position")}))
        self.check_bounds(after, "after the last command")
        self.checked += 1


def test_transport_spam_keeps_the_state_consistent(player, installation, music):
    seed = int(os.environ.get("QV_SPAM_SEED", "3030"))
    print("transport spam seed", seed)
    # At the low rate wine plays about four times faster than real time, so
    # a minute of track lasts about fifteen seconds.
    tracks = [tone_wav(music / ("%d.wav" % n), 60.0, freq, rate=11025) for n, freq in ((1, 330), (2, 440), (4, 550))]
    noise = music / "3 noise.ogg"
    noise.write_bytes(random.Random(seed).randbytes(30000))
    listed = tracks[:2] + [noise] + tracks[2:]
    seed_playlist(installation, listed)
    player.start()
    state = player.wait_window(timeout=120)
    assert q.entries(state) == [win(p) for p in listed]

    spam = Spam(player, seed, bad="2")
    rounds = 24
    for _ in range(rounds):
        spam.batch(spam.rng.randint(6, 14))
        spam.final()
    print("commands sent %d, states checked %d, settled statuses checked %d (skipped %d), advancing pairs %d" % (
        spam.sent, spam.states, spam.checked, spam.skipped, spam.advance_pairs))
    assert spam.sent >= 200
    assert spam.checked >= rounds // 2, "too few rounds could be checked"
    assert spam.advance_pairs > 0, "the position was never seen while playing"
    final = player.state()
    assert final.get("entry.2.failed") in (None, CANNOT_OPEN)
    assert player.close() == 0
