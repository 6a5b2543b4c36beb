// The effect panels' requests: which code does what, which payloads are
// refused before they are read, and the preset steps of message 1538.
#include "effects/panel_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qv::effects {
namespace {

// Each row gives one request (code plus payload) and the decision it must produce: the action, the
// value returned to the sender, and the effect type taken from the payload.
struct RequestCase {
  const char* what;
  uint32_t code;
  std::vector<uint8_t> payload;  // empty: no data at all
  PanelAction action;
  intptr_t answer;
  int32_t type;
};

// The contents are zero; only the size matters to the decision.
std::vector<uint8_t> Bytes(size_t size) { return std::vector<uint8_t>(size, 0); }

// The int32 type goes into the first bytes in native order, and the rest stays zero.
std::vector<uint8_t> Typed(int32_t type, size_t size = sizeof(TypedSmallEffectParams)) {
  std::vector<uint8_t> bytes(size, 0);
  // For a buffer shorter than an int32, only as many bytes as fit are copied.
  std::memcpy(bytes.data(), &type, sizeof type < size ? sizeof type : size);
  return bytes;
}

// Sized codes need an exact length: 1528 takes 1240 bytes, 1729 takes 40, and 1726 takes one
// TypedSmallEffectParams. 1727 takes either a 4-byte type or the whole record. Unused codes inside
// 1528..1729 are ignored but answered with 1. Codes outside that range are not handled and
// answered with 0.
TEST(PanelRequests, EachCodeByItsPayload) {
  const RequestCase cases[] = {
      {"1528 full record", 1528, Bytes(1240), PanelAction::SetEffectParams, 1, 0},
      {"1528 short", 1528, Bytes(1239), PanelAction::Ignore, 0, 0},
      {"1528 long", 1528, Bytes(1241), PanelAction::Ignore, 0, 0},
      {"1528 empty", 1528, {}, PanelAction::Ignore, 0, 0},
      {"1529 request", 1529, {}, PanelAction::SendEffectParams, 1, 0},
      {"1529 with data", 1529, Bytes(12), PanelAction::SendEffectParams, 1, 0},
      {"1532 refocus", 1532, {}, PanelAction::Refocus, 1, 0},
      {"1533 spectrum", 1533, {}, PanelAction::SendSpectrum, 1, 0},
      {"1536 reread", 1536, {}, PanelAction::RereadModes, 1, 0},
      {"1726 type 0", 1726, Typed(0), PanelAction::SetSmallEffect, 1, 0},
      {"1726 type 3", 1726, Typed(3), PanelAction::SetSmallEffect, 1, 3},
      {"1726 type 4", 1726, Typed(4), PanelAction::Ignore, 0, 0},
      {"1726 type -1", 1726, Typed(-1), PanelAction::Ignore, 0, 0},
      {"1726 short", 1726, Typed(1, 12), PanelAction::Ignore, 0, 0},
      {"1726 long", 1726, Typed(1, 20), PanelAction::Ignore, 0, 0},
      {"1727 type only", 1727, Typed(2, 4), PanelAction::SendSmallEffect, 1, 2},
      {"1727 whole record", 1727, Typed(1), PanelAction::SendSmallEffect, 1, 1},
      {"1727 type 5", 1727, Typed(5, 4), PanelAction::Ignore, 0, 0},
      {"1727 negative type", 1727, Typed(-3, 4), PanelAction::Ignore, 0, 0},
      {"1727 three bytes", 1727, Bytes(3), PanelAction::Ignore, 0, 0},
      {"1727 empty", 1727, {}, PanelAction::Ignore, 0, 0},
      {"1728 request", 1728, {}, PanelAction::SendQbsParams, 1, 0},
      {"1729 record", 1729, Bytes(40), PanelAction::SetQbsParams, 1, 0},
      {"1729 short", 1729, Bytes(36), PanelAction::Ignore, 0, 0},
      {"1729 long", 1729, Bytes(44), PanelAction::Ignore, 0, 0},
      {"first of range unused", 1530, Bytes(8), PanelAction::Ignore, 1, 0},
      {"unused 1600", 1600, {}, PanelAction::Ignore, 1, 0},
      {"last of range unused neighbour", 1725, {}, PanelAction::Ignore, 1, 0},
      {"below range", 1527, Bytes(1240), PanelAction::NotHandled, 0, 0},
      {"above range", 1730, Bytes(40), PanelAction::NotHandled, 0, 0},
      {"zero", 0, {}, PanelAction::NotHandled, 0, 0},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty payload is sent as a null pointer with size 0.
    const void* data = c.payload.empty() ? nullptr : c.payload.data();
    PanelDecision d = DecidePanelRequest(c.code, data, static_cast<uint32_t>(c.payload.size()));
    EXPECT_EQ(d.action, c.action);
    EXPECT_EQ(d.answer, c.answer);
    EXPECT_EQ(d.type, c.type);
  }
}

TEST(PanelRequests, SizedCodesRefuseAMissingPointer) {
  // A sender may claim a size without data; nothing may be read then.
  for (uint32_t code : {1528u, 1726u, 1727u, 1729u}) {
    SCOPED_TRACE(code);
    // Each size is one its code would accept with real data: 1240, 40, or 16 for the typed
    // records.
    PanelDecision d = DecidePanelRequest(code, nullptr, code == 1528 ? 1240 : code == 1729 ? 40 : 16);
    EXPECT_EQ(d.action, PanelAction::Ignore);
    EXPECT_EQ(d.answer, 0);
  }
}

// ModeFieldsChanged is true only when one of the five mode fields differs, checked in both
// directions.
TEST(PanelRequests, ModeFieldsThatMoveTheRadios) {
  struct FieldCase {
    const char* field;
    void (*change)(EffectParams&);
    bool moves;
  };
  const FieldCase cases[] = {
      {"lastEqOn", [](EffectParams& p) { p.lastEqOn = 1; }, true},
      {"crossoverOn", [](EffectParams& p) { p.crossoverOn = 1; }, true},
      {"compressorOn", [](EffectParams& p) { p.compressorOn = 1; }, true},
      {"expanderOn", [](EffectParams& p) { p.expanderOn = 1; }, true},
      {"drcFlag", [](EffectParams& p) { p.drcFlag = 1; }, true},
      // These are shown too, but only a change of the five above redraws.
      {"qvEqOn", [](EffectParams& p) { p.qvEqOn = 1; }, false},
      {"myEqOn", [](EffectParams& p) { p.myEqOn = 1; }, false},
      {"a gain", [](EffectParams& p) { p.lastEqGain[4][0] = 6.5f; }, false},
      {"a threshold", [](EffectParams& p) { p.compressorThreshold[2] = -12.0f; }, false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.field);
    // Zero-initialised, so the one change made by the case is the only difference.
    EffectParams before = {};
    EffectParams after = before;
    c.change(after);
    EXPECT_EQ(ModeFieldsChanged(before, after), c.moves);
    EXPECT_EQ(ModeFieldsChanged(after, before), c.moves);
  }
  // Identical records never count as a change.
  EffectParams same = {};
  EXPECT_FALSE(ModeFieldsChanged(same, same));
}

// Only modes 1, 2 and 3 are valid; zero, negatives and large values are refused.
TEST(PanelRequests, SpectrumModesOneToThree) {
  const struct {
    intptr_t mode;
    bool valid;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}, {1 << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(IsSpectrumMode(c.mode), c.valid);
  }
}

// There are eight slots, 0 to 7. A wParam of 1 steps forward and -1 steps back, both wrapping; any
// other wParam keeps the current slot. A current value outside 0..7 is first taken as 0. So 99 by
// 1 gives 1, -4 by -1 gives 7, and 42 by 0 gives 0.
TEST(PanelRequests, PresetStepsCyclicOverEightSlots) {
  const struct {
    int current;
    intptr_t wParam;
    int next;
  } cases[] = {
      {0, 1, 1},   {6, 1, 7},   {7, 1, 0},     // forward, wrapping past Techno to none
      {1, -1, 0},  {0, -1, 7},  {5, -1, 4},    // backward, wrapping from none to Techno
      {3, 0, 3},   {3, 2, 3},   {3, -2, 3},    // anything else keeps the preset
      {99, 1, 1},  {-4, -1, 7}, {42, 0, 0},    // a damaged stored number counts as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " by " << c.wParam);
    EXPECT_EQ(SteppedPreset(c.current, c.wParam), c.next);
  }
}

}  // namespace
}  // namespace qv::effects
