#!/usr/bin/env bash
# Effect values seeded into wine's registry out of range, as another program
# or a damaged profile would leave them: loaded with their replacements,
# then saved back as the player writes them.
# usage: effects_seeded_test.sh WINE_ROOT WORK_DIR PROBE.exe
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$1" work="$2" probe="$3"
scripts="$here/../../scripts/wine"
player='HKCU\Software\HALVORN\QuoviraPlayer\MP3'
tester='HKCU\Software\HALVORN\QuoviraTester\MP3'
enhanced='HKCU\Software\HALVORN\QuoviraTester\ENHANCED'
clean() {
  for key in "$player" "$tester" "$enhanced"; do
    "$scripts/run" --root "$root" reg delete "$key" /f >/dev/null 2>&1 || true
  done
}
rm -rf "$work" && mkdir -p "$work"
clean

{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\HALVORN\\QuoviraPlayer\\MP3]\r\n'
  printf '"Xover Freq Band L2"=dword:000004b0\r\n'      # 1200
  printf '"Compressor Thre H"=dword:40a00000\r\n'       # 5.0
  printf '"Last Equalizer Band R7"=dword:41700000\r\n'  # 15.0
  printf '"QBS REVERB Preset"=dword:00000004\r\n'
  printf '"Compressor Thre L"=dword:7fc00000\r\n'       # NaN
  printf '"Last Equalizer Band L3"=dword:7f800000\r\n'  # +inf
  printf '"Expander Rel Time MH"=dword:ff800000\r\n'    # -inf
  printf '"MyEqEnable"=dword:00000001\r\n'              # not read from here
  printf '"Xover Vol L2"=dword:ffffffff\r\n'            # no range
  printf '\r\n[HKEY_CURRENT_USER\\Software\\HALVORN\\QuoviraTester\\ENHANCED]\r\n'
  printf '"Equalizer Band L1"=dword:40400000\r\n'       # 3.0
} > "$work/effects.reg"
"$scripts/seed-registry" --root "$root" "$work/effects.reg"

out="$("$scripts/run" --root "$root" "$probe" save | tr -d '\r')"
echo "$out"
expect() { grep -qxF "$1" <<<"$out" || { echo "missing: $1"; exit 1; }; }
expect 'Xover Freq Band L2=0x00000140'       # 320
expect 'Compressor Thre H=0xc1f00000'        # -30
expect 'Last Equalizer Band R7=0x41200000'   # 10.0
expect 'QBS REVERB Preset=0x00000000'
expect 'Compressor Thre L=0xc1f00000'        # -30
expect 'Last Equalizer Band L3=0x41200000'   # 10.0
expect 'Expander Rel Time MH=0x40800000'     # 4
expect 'Xover Vol L2=0xffffffff'
expect 'Xover Vol L1=0x00000032'             # missing: 50
expect 'QBS WIDE Surround=0x0000000a'        # missing: 10
expect 'myEqOn=0'
expect 'drcEqOn=0'
expect 'drcFlag=0'
expect 'drcEqGain L1=3'

query="$("$scripts/run" --root "$root" reg query "$player" | tr -d '\r')"
echo "$query"
has() { grep -Eq "^ +$1 +REG_DWORD +$2\$" <<<"$query" || { echo "not stored: $1 $2"; exit 1; }; }
has 'Xover Freq Band L2' 0x140
has 'Compressor Thre H' 0xc1f00000
has 'Compressor Thre L' 0xc1f00000
has 'Last Equalizer Band R7' 0x41200000
has 'QBS REVERB Preset' 0x0
has 'MyEqEnable' 0x0
has 'Last Equalizer Band L31' 0x0
# 127 effect values and the 26 DWORD options.
[ "$(grep -c 'REG_DWORD' <<<"$query")" -eq 153 ] || { echo "DWORD values: $(grep -c 'REG_DWORD' <<<"$query")"; exit 1; }
clean
