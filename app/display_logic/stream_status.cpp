/*
 * Builds the stream information line. BufferingPercent scales the buffer fill against the
 * prebuffer setting, and StreamStatusText picks one of three texts by stream state: the connecting
 * text, the buffering format filled with that percent, or the stream title.
 */
#include "app/display_logic/stream_status.h"

#include <string>

namespace qv::display {

int32_t BufferingPercent(int32_t bufferPercent, int32_t preBuffer) {
  int64_t base = preBuffer > 0 ? preBuffer : 100;
  // Example: fill 30 with prebuffer 60 shows 50. Fill 90 with prebuffer 60 gives 150, which is
  // shown as 100.
  int64_t shown = static_cast<int64_t>(bufferPercent) * 100 / base;
  return static_cast<int32_t>(shown < 0 ? 0 : (shown > 100 ? 100 : shown));
}

namespace {

// Expands the one "%d" and the "%%" escapes of a format text.
std::u16string FormatPercent(std::u16string_view format, int32_t value) {
  std::u16string out;
  std::string digits = std::to_string(value);
  bool usedNumber = false;
  // Only the first %d is replaced. A later %d, a lone % at the end or any other escape is copied
  // as it stands.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      char16_t next = format[i + 1];
      if (next == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      if (next == u'd' && !usedNumber) {
        // The ASCII digits from std::to_string widen one to one into char16_t.
        out.append(digits.begin(), digits.end());
        usedNumber = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace

std::u16string StreamStatusText(int streamState, int32_t shownPercent, const StreamTexts& texts,
                                std::u16string_view streamTitle) {
  switch (streamState) {
    case 2: return std::u16string(texts.connecting);
    case 3: return FormatPercent(texts.buffering, shownPercent);
    case 4: return std::u16string(streamTitle);
    default: return {};
  }
}

}  // namespace qv::display
