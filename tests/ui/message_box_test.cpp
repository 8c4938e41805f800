// The caption rule of the message boxes.
#include <gtest/gtest.h>

#include "ui/qt/message_box.h"

namespace yanzhou::ui {
namespace {

struct Title {
  QString programFile;
  QString title;
};

TEST(MessageBoxCaption, ProgramFileNameUpToItsFirstDot) {
  const std::vector<Title> cases{
      {QStringLiteral("/usr/local/bin/yanzhou"), QStringLiteral("yanzhou")},
      {QStringLiteral("C:/tools/yanzhou.exe"), QStringLiteral("yanzhou")},
      {QStringLiteral("/opt/yanzhou.v1.exe"), QStringLiteral("yanzhou")},
  };
  for (const Title& shape : cases) EXPECT_EQ(TitleOfProgramFile(shape.programFile), shape.title);
}

}  // namespace
}  // namespace yanzhou::ui
