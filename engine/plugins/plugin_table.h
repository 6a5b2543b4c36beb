// The starting point of every built-in plug-in's table: the version fields
// and the entries most plug-ins leave at doing nothing, so that each getter
// assigns by name only what its plug-in does.
#pragma once

#include "engine/plugins/decoder_plugin.h"

namespace qv {

// Init, Quit, Stop and CloseStreaming do nothing; SetEqualizer, GetTag,
// GetFileTag and OpenStreaming answer 0, DecodeStreaming -1; IsValidFile
// accepts every file; ShowConfig says there is nothing to configure. The
// entries only a plug-in can fill (capabilities, name, extensions, opening,
// seeking, decoding, closing) are left empty: the registry refuses a table
// that still lacks one.
DecoderPlugin DefaultPluginTable();

}  // namespace qv
