// The bytes of an MPEG audio file read and not yet decoded, with the guard
// bytes libmad needs after the last frame.
#pragma once

#include <mad.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/locked_file.h"

namespace qv {

constexpr size_t kInputBytes = 16384;
constexpr size_t kSmallInputBytes = 2048;
// libmad decodes a frame only with this many bytes after it; at the end of
// the file zeros stand in for them.
constexpr size_t kGuardBytes = MAD_BUFFER_GUARD;

// The bytes read from the file and not yet decoded: data[begin, end).
class InputBuffer {
 public:
  bool Allocate() {
    for (size_t capacity : {kInputBytes, kSmallInputBytes}) {
      try {
        bytes_.resize(capacity + kGuardBytes);
        capacity_ = capacity;
        return true;
      } catch (const std::bad_alloc&) {
      }
    }
    return false;
  }
  void Clear() {
    begin_ = end_ = 0;
    guarded_ = false;
  }
  const uint8_t* Data() const { return bytes_.data() + begin_; }
  size_t Length() const { return end_ - begin_; }
  void Consume(size_t n) { begin_ += n < Length() ? n : Length(); }
  bool Full() const { return begin_ == 0 && end_ == capacity_; }
  // The end of the file was reached and the guard bytes appended.
  bool Guarded() const { return guarded_; }

  enum class Fill { Read, EndOfFile, Failed };
  // Moves the undecoded bytes to the front and reads as many as fit.
  Fill Refill(LockedFile& file) {
    const size_t keep = Length();
    if (begin_ > 0 && keep > 0) std::memmove(bytes_.data(), bytes_.data() + begin_, keep);
    begin_ = 0;
    end_ = keep;
    size_t got = 0;
    if (!file.Read(bytes_.data() + end_, capacity_ - end_, &got)) return Fill::Failed;
    if (got > 0) {
      end_ += got;
      return Fill::Read;
    }
    std::memset(bytes_.data() + end_, 0, kGuardBytes);
    end_ += kGuardBytes;
    guarded_ = true;
    return Fill::EndOfFile;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t capacity_ = 0;
  size_t begin_ = 0, end_ = 0;
  bool guarded_ = false;
};

}  // namespace qv
