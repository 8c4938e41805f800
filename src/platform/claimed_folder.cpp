/*
 * Keeps one process-wide hook behind a mutex, so it can be set on one thread while another calls
 * it.
 */
#include "platform/claimed_folder.h"

#include <mutex>
#include <utility>

#include "platform/claimed_folder_hook.h"

namespace yanzhou::platform {
namespace {

std::mutex hookLock;
std::function<void(const std::string&)> afterFolderCreated;

}  // namespace

void SetAfterFolderCreatedForTests(std::function<void(const std::string& path)> hook) {
  const std::lock_guard guard(hookLock);
  afterFolderCreated = std::move(hook);
}

void CallAfterFolderCreatedHook(const std::string& path) {
  std::function<void(const std::string&)> hook;
  {
    // Copied under the lock but called outside it, so a hook may replace or remove itself without
    // a deadlock.
    const std::lock_guard guard(hookLock);
    hook = afterFolderCreated;
  }
  if (hook) hook(path);
}

}  // namespace yanzhou::platform
