// OwnedHandle: the one move-only owner behind every handle wrapper of the
// user interface. Traits say how the kind is freed and which value means
// "none"; the aliases beside each kind name them (ui::Bitmap, ui::Menu, ...).
#pragma once

#include <utility>

namespace qv::ui {

template <class Traits>
class OwnedHandle {
 public:
  using Handle = typename Traits::Handle;

  OwnedHandle() = default;
  explicit OwnedHandle(Handle handle) : handle_(Traits::IsSet(handle) ? handle : Handle()) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle(); }

  // Frees the handle held, then takes handle (none by default).
  void Reset(Handle handle = Handle()) {
    if (handle_ != Handle()) Traits::Free(handle_);
    handle_ = Traits::IsSet(handle) ? handle : Handle();
  }
  // Gives the handle up without freeing it (to a call that takes it over).
  Handle Release() { return std::exchange(handle_, Handle()); }

 private:
  Handle handle_ = Handle();
};

}  // namespace qv::ui
