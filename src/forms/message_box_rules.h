#pragma once

#include <filesystem>
#include <string>

// Which window a message box stands over, what it is captioned, and which boxes wait for their
// answer: the same in every front end.
namespace yanzhou::forms {

enum class BoxKind {
  Command,  // a command's own message: modal for the program's windows
  Worker,   // a worker's message: holds up only that worker
  About,    // the About box: no owner, blocks nothing
  Error,    // the platform's error box of start-up
};

// Whether the code that opens a box of this kind waits until it is closed.
bool IsModal(BoxKind kind);

// How a box of this kind is named when boxes are reported: "command", "worker" …
const char* KindName(BoxKind kind);

// The windows a box can stand over.
enum class BoxOwner { None, MainWindow, Chooser };

// What the front end knows of the folder chooser when a box opens.
struct ChooserState {
  bool shown = false;
  bool minimised = false;
};

// The window a box belongs to. A command's box and the error box stand over the window whose
// command or start-up opened them (`openedFrom`). A worker's box stands over the folder
// chooser while the chooser is on the screen and not minimised: a decryption started there
// reports there, and a box over the main window alone would stand behind the chooser;
// otherwise over the main window. The About box belongs to no window.
BoxOwner OwnerOfBox(BoxKind kind, BoxOwner openedFrom, ChooserState chooser);

// The caption of the program's boxes: the program file's name up to its first dot.
std::u16string TitleOfProgramFile(const std::filesystem::path& programFile);

}  // namespace yanzhou::forms
