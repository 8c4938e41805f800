#include "cli/passphrase.h"

#include <string_view>

#include "cli/console_output.h"
#include "platform/text.h"

namespace yanzhou::cli {
namespace {

PassphraseReading Refusal(std::string text) {
  return {std::nullopt, std::move(text)};
}

// A string's own bytes, wiped before it is freed.
struct WipedString {
  std::string text;
  ~WipedString() { seal::WipeBytes(text.data(), text.size()); }
};

}  // namespace

PassphraseReading PassphraseFromLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) return Refusal("口令不能为空");
  if (line.size() > kMostPassphraseBytes) {
    return Refusal("口令超过" + std::to_string(kMostPassphraseBytes) + "字节");
  }
  std::optional<std::u16string> check = platform::Utf8ToUtf16(line);
  if (!check) return Refusal("口令不是UTF-8文本");
  seal::WipeBytes(check->data(), check->size() * sizeof(char16_t));
  return {
      seal::SecretBytes::CopyOf({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()}),
      {}};
}

PassphraseReading ReadPassphraseFile(const std::string& path) {
  // The first line and its line break are all that is read when the file has more.
  InputBytes input = ReadInputFile(path, kMostPassphraseBytes + 2);
  const WipedString bytes{std::move(input.bytes)};
  if (input.failure) return Refusal("口令文件" + path + "无法读取：" + *input.failure);
  const std::string_view text = bytes.text;
  return PassphraseFromLine(text.substr(0, text.find('\n')));
}

}  // namespace yanzhou::cli
