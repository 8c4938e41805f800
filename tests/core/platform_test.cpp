/*
 * Checks the code page, UTF-8, path, folder and record-file functions against fixed tables and
 * against files written on the spot. The file tests work in a TempFolder of their own, write a
 * known byte pattern and compare what the reader gives back with it. Two tests change state of the
 * whole process, the pinned code page and the file-size limit, and put it back before they end.
 * Where Windows and Linux differ, the expected result or the whole test is chosen by _WIN32.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text_windows.h"
#else
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/claimed_folder.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/text.h"
#include "support/recording_operations.h"
#include "support/temp_folder.h"

namespace yanzhou::platform {
namespace {

using yanzhou::testing::TempFolder;

// The length goes along with the pointer, so zero bytes in the pattern do not end the content
// early.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  yanzhou::testing::WriteFileBytes(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(AnsiCodePageForLocale, MapsLocalesAsWindowsDoes) {
  // The encoding after the dot does not decide: ru_RU.KOI8-R still gives 1251. Unknown or neutral
  // locales, the empty one and a bare "zh" fall back to 936.
  const std::vector<std::pair<const char*, int>> cases = {
      {"zh_CN.UTF-8", 936},
      {"zh_SG", 936},
      {"zh_TW.UTF-8", 950},
      {"zh_HK", 950},
      {"zh_MO", 950},
      {"ja_JP.UTF-8", 932},
      {"ko_KR", 949},
      {"th_TH", 874},
      {"vi_VN", 1258},
      {"pl_PL", 1250},
      {"cs_CZ", 1250},
      {"ru_RU.KOI8-R", 1251},
      {"uk_UA", 1251},
      {"en_US.UTF-8", 1252},
      {"de_DE@euro", 1252},
      {"fr_FR", 1252},
      {"el_GR", 1253},
      {"tr_TR", 1254},
      {"az_AZ", 1254},
      {"he_IL", 1255},
      {"ar_EG", 1256},
      {"fa_IR", 1256},
      {"ur_PK", 1256},
      {"lt_LT", 1257},
      {"lv_LV", 1257},
      {"et_EE", 1257},
      {"C", 936},
      {"POSIX", 936},
      {"", 936},
      {"C.UTF-8", 936},
      {"xx_YY", 936},
      {"zh", 936},
      // A script modifier counts where Windows has the language in both scripts.
      {"sr_RS", 1251},
      {"sr_RS@latin", 1250},
      {"sr_RS.UTF-8@latin", 1250},
      {"sr@latin", 1250},
      {"sr_ME", 1251},
      {"uz_UZ", 1254},
      {"uz_UZ@cyrillic", 1251},
      {"uz_UZ.UTF-8@cyrillic", 1251},
      {"bs_BA", 1250},
      {"bs_BA@cyrillic", 1251},
      {"be_BY@latin", 1251},
      {"ca_ES@valencia", 1252},
      {"de_DE.UTF-8@euro", 1252},
      {"tt_RU@iqtelif", 1251},
  };
  for (const auto& [locale, codePage] : cases)
    EXPECT_EQ(AnsiCodePageForLocale(locale), codePage) << locale;
}

TEST(SystemAnsiCodePage, CanBePinnedAndReleased) {
  // The pin holds for the whole process; setting 0 releases it, so later tests do not run under
  // 1252.
  SetSystemAnsiCodePage(1252);
  EXPECT_EQ(SystemAnsiCodePage(), 1252);
  SetSystemAnsiCodePage(0);
#ifdef _WIN32
  EXPECT_EQ(SystemAnsiCodePage(), static_cast<int>(GetACP()));  // the system's own
#else
  EXPECT_EQ(SystemAnsiCodePage(), 936);  // the tests' pinned locale is C.UTF-8
#endif
}

TEST(AnsiCodec, SupportsTheWindowsCodePagesOnly) {
  // 65001 is UTF-8, the one entry here that is not a legacy code page.
  for (const int codePage :
       {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001}) {
    EXPECT_TRUE(IsSupportedCodePage(codePage)) << codePage;
  }
  // Code pages a converter exists for, but which Windows never has as its ANSI code page:
  // UTF-16, UTF-7, the OEM pages, ISO 8859, US-ASCII, EBCDIC, Mac.
  for (const int codePage : {0, -1, 12345, 65001 + 100000, 1200, 1201, 65000, 437, 850, 866, 28591,
                             20127, 37, 10000, 1259, 873}) {
    EXPECT_FALSE(IsSupportedCodePage(codePage)) << codePage;
    // Braces are needed: AnsiCodec(codePage) as a statement would declare a new variable named
    // codePage instead of converting the number.
    EXPECT_THROW(AnsiCodec{codePage}, std::invalid_argument) << codePage;
  }
  EXPECT_THROW(AnsiCodec(4242), std::invalid_argument);
}

struct Conversion {
  int codePage;
  char16_t unit;
  // A std::string, as the bytes may hold a zero: the case for u'\0' expects one zero byte, which a
  // plain literal would turn into an empty string.
  std::string bytes;
  // Whether the unit survives the way to bytes and back. The units that do not are expected to
  // come out as "?".
  bool carriesUnchanged;
};

TEST(AnsiCodec, ConvertsAsTheSystemDoes) {
  const std::vector<Conversion> cases = {
      {936, u'1', "1", true},
      {936, u'\r', "\r", true},
      {936, u'\uFF0C', "\xA3\xAC", true},
      {936, u'\u3000', "\xA1\xA1", true},
      {936, u'\u4E2D', "\xD6\xD0", true},
      {936, u'\u20AC', "\x80", true},
      {936, u'\u0E01', "?", false},  // Thai is not in the Chinese code page
      {936, u'\xD83D', "?", false},  // a surrogate half
      {936, u'\0', std::string(1, '\0'), true},
      {1252, u'\u00E9', "\xE9", true},
      {1252, u'\u4E2D', "?", false},
      {1252, u'\u3000', "?", false},
      {1252, u'\u0100', "?", false},  // no best fit to "A" passes as exact
      {932, u'\uFF0C', "\x81\x43", true},
      {932, u'\x1A', "\x1A", true},  // control codes keep their bytes in every code page
      {932, u'\x1C', "\x1C", true},
      {932, u'\x7F', "\x7F", true},
  };
  for (const Conversion& c : cases) {
    AnsiCodec codec(c.codePage);
    // The unit is printed as a number, since a surrogate half or control code has no readable
    // form.
    EXPECT_EQ(codec.FromUnicode(c.unit), c.bytes) << c.codePage << " " << int{c.unit};
    EXPECT_EQ(codec.CarriesUnchanged(c.unit), c.carriesUnchanged)
        << c.codePage << " " << int{c.unit};
    // A replaced unit cannot be read back: its "?" would return as a question mark, not as the
    // unit.
    if (c.carriesUnchanged) {
      EXPECT_EQ(codec.ToUnicode(c.bytes), std::u16string(1, c.unit));
    }
  }
}

TEST(AnsiCodec, ReadsBackOneOrTwoCharacters) {
  AnsiCodec codec(936);
  EXPECT_EQ(codec.ToUnicode("ab"), u"ab");
  EXPECT_EQ(codec.ToUnicode("\xA3\xAC"), u"\uFF0C");
  EXPECT_EQ(codec.ToUnicode(""), u"");
  EXPECT_EQ(codec.ToUnicode("\xD6\xD0\xCE\xC4"), u"\u4E2D\u6587");
  // 0xA3 is a lead byte without its second byte. Only the number of units is pinned, not which
  // unit comes out.
  EXPECT_EQ(codec.ToUnicode("\xA3").size(), 1u);  // half a character still gives something
}

TEST(Utf8, ConvertsStrictly) {
  // The last four bytes are one character beyond U+FFFF, so they become two UTF-16 units, a
  // surrogate pair.
  EXPECT_EQ(Utf8ToUtf16("a\xE4\xB8\xAD\xF0\x9F\x98\x80"), std::u16string(u"a\u4E2D\U0001F600"));
  // In order: a byte UTF-8 never uses, an overlong zero, a character cut short, an encoded
  // surrogate, a value above U+10FFFF, and a continuation byte with no lead.
  for (const char* bad :
       {"\xFF", "\xC0\x80", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
    EXPECT_FALSE(Utf8ToUtf16(bad).has_value()) << bad;
  }
  EXPECT_EQ(Utf16ToUtf8(u"\u4E2D\U0001F600"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
  // This direction does not refuse: a lone surrogate half becomes U+FFFD, the replacement
  // character.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(JoinPath, ConcatenatesWithoutNormalising) {
  const std::string separator(1, kPathSeparator);
  EXPECT_EQ(JoinPath("top", "CrypteResult"), "top" + separator + "CrypteResult");
  // The separator is added whatever the first part is, so a root gets two and an empty first part
  // yields a path that starts with one.
  EXPECT_EQ(JoinPath(separator, "CrypteResult"), separator + separator + "CrypteResult");
  EXPECT_EQ(JoinPath("", "Data.dat"), separator + "Data.dat");
}

TEST(Folders, CountsFoldersWithHiddenOnesButNoFiles) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "Result_1");
  std::filesystem::create_directory(folder / ".hidden");
#ifdef _WIN32
  // A leading dot hides nothing on Windows; the attribute does.
  ASSERT_NE(SetFileAttributesW(WideFromUtf8(folder / ".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
#endif
  std::filesystem::create_directory(folder / "old");
  // Only the direct children count: Result_1, .hidden and old make 3, while old/deeper and
  // file.txt add nothing.
  std::filesystem::create_directories(folder / "old/deeper");
  yanzhou::testing::WriteFileBytes(folder / "file.txt", "x");
#ifdef _WIN32
  // Making a link needs a privilege on Windows, and Wine makes none at all.
  EXPECT_EQ(CountSubfolders(folder.Path()), 3);
#else
  // A link to a folder counts as a folder, which makes the fourth.
  std::filesystem::create_directory_symlink(folder / "old", folder / "link-to-folder");
  EXPECT_EQ(CountSubfolders(folder.Path()), 4);
#endif
  // A folder that cannot be listed throws instead of counting as 0, which would look like an empty
  // one.
  EXPECT_THROW(CountSubfolders(folder / "missing"), IoError);
}

// An entry whose type cannot be checked is no folder; it never makes the listing fail, or
// every later encryption would fail with it.
TEST(Folders, CountsNoFolderForAnEntryWhoseTypeCannotBeChecked) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no links; Windows gives every entry's type with the listing";
#else
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> make;
  };
  const std::vector<Case> cases = {
      {"a link to nothing", [](auto& f) { std::filesystem::create_symlink(f / "gone", f / "z"); }},
      {"a link to itself", [](auto& f) { std::filesystem::create_symlink(f / "z", f / "z"); }},
      {"two links in a loop",
       [](auto& f) {
         // z points to y and y back to z, so following either never reaches an entry.
         std::filesystem::create_symlink(f / "y", f / "z");
         std::filesystem::create_symlink(f / "z", f / "y");
       }},
      {"a link through a file",
       [](auto& f) { std::filesystem::create_symlink(f / "file.txt/x", f / "z"); }},
  };
  for (const Case& c : cases) {
    // A new folder for each case, because the cases reuse the names z and file.txt.
    TempFolder folder;
    std::filesystem::create_directory(folder / "Result_1");
    yanzhou::testing::WriteFileBytes(folder / "file.txt", "x");
    c.make(folder);
    // Starts at a value no count can have, so a call that throws also fails the comparison below.
    int count = -1;
    EXPECT_NO_THROW(count = CountSubfolders(folder.Path())) << c.what;
    // Only Result_1 counts; neither the file nor the broken links do.
    EXPECT_EQ(count, 1) << c.what;
  }
#endif
}

TEST(Folders, CreateOneLevelAndTellWhatIsThere) {
  TempFolder folder;
  std::error_code error;
  EXPECT_EQ(CreateFolder(folder / "a", error), FolderCreation::Created);
  EXPECT_EQ(CreateFolder(folder / "a", error), FolderCreation::AlreadyThere);
  yanzhou::testing::WriteFileBytes(folder / "file", "");
  // AlreadyThere says only that the name is taken, even by a file. EnsureFolder below is what
  // tells a folder from a file.
  EXPECT_EQ(CreateFolder(folder / "file", error), FolderCreation::AlreadyThere);
  // The parent x does not exist, and only one level is ever made, so this fails and sets the
  // error. The error is checked at once because the later calls reuse the variable.
  EXPECT_EQ(CreateFolder(folder / "x/y", error), FolderCreation::Failed);
  EXPECT_TRUE(error);
  EXPECT_TRUE(EnsureFolder(folder / "a", error));
  EXPECT_TRUE(EnsureFolder(folder / "b", error));
  EXPECT_FALSE(EnsureFolder(folder / "file", error));
  EXPECT_TRUE(FolderExists(folder / "b"));
  EXPECT_FALSE(FolderExists(folder / "file"));
}

TEST(RecordFile, ReadsWholeRecordsOnly) {
  TempFolder folder;
  const std::string path = folder / "records";
  // Ten bytes are two records of four and two bytes left over, which are never handed out.
  WriteBytes(path, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

  RecordFileReader reader(path);
  std::array<std::uint8_t, 4> record{};
  ASSERT_TRUE(reader.ReadRecord(record));
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  ASSERT_TRUE(reader.ReadRecord(record));
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
  EXPECT_FALSE(reader.ReadRecord(record));
  // Asking again after the end still gives false.
  EXPECT_FALSE(reader.ReadRecord(record));
}

TEST(RecordFile, ReadsRecordsAcrossItsBuffer) {
  TempFolder folder;
  const std::string path = folder / "big";
  // 200003 bytes are 25000 records of eight and three bytes over, so the loop must stop at 200000.
  std::vector<std::uint8_t> bytes(200003);
  // 7 is odd, so the pattern repeats only after 256 bytes; a record taken from a slightly wrong
  // offset would not match.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  WriteBytes(path, bytes);
  RecordFileReader reader(path);
  std::array<std::uint8_t, 8> record{};
  std::size_t at = 0;
  while (reader.ReadRecord(record)) {
    ASSERT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + long(at)));
    at += 8;
  }
  EXPECT_EQ(at, 200000u);
}

// Many records at once give the same records as one at a time, wherever the file ends and
// however much was read before.
TEST(RecordFile, ReadsManyRecordsAtOnceAsOneByOne) {
  TempFolder folder;
  struct Case {
    std::size_t fileSize;
    std::size_t readFirst;  // records read one at a time first
    std::size_t asked;      // records asked for at once
  };
  // The sizes lie around whole records: 83932 is exactly 20983 records of four, and 83935 has
  // three bytes more. With {7, 1, 10}, one record is read first and the three bytes left give none
  // at once.
  const std::vector<Case> cases = {
      {0, 0, 10},        {3, 0, 10},         {4, 0, 10},
      {7, 1, 10},        {83935, 0, 20983},  {83932, 0, 20983},
      {83932, 5, 20983}, {100003, 3, 20983}, {200003, 20000, 30000},
      {65541, 0, 20000},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "records";
    std::vector<std::uint8_t> bytes(c.fileSize);
    // The added 1 makes the first byte nonzero, so it differs from the zeroed buffers it is
    // compared with.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
    WriteBytes(path, bytes);

    RecordFileReader reader(path);
    std::array<std::uint8_t, 4> record{};
    std::size_t at = 0;
    // The count is tested before the read. The other way round, one more record would be taken
    // from the file without being added to `at`.
    for (std::size_t i = 0; i < c.readFirst && reader.ReadRecord(record); ++i) at += 4;
    // Three bytes more than the records need: the room left over is too small for a record and
    // must not be counted as one.
    std::vector<std::uint8_t> many(c.asked * 4 + 3);
    const std::size_t count = reader.ReadRecords(many, 4);
    // Whichever runs out first, the request or the file. For {83932, 5, 20983}, 20 bytes are gone,
    // so 83912 / 4 = 20978 records come back.
    const std::size_t expected = std::min(c.asked, (c.fileSize - at) / 4);
    ASSERT_EQ(count, expected) << c.fileSize;
    EXPECT_TRUE(std::equal(many.begin(), many.begin() + long(count * 4), bytes.begin() + long(at)))
        << c.fileSize;
    at += count * 4;
    // And on one at a time from where it stopped, to the last whole record.
    while (reader.ReadRecord(record)) {
      ASSERT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + long(at))) << c.fileSize;
      at += 4;
    }
    // Dividing and multiplying again drops the partial record: 83935 gives 83932.
    EXPECT_EQ(at, c.fileSize / 4 * 4) << c.fileSize;
  }
}

// The reading buffer is sized to the file as it was opened; what is added to it later is
// read all the same, at once or a record at a time.
TEST(RecordFile, ReadsWhatWasAddedAfterOpening) {
  TempFolder folder;
  for (const std::size_t sizeAtOpening : {std::size_t{8}, std::size_t{5000}, std::size_t{70000}}) {
    for (const bool manyAtOnce : {false, true}) {
      const std::string path = folder / "growing";
      std::vector<std::uint8_t> bytes(sizeAtOpening + 100003);
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
      // Only the first part is written now; the other 100003 bytes follow once the reader is open.
      WriteBytes(path, {bytes.begin(), bytes.begin() + long(sizeAtOpening)});

      RecordFileReader reader(path);
      EXPECT_EQ(reader.SizeWhenOpened(), sizeAtOpening);
      {
        // The block ends the stream's life, which flushes and closes it. Otherwise the last bytes
        // could still sit in its buffer when the reader looks for them.
        std::ofstream more(path, std::ios::binary | std::ios::app);
        more.write(reinterpret_cast<const char*>(bytes.data() + sizeAtOpening),
                   static_cast<std::streamsize>(bytes.size() - sizeAtOpening));
        ASSERT_TRUE(more.good());
      }
      std::vector<std::uint8_t> read;
      std::array<std::uint8_t, 8> record{};
      if (manyAtOnce) {
        // There is room for one record more than the file can fill, so the count is limited by the
        // file and not by the buffer. The second resize then cuts the buffer to what was read.
        read.resize(bytes.size() + 8);
        read.resize(reader.ReadRecords(read, 8) * 8);
      } else {
        while (reader.ReadRecord(record)) read.insert(read.end(), record.begin(), record.end());
      }
      // Opened at 8 bytes, the file grows to 100011, which holds 12501 whole records or 100008
      // bytes.
      EXPECT_EQ(read.size(), bytes.size() / 8 * 8) << sizeAtOpening << " " << manyAtOnce;
      EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin()))
          << sizeAtOpening << " " << manyAtOnce;
    }
  }
}

TEST(RecordFile, ReportsWhatCannotBeOpenedOrWritten) {
  TempFolder folder;
  // The constructor itself throws, so a missing file cannot pass for one without records.
  EXPECT_THROW(RecordFileReader(folder / "missing"), IoError);
  EXPECT_THROW(RecordFileReader(folder.Path()), IoError);  // a folder is no record file
}

// A write that runs into the file-size limit fails loudly instead of leaving a short file.
TEST(RecordFile, FailsLoudlyAtTheFileSizeLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no per-process file-size limit to run into";
#else
  TempFolder folder;
  // By default this signal ends the process. Ignored, it lets the write fail with an error, which
  // the writer can turn into an IoError.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered. The hard limit stays, since a process without privileges could
  // not raise it again.
  const rlimit small{100, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const std::optional<ClaimedFolder> claimed = ClaimedFolder::Claim(folder / "claimed");
  ASSERT_TRUE(claimed);
  RecordFileWriter writer(*claimed, "limited");
  // 1000 bytes cannot fit under the limit of 100. EXPECT rather than ASSERT, so that the limit is
  // restored even if this check fails.
  EXPECT_THROW(writer.Write(std::vector<std::uint8_t>(1000)), IoError);
  // The limit holds for the whole process; left in place, it would break later tests that write
  // larger files.
  setrlimit(RLIMIT_FSIZE, &limit);
#endif
}

}  // namespace
}  // namespace yanzhou::platform
