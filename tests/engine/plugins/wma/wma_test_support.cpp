/*
 * Helpers behind the WMA tests: a by-value copy of the plug-in's table, temporary files named per
 * test, whole-file reads, and two PCM comparisons (a signal-to-noise ratio and a frame-aligned
 * suffix match).
 */
#include "tests/engine/plugins/wma/wma_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/plugins/wma/wma_plugin.h"
#include "platform/files/wide_file.h"

namespace qv::test {

// The table is copied by value, so each test's Context field belongs to that test alone.
DecoderPlugin WmaTable() { return *GetWmaPlugin(); }

std::u16string TempFile(const std::string& name, const Bytes& bytes) {
  // ctest runs test cases side by side: each writes files of its own.
  std::string prefix;
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    prefix = std::string(test->test_suite_name()) + "." + test->name() + ".";
  // Every character other than a letter, digit or dot becomes '_'. The '/' in a parameterized
  // test's name, such as Cases/WmaBuiltRefusalTest.OpensOnlyWhatCanBePlayed/0, ends up as
  // "Cases_WmaBuiltRefusalTest.OpensOnlyWhatCanBePlayed_0.".
  for (char& c : prefix)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
  const std::u16string path = TempPath(prefix + name);
  // Returns an empty path when the write fails.
  return WriteBytes(path, bytes) ? path : std::u16string();
}

Bytes ReadFile(const std::u16string& path) {
  Bytes b;
  // The read is capped at 64 MiB (64 << 20 bytes).
  ReadWholeFile(path, 64u << 20, b);
  return b;
}

double SnrDb(const Bytes& want, const Bytes& got) {
  const size_t n = std::min(want.size(), got.size()) / 2;
  double signal = 0, noise = 0;
  for (size_t i = 0; i < n; ++i) {
    // Samples are signed 16-bit little-endian, low byte first.
    const double w = int16_t(want[2 * i] | want[2 * i + 1] << 8);
    const double g = int16_t(got[2 * i] | got[2 * i + 1] << 8);
    signal += w * w;
    noise += (w - g) * (w - g);
  }
  // Identical samples give a fixed 200 dB instead of a division by zero.
  if (noise == 0) return 200.0;
  return 10.0 * std::log10(signal / noise);
}

int64_t SuffixOffset(const Bytes& whole, const Bytes& part, uint32_t frameBytes) {
  if (part.size() > whole.size()) return -1;
  const size_t offset = whole.size() - part.size();
  // Worked example: with whole of 10 bytes and part of 6, the offset is 4. With frameBytes 2 the
  // last 6 bytes are compared; with frameBytes 3 the result is -1.
  if (offset % frameBytes != 0) return -1;
  return std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset))
             ? static_cast<int64_t>(offset)
             : -1;
}

}  // namespace qv::test
