// Registration: what a table must hold to be accepted, what the engine does
// with an accepted one, and the built-ins every engine registers.
#include <gtest/gtest.h>

#include <ostream>

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/player_engine.h"
#include "engine/plugins/ape/ape_plugin.h"
#include "engine/plugins/flac/flac_plugin.h"
#include "engine/plugins/plugin_registry.h"
#include "engine/plugins/plugin_table.h"
#include "engine/plugins/wma/wma_plugin.h"
#include "tests/engine/plugins/fake_plugin.h"

namespace qv::test {
namespace {

// The fake table with one change applied by the test.
std::function<void(DecoderPlugin&)>& Change() {
  // ChangedGetter is a plain function pointer and cannot capture state, so the change lives in
  // this static. TearDown clears it so it does not carry into the next test.
  static std::function<void(DecoderPlugin&)> change;
  return change;
}

// The change is applied to the table that GetFakePlugin returns, before the registry reads it.
DecoderPlugin* ChangedGetter() {
  DecoderPlugin* table = GetFakePlugin();
  if (Change()) Change()(*table);
  return table;
}

DecoderPlugin* NullGetter() { return nullptr; }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFake(); }
  void TearDown() override { Change() = nullptr; }
};

struct Refusal {
  const char* name;
  std::function<void(DecoderPlugin&)> change;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RegistryRefusalTest : public RegistryTest, public ::testing::WithParamInterface<Refusal> {};

// A refused table leaves the registry empty and never reaches Init or GetCapabilities, and the
// same registry then accepts an unchanged table.
TEST_P(RegistryRefusalTest, IsSkippedWithoutInit) {
  PluginRegistry registry;
  Change() = GetParam().change;
  EXPECT_FALSE(registry.Register(&ChangedGetter));
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(Log().init, 0);
  EXPECT_EQ(Log().capabilities, 0);
  // The registry still takes the next, valid table.
  Change() = nullptr;
  EXPECT_TRUE(registry.Register(&ChangedGetter));
  EXPECT_EQ(registry.Count(), 1);
}

// The member pointer lets one helper null out any function entry, and the case name labels the
// generated test.
template <class Slot>
Refusal Missing(const char* name, Slot DecoderPlugin::*slot) {
  return {name, [slot](DecoderPlugin& p) { p.*slot = nullptr; }};
}

// Both versions shown, 0x0100 and 0, are refused, as are character widths 1 and 4. Every listed
// entry is required. GetCapabilities is not listed because a table without it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Tables, RegistryRefusalTest,
    ::testing::Values(Refusal{"Version256", [](DecoderPlugin& p) { p.Version = 0x0100; }},
                      Refusal{"Version0", [](DecoderPlugin& p) { p.Version = 0; }},
                      Refusal{"CharWidth1", [](DecoderPlugin& p) { p.CharWidth = 1; }},
                      Refusal{"CharWidth4", [](DecoderPlugin& p) { p.CharWidth = 4; }},
                      Missing("Init", &DecoderPlugin::Init), Missing("Quit", &DecoderPlugin::Quit),
                      Missing("GetName", &DecoderPlugin::GetName),
                      Missing("SetEqualizer", &DecoderPlugin::SetEqualizer),
                      Missing("ShowConfig", &DecoderPlugin::ShowConfig),
                      Missing("GetExtCount", &DecoderPlugin::GetExtCount), Missing("GetExt", &DecoderPlugin::GetExt),
                      Missing("IsValidFile", &DecoderPlugin::IsValidFile),
                      Missing("OpenFile", &DecoderPlugin::OpenFile), Missing("Seek", &DecoderPlugin::Seek),
                      Missing("Start", &DecoderPlugin::Start), Missing("Decode", &DecoderPlugin::Decode),
                      Missing("Stop", &DecoderPlugin::Stop), Missing("Close", &DecoderPlugin::Close),
                      Missing("GetTag", &DecoderPlugin::GetTag), Missing("GetFileTag", &DecoderPlugin::GetFileTag),
                      Missing("OpenStreaming", &DecoderPlugin::OpenStreaming),
                      Missing("DecodeStreaming", &DecoderPlugin::DecodeStreaming),
                      Missing("CloseStreaming", &DecoderPlugin::CloseStreaming)),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// An entry only a plug-in can fill, copied from the fake's table.
struct OwnEntry {
  const char* name;
  std::function<void(DecoderPlugin& to, const DecoderPlugin& from)> copy;
};

template <class Slot>
OwnEntry Own(const char* name, Slot DecoderPlugin::*slot) {
  return {name, [slot](DecoderPlugin& to, const DecoderPlugin& from) { to.*slot = from.*slot; }};
}

// The shared defaults never stand in for a plug-in's own entries: a table
// built on them is refused until the plug-in has assigned every one.
TEST_F(RegistryTest, DefaultTableIsTakenOnlyWithThePlugInsOwnEntries) {
  const std::vector<OwnEntry> own = {
      Own("GetName", &DecoderPlugin::GetName),   Own("GetExtCount", &DecoderPlugin::GetExtCount),
      Own("GetExt", &DecoderPlugin::GetExt),     Own("OpenFile", &DecoderPlugin::OpenFile),
      Own("Seek", &DecoderPlugin::Seek),         Own("Start", &DecoderPlugin::Start),
      Own("Decode", &DecoderPlugin::Decode),     Own("Close", &DecoderPlugin::Close),
  };
  // Pass left copies every own entry except own[left] onto a fresh DefaultPluginTable, so exactly
  // one entry stays at its default. Only the final pass, where left == own.size(), leaves nothing
  // out and must be accepted.
  for (size_t left = 0; left <= own.size(); ++left) {
    const char* name = left < own.size() ? own[left].name : "none";
    Change() = [&own, left](DecoderPlugin& p) {
      DecoderPlugin table = DefaultPluginTable();
      for (size_t i = 0; i < own.size(); ++i)
        if (i != left) own[i].copy(table, p);
      p = table;
    };
    PluginRegistry registry;
    EXPECT_EQ(registry.Register(&ChangedGetter), left == own.size()) << "left out: " << name;
  }
  PluginRegistry registry;
  ASSERT_TRUE(registry.Register(&ChangedGetter));
  // The accepted table keeps the fake's Decode, and its Version is kPluginVersion.
  EXPECT_EQ(registry.Table(0)->Decode, GetFakePlugin()->Decode);
  EXPECT_EQ(registry.Table(0)->Version, kPluginVersion);
}

TEST_F(RegistryTest, NullTableOrGetterIsRefused) {
  PluginRegistry registry;
  EXPECT_FALSE(registry.Register(&NullGetter));
  EXPECT_FALSE(registry.Register(nullptr));
  EXPECT_EQ(registry.Count(), 0);
}

// Capabilities value 25 is stored exactly as the plug-in reported it. Init and GetCapabilities
// each run once at registration.
TEST_F(RegistryTest, AcceptedTableIsCopiedInitialisedAndAskedForCapabilitiesOnce) {
  PluginRegistry registry;
  Script().capabilities = 25;
  ASSERT_TRUE(registry.Register(&GetFakePlugin));
  EXPECT_EQ(Log().init, 1);
  EXPECT_EQ(Log().capabilities, 1);
  PluginEntry* entry = registry.Entry(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->capabilities, 25u);
  DecoderPlugin* copy = registry.Table(0);
  EXPECT_NE(copy, GetFakePlugin());
  EXPECT_EQ(copy->Decode, GetFakePlugin()->Decode);
  EXPECT_EQ(copy->Context, nullptr);
  // The context slot belongs to the copy.
  copy->Context = copy;
  EXPECT_EQ(GetFakePlugin()->Context, nullptr);
  EXPECT_EQ(registry.Table(1), nullptr);
  EXPECT_EQ(registry.Table(-1), nullptr);
}

TEST_F(RegistryTest, TableWithoutCapabilitiesEntryHasNone) {
  PluginRegistry registry;
  // A table with no GetCapabilities is still registered, with capabilities 0, and Init still runs.
  Change() = [](DecoderPlugin& p) { p.GetCapabilities = nullptr; };
  ASSERT_TRUE(registry.Register(&ChangedGetter));
  EXPECT_EQ(registry.Entry(0)->capabilities, 0u);
  EXPECT_EQ(Log().init, 1);
}

TEST_F(RegistryTest, UnregisteringCallsQuitOncePerEntry) {
  {
    PluginRegistry registry;
    // UnregisterAll calls Quit once for each of the two entries and empties the registry, which
    // can then take new tables. The destructor calls Quit for the one registered afterwards, for a
    // total of 3.
    registry.Register(&GetFakePlugin);
    registry.Register(&GetFakePlugin);
    registry.UnregisterAll();
    EXPECT_EQ(Log().quit, 2);
    EXPECT_EQ(registry.Count(), 0);
    registry.Register(&GetFakePlugin);
  }
  // The last one at destruction.
  EXPECT_EQ(Log().quit, 3);
}

TEST_F(RegistryTest, EngineRegistersWmaFlacApeAndHandsOutItsCopies) {
  TestEngine engine;
  EngineHandle h = engine.handle();
  ASSERT_EQ(Engine_GetPluginCount(h), 3);
  const PluginGetter getters[] = {&GetWmaPlugin, &GetFlacPlugin, &GetApePlugin};
  // The built-ins report capabilities 25, 9 and 9, in registration order.
  const uint32_t capabilities[] = {25, 9, 9};
  for (int i = 0; i < 3; ++i) {
    DecoderPlugin* table = Engine_GetPlugin(h, i);
    ASSERT_NE(table, nullptr) << i;
    EXPECT_NE(table, getters[i]()) << "the engine's copy, not the plug-in's table";
    EXPECT_EQ(table->OpenFile, getters[i]()->OpenFile) << i;
    EXPECT_EQ(table->Version, kPluginVersion);
    EXPECT_EQ(table->CharWidth, kPluginCharWidth);
    EXPECT_EQ(h->Plugins().Entry(i)->capabilities, capabilities[i]) << i;
  }
  // Only three built-ins are registered, so index 3 is past the end. A second engine holds its own
  // copies, which is why the same index points to different tables.
  EXPECT_EQ(Engine_GetPlugin(h, 3), nullptr);
  EXPECT_EQ(Engine_GetPlugin(h, -1), nullptr);
  TestEngine other;
  EXPECT_NE(Engine_GetPlugin(other.handle(), 1), Engine_GetPlugin(h, 1)) << "each engine has its own copies";
}

TEST_F(RegistryTest, EngineCallsQuitAtDestruction) {
  {
    TestEngine engine;
    ASSERT_TRUE(engine.handle()->Plugins().Register(&GetFakePlugin));
    EXPECT_EQ(Log().init, 1);
    EXPECT_EQ(Log().quit, 0);
  }
  // Destroying the engine calls Quit on the plug-in it registered, once.
  EXPECT_EQ(Log().quit, 1);
}

}  // namespace
}  // namespace qv::test
