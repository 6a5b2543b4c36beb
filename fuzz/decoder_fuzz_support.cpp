/*
 * Writes each fuzz input to a file and runs one shared engine over it, blocking until playback has
 * ended. StopSink counts engine status posts whose wParam is 0. PlayToEnd reads that count before
 * Engine_Play and waits for it to rise by one. FuzzEngine keeps a single static engine that plays
 * on an instant-paced virtual device and rebuilds it after 200 reuses. FuzzDecoderFile takes the
 * input's last byte as the control value and passes it first to the target's own driver and then
 * to RunEngine.
 */
#include "fuzz/decoder_fuzz_support.h"

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/audio/virtual_wave_out.h"
#include "platform/files/wide_file.h"
#include "platform/text/utf16.h"

namespace qv::fuzz {

namespace {

// Wakes the fuzzer when playback has ended.
class StopSink : public NotifySink {
 public:
  void Post(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) override {
    // Stops are kept as a running count rather than a flag, so a stop posted before anyone waits
    // still satisfies the wait.
    if (message != kWmEngineStatus || wParam != 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ++stops_;
    cv_.notify_all();
  }
  void WaitForStop(int nth) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is re-checked on every wake, so spurious wakeups do not return early.
    cv_.wait(lock, [this, nth] { return stops_ >= nth; });
  }
  int Stops() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stops_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int stops_ = 0;
};

StopSink& Sink() {
  // A function-local static, so every engine FuzzEngine rebuilds posts to the same sink and the
  // stop count carries across rebuilds.
  static StopSink sink;
  return sink;
}

}  // namespace

std::u16string WriteInput(const uint8_t* data, size_t size, const char* extension) {
  size = size > kMaxInputBytes ? kMaxInputBytes : size;
  // The process id keeps parallel fuzzing processes apart; within one process, each input
  // overwrites the same path.
  const std::u16string path = FromUtf8("/tmp/fuzz_decoder_" + std::to_string(getpid()) + extension);
  WideFile file;
  if (!file.Open(path, FileMode::CreateAlways)) return {};
  if (file.Write(data, size) != static_cast<int64_t>(size)) return {};
  return path;
}

EngineHandle FuzzEngine(AudioCompressionManager* compression) {
  // Renewed now and then because the virtual device keeps everything it
  // played.
  static EngineHandle engine = nullptr;
  static int uses = 0;
  // The increment runs only once an engine exists; the first call creates it with uses at 0, and
  // the 202nd call makes uses 201 and rebuilds.
  if (!engine || ++uses > 200) {
    Engine_Destroy(engine);
    EngineServices services;
    services.createWaveOut = [] { return std::make_unique<VirtualWaveOut>(VirtualWaveOut::Pace::Instant); };
    services.notify = &Sink();
    services.compression = compression;
    engine = Engine_CreateWithServices(services);
    // Post ignores the window handle, so any non-null value serves here.
    Engine_SetNotifyWindow(engine, reinterpret_cast<WindowHandle>(1));
    Engine_SetVolume(engine, 200);
    uses = 0;
  }
  return engine;
}

void PlayToEnd(EngineHandle engine) {
  // The count is read before Play, so a stop posted while Play is still running counts towards the
  // wait.
  const int stops = Sink().Stops();
  if (Engine_Play(engine)) Sink().WaitForStop(stops + 1);
}

void RunEngine(const std::u16string& path, uint8_t seekByte, AudioCompressionManager* compression) {
  EngineHandle engine = FuzzEngine(compression);
  TagInfo fileTags{};
  Engine_GetFileTags(engine, path.c_str(), &fileTags);
  if (Engine_OpenFile(engine, path.c_str())) {
    TrackInfo info{};
    Engine_GetTrackInfo(engine, &info);
    TagInfo tags{};
    Engine_GetTags(engine, &tags);
    const int32_t length = Engine_GetLength(engine);
    // The 64-bit product avoids overflow; seekByte 128 with a length of 1000 seeks to 128*1000/256
    // = 500.
    if (length > 0) Engine_Seek(engine, static_cast<int32_t>(seekByte * int64_t(length) / 256));
    PlayToEnd(engine);
    Engine_GetTags(engine, &tags);
  }
  // This runs whether or not the open succeeded.
  Engine_CloseFile(engine);
}

int FuzzDecoderFile(const uint8_t* data, size_t size, const char* extension, DriveFile drive,
                    AudioCompressionManager* compression) {
  const std::u16string path = WriteInput(data, size, extension);
  if (path.empty()) return 0;
  const uint8_t control = size > 0 ? data[size - 1] : 0;
  if (drive) drive(path, control);
  RunEngine(path, control, compression);
  return 0;
}

}  // namespace qv::fuzz
