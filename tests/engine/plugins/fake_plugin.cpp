/*
 * Implements a scripted decoder plug-in table out of free functions that read the shared
 * FakeScript and record each call in the shared FakeLog. OpenFile allocates a FakeFile context
 * holding the next frame to deliver and a count of decodes. Seek, Start, Decode, Stop, Close and
 * GetTag receive that context back and note it as the last context. Decode hands out consecutive
 * ramp frames from FakePcm until the scripted total is reached. ResetFake restores the script and
 * log to their defaults, and each successful OpenFile needs a Close to free its context.
 */
#include "tests/engine/plugins/fake_plugin.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qv::test {

namespace {

// Per-open state: frame is the next frame Decode delivers, and decodes counts the Decode calls
// that got past the failure check.
struct FakeFile {
  uint32_t frame = 0;
  int decodes = 0;
};

FakeFile* File(void* context) { return static_cast<FakeFile*>(context); }

void Init() { ++Log().init; }
void Quit() { ++Log().quit; }
uint32_t Capabilities() {
  ++Log().capabilities;
  return Script().capabilities;
}
int GetName(char16_t* name) {
  std::u16string_view text = u"Fake Plug-in";
  std::copy(text.begin(), text.end(), name);
  // The caller's buffer must hold at least 13 char16_t: the 12 characters of the name plus the
  // terminator.
  name[text.size()] = 0;
  return 1;
}
int SetEqualizer(const void*) { return 0; }
int ShowConfig(WindowHandle) { return 0; }
int GetExtCount() { return 1; }
int GetExt(int, char16_t*, char16_t*) { return 0; }
int IsValidFile(const char16_t*) { return 1; }

int OpenFile(void** context, const char16_t* path, PluginFileInfo* info) {
  ++Log().open;
  const std::u16string_view p(path);
  const std::u16string_view ending = u"fake.wma";
  // The path must end in "fake.wma", with case significant. A shorter path is refused before
  // substr, so substr never gets a start past the end. On refusal, context and info are left
  // untouched.
  if (p.size() < ending.size() || p.substr(p.size() - ending.size()) != ending) return 0;
  *context = new FakeFile;
  *info = Script().info;
  return 1;
}

int32_t Seek(void* context, int32_t ms) {
  Log().seeks.push_back(ms);
  Log().lastContext = context;
  const int32_t reached = ms + Script().seekShiftMs;
  if (reached < 0) return kPluginSeekFailed;
  // The frame is computed in 64 bits so that large targets do not overflow: 1500 ms at 44100 Hz
  // gives frame 66150. A negative reached value (5 ms with a shift of -10) fails before this line
  // and leaves the frame unchanged, though the seek is still logged.
  File(context)->frame = uint32_t(uint64_t(reached) * uint32_t(Script().info.SampleRate) / 1000);
  return reached;
}

int Start(void* context) {
  ++Log().start;
  Log().lastContext = context;
  return Script().startResult;
}

int Decode(void* context, PluginWaveHeader* header) {
  ++Log().decode;
  Log().lastContext = context;
  FakeFile* f = File(context);
  // With failAfterDecodes = n, the first n calls deliver and every later call fails without
  // touching the frame or the count. The value -1 turns the check off.
  if (Script().failAfterDecodes >= 0 && f->decodes >= Script().failAfterDecodes) return kPluginDecodeError;
  ++f->decodes;
  // Clamps to 0 once the frame is at or past the total (for example after a seek beyond the end).
  // Frames then becomes 0, and the call records no bytes and returns the last-data result.
  const uint32_t left = Script().totalFrames > f->frame ? Script().totalFrames - f->frame : 0;
  // Each frame takes 4 bytes: two channels of 16 bits. A 5000-byte buffer fits 1250 frames, which
  // the default framesPerDecode of 1000 then caps.
  const uint32_t fit = header->bufferLength / 4;
  const uint32_t frames = std::min({left, Script().framesPerDecode, fit});
  const Bytes pcm = FakePcm(f->frame, frames);
  std::memcpy(header->data, pcm.data(), pcm.size());
  header->bytesRecorded = uint32_t(pcm.size());
  f->frame += frames;
  // With the defaults (44100 total, 1000 per call), calls 1 to 44 return more and call 45 delivers
  // the last 100 frames and returns last.
  return f->frame >= Script().totalFrames ? kPluginDecodeLast : kPluginDecodeMore;
}

void Stop(void* context) {
  ++Log().stop;
  Log().lastContext = context;
  // Only the frame rewinds; the decode count survives, so a failAfterDecodes limit keeps counting
  // calls made before Stop.
  File(context)->frame = 0;
}

void Close(void* context) {
  ++Log().close;
  Log().lastContext = context;
  delete File(context);
}

void FillTags(TagInfo* tags) {
  std::u16string_view title = u"Fake Title";
  std::copy(title.begin(), title.end(), tags->Title);
  // Overwrites the copied title with kTagChars 'x' characters and leaves no terminator inside
  // Title.
  if (Script().unterminatedTitle) std::fill(tags->Title, tags->Title + kTagChars, u'x');
  std::u16string_view artist = u"Fake Artist";
  std::copy(artist.begin(), artist.end(), tags->Artist);
  tags->Year = 1999;
  tags->Track = 4;
}

int GetTag(void* context, TagInfo* tags) {
  ++Log().getTag;
  Log().lastContext = context;
  // Returns 0 without writing anything into tags.
  if (!Script().tagsAnswer) return 0;
  FillTags(tags);
  return 1;
}

int GetFileTag(const char16_t*, TagInfo* tags) {
  ++Log().getFileTag;
  if (!Script().fileTagsAnswer) return 0;
  FillTags(tags);
  return 1;
}

int OpenStreaming(void*, void*, void*) { return 0; }
int DecodeStreaming(void*, void*, void*, void*) { return -1; }
void CloseStreaming() {}

}  // namespace

FakeScript& Script() {
  // Function-local statics give one script and one log, shared by every fake table and created on
  // first use.
  static FakeScript script;
  return script;
}

FakeLog& Log() {
  static FakeLog log;
  return log;
}

void ResetFake() {
  // Assigns fresh defaults in place, so references obtained earlier from Script() and Log() stay
  // valid.
  Script() = FakeScript{};
  Log() = FakeLog{};
}

int FakeSample(uint32_t frame, int channel) { return RampSample(frame, channel); }

Bytes FakePcm(uint32_t firstFrame, uint32_t frames) {
  return Pcm16(frames, 2, [firstFrame](uint32_t f, int c) { return FakeSample(firstFrame + f, c); });
}

DecoderPlugin* GetFakePlugin() {
  static DecoderPlugin table;
  // Rebuilt on every call, so the returned pointer never changes and any entry a test overwrote is
  // restored.
  table = DecoderPlugin{kPluginVersion, kPluginCharWidth, nullptr, nullptr, Init, Quit, Capabilities, GetName,
                        SetEqualizer, ShowConfig, GetExtCount, GetExt, IsValidFile, OpenFile, Seek, Start, Decode,
                        Stop, Close, GetTag, GetFileTag, OpenStreaming, DecodeStreaming, CloseStreaming};
  return &table;
}

std::u16string FakeFilePath() {
  // Content that is no APE stream.
  const std::u16string path = TempPath("fake.wma");
  WriteBytes(path, Bytes(64, 0x55));
  return path;
}

}  // namespace qv::test
