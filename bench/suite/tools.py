"""Where the measured programs of each build are; with a baseline, also
the qvrender of an earlier commit (as "qvrender_old")."""

import os

from runs import ROOT

_PROGRAMS = {
    "native": {
        "qvrender": "build/native/tools/qvrender/qvrender",
        "decode_bench": "build/native/bench/decode_bench",
        "effect_bench": "build/native/bench/effect_bench",
    },
    "win32": {
        "qvrender": "build/win32/tools/qvrender/qvrender.exe",
        "decode_bench": "build/win32/bench/decode_bench.exe",
        "effect_bench": "build/win32/bench/effect_bench.exe",
        "player": "build/win32/bin/QuoviraPlayer.exe",
    },
}


class Tools:
    def __init__(self, platform, baseline_qvrender=None):
        self.platform = platform
        self._relative = dict(_PROGRAMS[platform])
        if baseline_qvrender:
            self._relative["qvrender_old"] = os.path.relpath(baseline_qvrender, ROOT)

    def has_baseline(self):
        return "qvrender_old" in self._relative

    def get(self, name):
        """The program's absolute path, or None when it is not built."""
        path = os.path.join(ROOT, self._relative[name])
        return path if os.path.isfile(path) else None

    def why(self, name):
        return f"{self._relative[name]} is not built"
