/*
 * Fixed rules for message boxes, worked out from the arguments alone, with no state and no window
 * calls, so the front end must pass in the chooser's state as it is when the box opens.
 */
#include "forms/message_box_rules.h"

namespace yanzhou::forms {

bool IsModal(BoxKind kind) {
  return kind == BoxKind::Command || kind == BoxKind::Error;
}

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Command:
      return "command";
    case BoxKind::Worker:
      return "worker";
    case BoxKind::About:
      return "about";
    case BoxKind::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

BoxOwner OwnerOfBox(BoxKind kind, BoxOwner openedFrom, ChooserState chooser) {
  switch (kind) {
    case BoxKind::Command:
    case BoxKind::Error:
      return openedFrom;
    case BoxKind::Worker:
      return chooser.shown && !chooser.minimised ? BoxOwner::Chooser : BoxOwner::MainWindow;
    case BoxKind::About:
      return BoxOwner::None;
  }
  return BoxOwner::None;
}

std::u16string TitleOfProgramFile(const std::filesystem::path& programFile) {
  const std::u16string name = programFile.filename().u16string();
  // "a.b.exe" gives "a". Without a dot, find returns npos and substr keeps the whole name.
  return name.substr(0, name.find(u'.'));
}

}  // namespace yanzhou::forms
