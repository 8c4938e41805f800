// The tests of folders and files that the user may not read or write. Root may do anything,
// so a process started by root gives root up for good before any test runs.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "fault_support.h"

namespace {

bool GiveUpRoot() {
  using yanzhou::testing::kNobody;
  if (::geteuid() != 0) return true;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    return false;
  }
  // Changing the user makes the process undumpable, which would also keep the leak checker
  // from inspecting it.
  ::prctl(PR_SET_DUMPABLE, 1);
  return ::getuid() == kNobody && ::geteuid() == kNobody && ::setuid(0) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!GiveUpRoot()) {
    std::fprintf(stderr, "cannot give up root for user %u\n", yanzhou::testing::kNobody);
    return 1;
  }
  return RUN_ALL_TESTS();
}
