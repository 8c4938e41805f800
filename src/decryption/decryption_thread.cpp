#include "decryption/decryption_thread.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <variant>

#include "cipher/my_secret.h"
#include "decryption/code_number_slots.h"
#include "platform/code_page.h"
#include "platform/io_error.h"
#include "platform/record_file.h"
#include "platform/text.h"
#include "seal/sealed_file.h"
#include "seal/sealed_folder.h"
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

RunOutcome RefuseWith(WorkerOperations& operations, const std::u16string& text) {
  operations.Message(text);
  return RunOutcome::Refused(platform::Utf16ToUtf8(text));
}

RunOutcome RefuseNotRegularFile(WorkerOperations& operations, const std::string& path) {
  return RefuseWith(operations, NotRegularFileText(path));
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

// No folder the program writes holds more than this in Data.dat: the longest text it encrypts
// has no more code units, and each unit, a line break's two included, is one record.
std::u16string TooLargeText(const std::string& path, std::uint64_t size) {
  return u"解密文件" + platform::PathToText(path) + u"有" +
         platform::DecimalText(static_cast<long long>(size)) +
         u"字节，超出了加密结果可能的大小，该文件已损坏，解密失败";
}

// What reading Data.dat came to: the text rebuilt, and what stopped it short.
struct DataReading {
  std::u16string text;
  std::optional<std::string> readFailure;  // a read failed after the file opened
  std::optional<std::u16string> refusal;   // no regular file, or more than a folder holds
};

// Reads and decodes Data.dat; the caller holds DecryptDataLock and tells what is to be told
// once it has let go of it. A file larger than any the program writes is refused before it is
// read, and one that grows past that while it is read as soon as it does. Throws IoError when
// the file cannot be opened.
DataReading ReadDataFile(const std::string& path, const Decoder& decoder,
                         WorkerOperations& operations) {
  DataReading reading;
  std::optional<platform::RecordFileReader> data;
  try {
    data.emplace(path);
  } catch (const platform::NotRegularFileError& error) {
    reading.refusal = NotRegularFileText(error.Path());
    return reading;
  }
  if (data->SizeWhenOpened() / TDataRecord::kSize > kMostDataRecords) {
    reading.refusal = TooLargeText(path, data->SizeWhenOpened());
    return reading;
  }
  try {
    std::array<std::uint8_t, TDataRecord::kSize> record{};
    for (std::uint64_t count = 0; data->ReadRecord(record); ++count) {
      if (count == kMostDataRecords) {
        reading.refusal = TooLargeText(path, (count + 1) * TDataRecord::kSize);
        return reading;
      }
      operations.AdvanceProgress();
      decoder.Append(TDataRecord::ReadFrom(record.data()), reading.text);
    }
  } catch (const platform::IoError& error) {
    reading.readFailure = error.what();
  }
  return reading;
}

// The same from Data.dat's bytes in memory, which came out of the file `path`.
DataReading DataFromBytes(std::span<const std::uint8_t> bytes, const std::string& path,
                          const Decoder& decoder, WorkerOperations& operations) {
  DataReading reading;
  const std::size_t records = bytes.size() / TDataRecord::kSize;
  if (records > kMostDataRecords) {
    reading.refusal = TooLargeText(path, bytes.size());
    return reading;
  }
  for (std::size_t i = 0; i < records; ++i) {
    operations.AdvanceProgress();
    decoder.Append(TDataRecord::ReadFrom(bytes.data() + i * TDataRecord::kSize), reading.text);
  }
  return reading;
}

// Where a run's three files come from: a folder, or the bytes a sealed file held. Each read
// throws IoError as the files' own reading does.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual std::optional<TSelectRecord> Select() const = 0;
  virtual ArrInteger Encode() const = 0;
  virtual DataReading Data(const Decoder& decoder, WorkerOperations& operations) const = 0;
};

class FolderFiles final : public FileSource {
 public:
  explicit FolderFiles(const ResultFilePaths& paths) : paths_(paths) {}
  std::optional<TSelectRecord> Select() const override { return ReadSelectFile(paths_.select); }
  ArrInteger Encode() const override { return ReadEncodeFile(paths_.encode); }
  DataReading Data(const Decoder& decoder, WorkerOperations& operations) const override {
    return ReadDataFile(paths_.data, decoder, operations);
  }

 private:
  const ResultFilePaths& paths_;
};

class MemoryFiles final : public FileSource {
 public:
  MemoryFiles(const ResultFileBytes& files, const std::string& sealedPath)
      : files_(files), sealedPath_(sealedPath) {}
  std::optional<TSelectRecord> Select() const override { return SelectRecordOf(files_.select); }
  ArrInteger Encode() const override { return CodeNumbersOf(files_.encode); }
  DataReading Data(const Decoder& decoder, WorkerOperations& operations) const override {
    return DataFromBytes(files_.data, sealedPath_, decoder, operations);
  }

 private:
  const ResultFileBytes& files_;
  const std::string& sealedPath_;
};

// From the three files to the text shown, each read under its own lock.
RunOutcome DecodeFiles(const TMyThreadDecode::Shared& shared, platform::AnsiCodec& codec,
                       const FileSource& files) {
  WorkerOperations& operations = *shared.operations;
  DecryptionLocks& locks = *shared.locks;
  std::optional<TSelectRecord> select;
  ArrInteger codeNumbers;
  try {
    {
      const std::lock_guard selectLock(locks.DecryptSelectLock);
      select = files.Select();
    }
    if (!select) {
      operations.Message(std::u16string(kNoSelectRecordText));
      return RunOutcome::Refused(platform::Utf16ToUtf8(kNoSelectRecordText));
    }
    const std::lock_guard encodeLock(locks.DecryptEncodeLock);
    codeNumbers = files.Encode();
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
  const Decoder decoder{secret, slots, codec};
  DataReading reading;
  try {
    const std::lock_guard dataLock(locks.DecryptDataLock);
    reading = files.Data(decoder, operations);
  } catch (const platform::IoError& error) {
    return RunOutcome::Failed(error.what());
  }
  if (reading.refusal) return RefuseWith(operations, *reading.refusal);
  operations.ShowDecryptedText(reading.text);
  if (reading.readFailure) return RunOutcome::Failed(*reading.readFailure);
  operations.Message(std::u16string(kDecryptedText));
  return RunOutcome::Done();
}

RunOutcome RefuseCodePage(WorkerOperations& operations) {
  return Refuse(operations, u"系统代码页%d不受支持，解密失败", platform::SystemAnsiCodePage());
}

// Sealed.dat opened, or why not: what the run is to end with.
std::variant<ResultFileBytes, RunOutcome> OpenSealed(const TMyThreadDecode::Shared& shared,
                                                     const SealedFolder& sealed,
                                                     const std::string& path) {
  WorkerOperations& operations = *shared.operations;
  if (seal::HoldsPlainFile(sealed.folder)) {
    return RefuseWith(operations, std::u16string(kMixedFolderText));
  }
  std::vector<std::uint8_t> bytes;
  try {
    const std::lock_guard dataLock(shared.locks->DecryptDataLock);
    bytes = seal::ReadSealedFile(path);
  } catch (const platform::NotRegularFileError& error) {
    return RefuseNotRegularFile(operations, error.Path());
  } catch (const platform::IoError& error) {
    return RunOutcome::Failed(error.what());
  }
  std::variant<ResultFileBytes, seal::NotOpened> opened;
  try {
    opened = seal::OpenSealedFile(bytes, *sealed.passphrase);
  } catch (const std::runtime_error& error) {
    return RefuseWith(operations,
                      std::u16string(kKeyNotDerivedText) + platform::PathToText(error.what()));
  }
  if (auto* refused = std::get_if<seal::NotOpened>(&opened)) {
    if (refused->newerVersion) return Refuse(operations, kNewerSealPattern, *refused->newerVersion);
    return RefuseWith(operations, std::u16string(kSealRefusedText));
  }
  return std::move(std::get<ResultFileBytes>(opened));
}

// Starts `run` on a worker of its own. Memory that runs out ends it with the program's
// sentence: what the run held is freed by then, which leaves memory for the box.
template <typename Run>
std::shared_future<RunOutcome> StartDecryption(const TMyThreadDecode::Shared& shared,
                                               Run run) noexcept {
  try {
    return StartDetachedWorker([operations = shared.operations, run = std::move(run)] {
      try {
        return run();
      } catch (const std::bad_alloc&) {
        return RefuseWith(*operations, std::u16string(kOutOfMemoryText) + u"，解密失败");
      }
    });
  } catch (...) {
    return {};  // not even the memory to start: NotStartedReason says so
  }
}

}  // namespace

std::shared_future<RunOutcome> TMyThreadDecode::Create(Shared shared,
                                                       ResultFilePaths paths) noexcept {
  return StartDecryption(shared,
                         [shared, paths = std::move(paths)] { return Execute(shared, paths); });
}

RunOutcome TMyThreadDecode::Execute(const Shared& shared, const ResultFilePaths& paths) {
  WorkerOperations& operations = *shared.operations;
  std::optional<platform::AnsiCodec> codec = platform::OpenSystemAnsiCodec();
  if (!codec) return RefuseCodePage(operations);
  if (const std::string* path = FirstNotRegularFile(paths)) {
    return RefuseNotRegularFile(operations, *path);
  }
  return DecodeFiles(shared, *codec, FolderFiles(paths));
}

std::shared_future<RunOutcome> TMyThreadDecode::CreateSealed(Shared shared,
                                                             SealedFolder sealed) noexcept {
  return StartDecryption(
      shared, [shared, sealed = std::move(sealed)] { return ExecuteSealed(shared, sealed); });
}

RunOutcome TMyThreadDecode::ExecuteSealed(const Shared& shared, const SealedFolder& sealed) {
  std::optional<platform::AnsiCodec> codec = platform::OpenSystemAnsiCodec();
  if (!codec) return RefuseCodePage(*shared.operations);
  const std::string path = seal::SealedFilePath(sealed.folder);
  std::variant<ResultFileBytes, RunOutcome> opened = OpenSealed(shared, sealed, path);
  if (auto* outcome = std::get_if<RunOutcome>(&opened)) return std::move(*outcome);
  return DecodeFiles(shared, *codec, MemoryFiles(std::get<ResultFileBytes>(opened), path));
}

}  // namespace yanzhou
