// Records with known values and the preset text they must give, written by
// hand line by line from the file format (LF here; CrLf adds the CRs).
#pragma once

#include <string>

#include "dsp/effect_records.h"

namespace qv::test {

// Every preset field set to a chosen value, fields outside presets (QvEq
// gains, MyEq, DrcEq, expander) set to markers that no preset may touch.
void SamplePresetRecords(EffectParams& fx, QbsParams& qbs);

extern const char kPresetHeader[];
extern const char kSampleEqSection[];
extern const char kSampleCrossoverSection[];
extern const char kSampleCompressorSection[];
extern const char kSampleQbsSection[];

std::string CrLf(const std::string& text);

}  // namespace qv::test
