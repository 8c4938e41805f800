#pragma once

#include <QString>
#include <string>
#include <string_view>

// Text between Qt and the rest of the program, which keeps text as UTF-16 code units and
// paths in the platform's file-name bytes.
namespace yanzhou::ui {

std::u16string ToU16(const QString& text);
QString FromU16(std::u16string_view text);

// A path in the platform's file-name bytes, and back.
std::string ToPath(const QString& folder);
QString FromPath(const std::string& path);

}  // namespace yanzhou::ui
