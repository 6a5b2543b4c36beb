/*
 * Builds the starting table, with version fields and PluginDefaults entries filled in.
 */
#include "engine/plugins/plugin_table.h"

namespace qv {

DecoderPlugin DefaultPluginTable() {
  DecoderPlugin t{};
  t.Version = kPluginVersion;
  t.CharWidth = kPluginCharWidth;
  plugin_table_detail::AssignDefaultable<PluginDefaults>(t);
  return t;
}

}  // namespace qv
