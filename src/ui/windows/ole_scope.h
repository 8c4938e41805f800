#pragma once

#include <ole2.h>

namespace yanzhou::ui {

// OLE on the calling thread for as long as the scope lasts: drag and drop between windows and
// programs needs it. Where it cannot be had, the windows work without dropping.
class OleScope {
 public:
  OleScope() : ready_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleScope() {
    if (ready_) OleUninitialize();
  }
  OleScope(const OleScope&) = delete;
  OleScope& operator=(const OleScope&) = delete;

 private:
  bool ready_;
};

}  // namespace yanzhou::ui
