// A Windows test program (built by the Windows build, run under Wine by resources_wine.sh): reads
// a program's resources back as Windows reads them. Its icon group 1 holds exactly the images of
// ICON.ico (the same sizes, each image's bytes the same) and loads as an icon; its version
// information gives VERSION as the file's and the product's version, with the four numbers
// beginning with VERSION's three; its manifest (resource 1 of type 24) names the program and asks
// for no more than the user's rights. One line per fault, exit code 1 when there is any.
// Resource types by number: 3 an icon image, 14 an icon group, 24 a manifest.
// Usage: resource_check.exe PROGRAM.exe VERSION ICON.ico
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int faults = 0;

void fault(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++faults;
}

std::wstring wide(const std::string& text) {
  std::wstring out(text.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(),
                                    static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
  return out;
}

std::string narrow(const wchar_t* text) {
  char out[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return out;
}

std::vector<std::uint8_t> resource(HMODULE module, LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return {bytes, bytes + SizeofResource(module, found)};
}

unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// The icon group against the .ico file: entry by entry, the size and the image's bytes.
void check_icon(HMODULE module, const std::string& ico_path) {
  std::ifstream in(ico_path, std::ios::binary);
  const std::vector<std::uint8_t> ico{std::istreambuf_iterator<char>(in), {}};
  const std::vector<std::uint8_t> group = resource(module, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1));
  if (ico.size() < 6 || group.size() < 6) return fault("no icon group 1, or no " + ico_path);
  const unsigned count = u16(ico, 4);
  if (u16(group, 4) != count || group.size() < 6 + 14 * count || ico.size() < 6 + 16 * count)
    return fault("the icon group holds " + std::to_string(u16(group, 4)) + " images, the .ico " +
                 std::to_string(count));
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * i, ico_entry = 6 + 16 * i;
    const unsigned size = ico[ico_entry] == 0 ? 256 : ico[ico_entry];
    const std::uint32_t bytes = u32(ico, ico_entry + 8), offset = u32(ico, ico_entry + 12);
    const std::vector<std::uint8_t> image =
        resource(module, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(u16(group, entry + 12)));
    if (group[entry] != ico[ico_entry] || offset + bytes > ico.size() ||
        image != std::vector<std::uint8_t>(ico.begin() + offset, ico.begin() + offset + bytes))
      fault("the icon's " + std::to_string(size) + "-pixel image is not the .ico's");
  }
  HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  if (icon == nullptr) fault("icon 1 does not load");
  else DestroyIcon(icon);
  std::printf("icon: %u images, as the .ico holds them\n", count);
}

void check_version(const std::wstring& program, const std::string& version) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  std::vector<std::uint8_t> info(size);
  if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data()))
    return fault("no version information");
  for (const wchar_t* key : {L"FileVersion", L"ProductVersion"}) {
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) ||
        narrow(text) != version)
      fault(narrow(key) + " is '" + (text ? narrow(text) : "") + "', not " + version);
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      fixed == nullptr)
    return fault("no fixed version numbers");
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  if (version.rfind(numbers, 0) != 0 ||
      (version.size() > numbers.size() && version[numbers.size()] != '-'))
    fault("the version numbers " + numbers + " are not " + version + "'s");
  std::printf("version: %s (%s.%u)\n", version.c_str(), numbers.c_str(),
              LOWORD(fixed->dwFileVersionLS));
}

void check_manifest(HMODULE module, const std::string& name) {
  const std::vector<std::uint8_t> bytes = resource(module, MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
  const std::string text(bytes.begin(), bytes.end());
  if (text.empty()) return fault("no manifest");
  for (const std::string& part : {"name=\"TunnelIntro." + name + "\"",
                                  std::string("level=\"asInvoker\"")})
    if (text.find(part) == std::string::npos) fault("the manifest has no " + part);
  std::printf("manifest: %zu bytes\n", text.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: resource_check.exe PROGRAM.exe VERSION ICON.ico\n");
    return 2;
  }
  const std::wstring program = wide(argv[1]);
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    std::printf("FAIL: %s cannot be loaded\n", argv[1]);
    return 1;
  }
  std::string name = argv[1];
  name = name.substr(name.find_last_of("\\/") + 1);
  name = name.substr(0, name.rfind(".exe"));
  check_icon(module, argv[3]);
  check_version(program, argv[2]);
  check_manifest(module, name);
  FreeLibrary(module);
  return faults == 0 ? 0 : 1;
}
