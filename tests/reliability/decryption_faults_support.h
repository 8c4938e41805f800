// What the decryption fault tests share: a real result folder copied afresh for every case,
// the events a run shows, and ways to put something else where a result file was.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "fault_support.h"
#include "resultfolder/result_folder.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou::decryption_faults {

using testing::ChildOptions;
using testing::ChildResult;
using testing::RecordingOperations;
using testing::ScopedCodePage;
using testing::TempFolder;
using testing::Workbench;
using Kind = RecordingOperations::Kind;
using Events = std::vector<RecordingOperations::Event>;
namespace fs = std::filesystem;

// Every unit of this text gives one record and comes back from one: CJK and a letter through
// the table, a digit and a full-width comma raw.
inline std::u16string OneRecordPerUnitText(std::size_t length) {
  static constexpr std::u16string_view kPattern = u"砚舟a1，";
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) text += kPattern[i % kPattern.size()];
  return text;
}

// The events of a run that stopped before it showed anything, after its first box, or that
// showed a text.
inline Events NothingShown() {
  return {};
}

inline Events LengthShown(int length) {
  return {{Kind::Position, {}, 0},
          {Kind::Maximum, {}, length},
          {Kind::Message, u"解密端总共有：" + testing::ToText(std::to_string(length)) + u"字符"}};
}

inline Events TextShown(int length, const std::u16string& text, bool finished) {
  Events events = LengthShown(length);
  if (!text.empty()) events.push_back({Kind::Advance, {}, static_cast<long long>(text.size())});
  events.push_back({Kind::ShowText, text});
  if (finished) events.push_back({Kind::Message, u"解密成功！"});
  return events;
}

// A run refused for a result file that is no regular file, after `before`.
inline Events RefusedNotRegular(Events before, const std::string& path) {
  before.push_back(
      {Kind::Message, u"解密文件" + testing::ToText(path) + u"不是普通文件，解密失败"});
  return before;
}

// Puts something that is no regular file where a result file was.
inline void Replace(const std::string& path, const std::function<void(const std::string&)>& make) {
  fs::remove(path);
  make(path);
}
inline void MakeFolder(const std::string& path) {
  fs::create_directory(path);
}
inline void MakeFifo(const std::string& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
}
inline void LinkToDevZero(const std::string& path) {
  fs::create_symlink("/dev/zero", path);
}
inline void LinkToDevNull(const std::string& path) {
  fs::create_symlink("/dev/null", path);
}

inline void Truncate(const std::string& path, std::uintmax_t size) {
  fs::resize_file(path, size);
}

// A real result folder, copied afresh for every case; the descriptors counted once
// everything the runs use lazily has been set up.
class DecryptionFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto encryption = bench.Encrypt(text);
    ASSERT_EQ(encryption.outcome.end, RunOutcome::End::Done) << encryption.outcome.reason;
    original = encryption.outcome.resultFolder;
    ASSERT_EQ(bench.Decrypt(original).operations->DecryptedBox(), text + u"\r\n");
    descriptors = testing::OpenDescriptorCount();
  }

  std::string FreshCopy() {
    const std::string copy = scratch / ("copy" + std::to_string(++copies));
    fs::copy(original, copy, fs::copy_options::recursive);
    return copy;
  }

  DecryptionLocks& Locks() { return *bench.DecryptionShared(nullptr).locks; }

  void ExpectUnharmed(const std::string& name) {
    EXPECT_TRUE(testing::AllFree(Locks())) << name;
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptors) << name;
    EXPECT_EQ(bench.Decrypt(original).operations->DecryptedBox(), text + u"\r\n") << name;
  }

  ScopedCodePage codePage{936};
  Workbench bench;
  TempFolder scratch;
  const std::u16string text = OneRecordPerUnitText(40);
  const int length = 40;
  std::string original;
  int descriptors = 0;
  int copies = 0;
};

}  // namespace yanzhou::decryption_faults
