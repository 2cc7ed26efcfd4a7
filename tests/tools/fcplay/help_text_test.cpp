// fcplay's help and file name extensions: the help offers the --out formats of the build at hand
// and no other (a build with WAV alone gives examples that write WAV), and extensions are found
// in any case, in names outside ASCII, and only in the file's own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fcplay/file_extension.h"
#include "tools/fcplay/help_text.h"

namespace fcplay::test {
namespace {

TEST(FcplayHelp, OffersTheFormatsOfTheBuildAndNoOther) {
  const OutFormat wav{".wav", "WAV", 0, 0, "every sample kept"};
  const OutFormat flac{".flac", "FLAC", 0, 0, "every sample kept"};
  const OutFormat opus{".opus", "Opus", 0, 48'000, "lossy, always 48,000 Hz"};
  struct Case {
    std::vector<OutFormat> formats;
    std::vector<const char*> said, not_said;
  };
  const Case cases[] = {
      {{wav}, {".wav (WAV, every sample kept)", "fcplay --out song.wav song.fc14", "(.wav)"},
       {"flac", "FLAC", "ogg", "Opus", "48000 Hz, smooth"}},
      {{wav, flac, opus},
       {".wav (WAV, every sample kept), .flac (FLAC, every sample kept) or .opus (Opus, lossy",
        "fcplay --out song.flac song.fc14", "Opus files are rendered straight at 48000 Hz",
        "(.wav .flac .opus)"},
       {"--out song.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formats.size());
    // The text as read, its lines joined (the wrapping is not what is tested).
    std::string help;
    for (const char ch : help_footer(c.formats) + "\n" + out_option_text(c.formats))
      if (ch != ' ' && ch != '\n') help += ch;
      else if (!help.empty() && help.back() != ' ') help += ' ';
    for (const char* text : c.said) EXPECT_NE(help.find(text), std::string::npos) << text;
    for (const char* text : c.not_said) EXPECT_EQ(help.find(text), std::string::npos) << text;
  }
}

TEST(FcplayHelp, ExtensionsAreTheFileNamesOwnInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"song.FC14", ".fc14"}, {"Zürich ♪.WAV", ".wav"}, {"dir.d/song", ""},
      {"a/b.tar.GZ", ".gz"},  {".hidden", ""},          {"Ελληνικά/日本語.Fcs", ".fcs"}};
  for (const auto& [path, extension] : cases) EXPECT_EQ(lower_extension(path), extension) << path;
}

}  // namespace
}  // namespace fcplay::test
