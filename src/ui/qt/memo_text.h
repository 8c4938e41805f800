#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace yanzhou::ui {

class Memo;

// A text box's whole text as a Windows memo gives it: CR LF between lines, and after the last
// line only where the text itself ends with a line break.
QString MemoText(const Memo& memo);

std::u16string ToU16(const QString& text);
QString FromU16(std::u16string_view text);

// A path in the platform's file-name bytes, and back.
std::string ToPath(const QString& folder);
QString FromPath(const std::string& path);

}  // namespace yanzhou::ui
