// fcplay's help and file name extensions: the help offers the --out formats of the build at hand
// and no other, and extensions are found in any case, in names outside ASCII, and only in the
// file's own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fcplay/file_extension.h"
#include "tools/fcplay/help_text.h"

namespace fcplay::test {
namespace {

TEST(FcplayHelp, OffersTheFormatsOfTheBuildAndNoOther) {
  const OutFormat wav{".wav", "WAV", 0, 0};
  const OutFormat flac{".flac", "FLAC", 0, 0};
  const OutFormat opus{".opus", "Opus", 0, 48'000};
  struct Case {
    std::vector<OutFormat> formats;
    std::vector<const char*> said, not_said;
  };
  const Case cases[] = {
      {{wav}, {"--out FILE MODULE render to FILE in its extension's format (.wav)", "(.wav)"},
       {"flac", "FLAC", "ogg", "opus", "Opus"}},
      {{wav, flac, opus}, {"format (.wav .flac .opus)"}, {"ogg", "Ogg"}},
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
