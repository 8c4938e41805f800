#include "decryption/decryption_thread.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cipher/my_secret.h"
#include "decryption/code_number_slots.h"
#include "platform/code_page.h"
#include "platform/io_error.h"
#include "platform/record_file.h"
#include "platform/text.h"
#include "workeroperations/detached_worker.h"

namespace yanzhou {
namespace {

RunOutcome Refuse(WorkerOperations& operations, std::u16string_view pattern, int number) {
  operations.MessageWithNumber(std::u16string(pattern), number);
  return RunOutcome::Refused(platform::Utf16ToUtf8(FormatWithNumber(pattern, number)));
}

// Anything but a regular file is refused before it is opened: a FIFO would wait for a
// writer for ever, a device such as /dev/zero would never end, a folder is no file.
std::u16string NotRegularFileText(const std::string& path) {
  return u"解密文件" + platform::PathToText(path) + u"不是普通文件，解密失败";
}

RunOutcome RefuseNotRegularFile(WorkerOperations& operations, const std::string& path) {
  const std::u16string text = NotRegularFileText(path);
  operations.Message(text);
  return RunOutcome::Refused(platform::Utf16ToUtf8(text));
}

const std::string* FirstNotRegularFile(const ResultFilePaths& paths) {
  for (const std::string* path : {&paths.select, &paths.encode, &paths.data}) {
    if (platform::IsThereButNotRegularFile(*path)) return path;
  }
  return nullptr;
}

struct Decoder {
  const TMySecret& secret;
  CodeNumberSlots& slots;
  platform::AnsiCodec& codec;

  void Append(const TDataRecord& record, std::u16string& text) const {
    if (record.CodeNumber == -1) {
      text += codec.ToUnicode(record.RawText.Bytes());
    } else if (const std::optional<int> slot = slots.LowestSlotOf(record.CodeNumber)) {
      text += secret.Code[static_cast<std::size_t>(*slot)];
    }
  }
};

}  // namespace

std::shared_future<RunOutcome> TMyThreadDecode::Create(Shared shared, ResultFilePaths paths) {
  return StartDetachedWorker(
      [shared = std::move(shared), paths = std::move(paths)] { return Execute(shared, paths); });
}

RunOutcome TMyThreadDecode::Execute(const Shared& shared, const ResultFilePaths& paths) {
  WorkerOperations& operations = *shared.operations;
  DecryptionLocks& locks = *shared.locks;
  std::optional<platform::AnsiCodec> codec = platform::OpenSystemAnsiCodec();
  if (!codec) {
    return Refuse(operations, u"系统代码页%d不受支持，解密失败", platform::SystemAnsiCodePage());
  }

  if (const std::string* path = FirstNotRegularFile(paths)) {
    return RefuseNotRegularFile(operations, *path);
  }

  std::optional<TSelectRecord> select;
  ArrInteger codeNumbers;
  try {
    {
      const std::lock_guard selectLock(locks.DecryptSelectLock);
      select = ReadSelectFile(paths.select);
    }
    if (!select) {
      operations.Message(std::u16string(kNoSelectRecordText));
      return RunOutcome::Refused(platform::Utf16ToUtf8(kNoSelectRecordText));
    }
    const std::lock_guard encodeLock(locks.DecryptEncodeLock);
    codeNumbers = ReadEncodeFile(paths.encode);
  } catch (const platform::NotRegularFileError& error) {  // it changed since it was looked at
    return RefuseNotRegularFile(operations, error.Path());
  } catch (const platform::IoError& error) {
    return RunOutcome::Failed(error.what());  // nothing shown yet, and nothing is
  }

  const TMySecret secret = TMySecret::Created(select->EncodeSelect);
  if (secret.Sn == 0) return Refuse(operations, kBadSelectorPattern, select->EncodeSelect);
  operations.SetProgressPosition(0);
  operations.SetProgressMaximum(std::max(select->longValue, 0));
  operations.MessageWithNumber(std::u16string(kLengthPattern), select->longValue);

  CodeNumberSlots slots(codeNumbers);
  const Decoder decoder{secret, slots, *codec};
  std::u16string text;
  std::optional<std::string> readFailure;
  std::optional<std::string> notRegularData;
  {
    const std::lock_guard dataLock(locks.DecryptDataLock);
    std::optional<platform::RecordFileReader> data;
    try {
      data.emplace(paths.data);
    } catch (const platform::NotRegularFileError& error) {
      notRegularData = error.Path();  // told once the lock is released
    } catch (const platform::IoError& error) {
      return RunOutcome::Failed(error.what());
    }
    try {
      std::array<std::uint8_t, TDataRecord::kSize> record{};
      while (data && data->ReadRecord(record)) {
        operations.AdvanceProgress();
        decoder.Append(TDataRecord::ReadFrom(record.data()), text);
      }
    } catch (const platform::IoError& error) {
      readFailure = error.what();
    }
  }

  if (notRegularData) return RefuseNotRegularFile(operations, *notRegularData);
  operations.ShowDecryptedText(text);
  if (readFailure) return RunOutcome::Failed(*readFailure);
  operations.Message(std::u16string(kDecryptedText));
  return RunOutcome::Done();
}

}  // namespace yanzhou
