/*
 * Turns the track index, a time in seconds and the bit and sample rates into digit-strip cell
 * numbers. Each value is first cut down to the digits its strip can show, and Digit clamps every
 * cell into 0-9.
 */
#include "app/display_logic/digit_cells.h"

#include <algorithm>

namespace qv::display {

namespace {
int Digit(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, 9)); }
}  // namespace

std::array<int, 3> TrackNumberCells(int32_t currentIndex) {
  // Index 0 shows 001; index 1234 gives 1235 % 1000 = 235, cells 2, 3, 5.
  int64_t n = currentIndex < 0 ? 0 : (static_cast<int64_t>(currentIndex) + 1) % 1000;
  return {Digit(n / 100), Digit(n / 10 % 10), Digit(n % 10)};
}

std::array<int, 5> TimeCells(int32_t seconds) {
  int64_t t = seconds < 0 ? 0 : seconds % 6000;
  // Example: 3725 s gives cells 6, 2, separator, 0, 5, read as 62:05.
  return {Digit(t / 600), Digit(t / 60 % 10), 10, Digit(t % 60 / 10), Digit(t % 10)};
}

std::vector<CellAt> FormatCells(int32_t bitrateKbps, int32_t sampleRate) {
  std::vector<CellAt> cells;
  int64_t b = std::max<int64_t>(bitrateKbps, 0);
  // The sample rate is shown in whole kHz: 44100 gives 44, drawn as 4 and 4 at x 226 and 231.
  int64_t k = std::max<int64_t>(sampleRate, 0) / 1000;
  if (b >= 1000) cells.push_back({176, Digit(b / 1000)});
  cells.push_back({181, Digit(b % 1000 / 100)});
  cells.push_back({186, Digit(b % 100 / 10)});
  cells.push_back({191, Digit(b % 10)});
  if (k >= 100) cells.push_back({221, Digit(k / 100)});
  cells.push_back({226, Digit(k % 100 / 10)});
  cells.push_back({231, Digit(k % 10)});
  return cells;
}

}  // namespace qv::display
