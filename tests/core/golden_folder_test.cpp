#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/text.h"
#include "resultfolder/result_folder.h"
#include "support/recording_operations.h"
#include "support/runs.h"
#include "support/temp_folder.h"

namespace yanzhou {
namespace {

// A result folder written by an early build, kept with the text it holds. Every later build
// must read it back unchanged: it pins the built-in tables and the file format together.
TEST(GoldenFolder, DecryptsToItsText) {
  testing::ScopedCodePage codePage(936);
  testing::Workbench bench;
  const std::string folder = YANZHOU_GOLDEN_DIR;
  std::u16string expected;
  for (const char16_t unit :
       testing::ToText(testing::ReadFileBytes(platform::JoinPath(folder, "text.txt")))) {
    if (unit == u'\n') expected += u'\r';
    expected += unit;
  }

  const auto run = bench.Decrypt(folder);
  ASSERT_EQ(run.outcome.end, RunOutcome::End::Done) << run.outcome.reason;
  EXPECT_EQ(run.operations->DecryptedBox(), expected + u"\r\n");
  EXPECT_EQ(run.operations->Messages(),
            (std::vector<std::u16string>{u"解密端总共有：108字符", u"解密成功！"}));
}

}  // namespace
}  // namespace yanzhou
