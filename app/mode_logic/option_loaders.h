// The options object's loaders as the mode kinds use them.
#pragma once

#include "app/mode_logic/mode_kinds.h"
#include "options/options.h"

namespace qv::modes {

// Forwards each loader call unchanged to the COptions it holds by reference, so that object must
// outlive this adapter.
class OptionLoaders : public EffectLoaders {
 public:
  explicit OptionLoaders(COptions& options) : options_(options) {}
  void ResetEffects(EffectParams* fx, QbsParams* qbs) override { options_.ResetEffects(fx, qbs); }
  void LoadMyEq(EffectParams* fx) override { options_.LoadMyEq(fx); }
  void LoadEnhancedEq(EffectParams* fx) override { options_.LoadEnhancedEq(fx); }
  void LoadDrcEq(EffectParams* fx) override { options_.LoadDrcEq(fx); }
  void LoadDrcEnhancedEq(EffectParams* fx) override { options_.LoadDrcEnhancedEq(fx); }

 private:
  COptions& options_;
};

}  // namespace qv::modes
