#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace yanzhou::ui {

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

// One owner for a font, bitmap or brush; deleted with its owner.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  Handle get() const { return static_cast<Handle>(handle_.get()); }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter> handle_;
};

}  // namespace yanzhou::ui
