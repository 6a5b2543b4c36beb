// The block protocol, run by the playback thread for every source kind: take
// a free block, meet a seek request or let the kind fill the block under the
// DecodeLock, apply the headroom gain, write the block when the kind says it
// is ready, and watch the stop request and the end-of-source silence.
#include "engine/player_engine.h"

namespace qv {

LoopResult PlayerEngine::RunBlockLoop() {
  const SourceOps& ops = *ops_;
  if (!ops.fill) return LoopResult::Failed;
  if (ops.loopStarting && !ops.loopStarting(*this)) return LoopResult::Failed;
  const bool headroom = ops.headroom && ops.headroom(*this);
  for (;;) {
    // Outside the DecodeLock: this may wait until the device returns a block.
    if (!pending_.block && !TakeFreeBlock()) return stopRequest_.load() ? LoopResult::Stopped : LoopResult::Failed;
    FillResult step;
    uint8_t* space = nullptr;
    bool seekMet = false;
    {
      CountedLockGuard decode(decodeLock_);
      if (seekRequest_.load()) {
        HandleSeekRequest();
        if (ops.seekMet) ops.seekMet(*this);
        seekMet = true;
      } else {
        space = pending_.block->data + (capacity_ - pending_.freeBytes);
        step = ops.fill(*this, space, pending_.freeBytes);
      }
    }
    if (!seekMet) {
      if (step.status == FillStatus::Failed) return LoopResult::Failed;
      if (step.status == FillStatus::Retry) {
        // Never stale audio: the block goes back empty.
        WaveBlock* block = pending_.block;
        pending_ = PendingBlock{};
        GiveBackBlock(block);
        if (SleepUnlessStopped(ops.retryWaitMs)) return LoopResult::Stopped;
        continue;
      }
      const uint32_t bytes = step.bytes < pending_.freeBytes ? step.bytes : pending_.freeBytes;
      if (bytes > 0) producedAudio_ = true;
      if (headroom) HeadroomGain(space, bytes);
      pending_.freeBytes -= bytes;
      // At the end the finish step writes what the pending block holds.
      if (step.status == FillStatus::Ended) return LoopResult::SourceEnded;
      if (step.status == FillStatus::Ready) {
        WaveBlock* block = pending_.block;
        const uint32_t filled = capacity_ - pending_.freeBytes;
        pending_ = PendingBlock{};
        WriteBlock(block, filled);
      }
    }
    if (stopRequest_.load()) return LoopResult::Stopped;
    if (endSilence_.load() && !ops.readsOnAfterEndSilence) return LoopResult::SourceEnded;
  }
}

}  // namespace qv
