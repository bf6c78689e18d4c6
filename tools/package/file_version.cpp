// Prints the version information of each file given: its file version and
// description, as the file's properties on Windows show them.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// With length -1 the count includes the terminating NUL, so the string gets n-1 characters. A
// failed conversion (n 0) gives an empty string.
std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  // The converted NUL is written onto the string's own terminator.
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int missing = 0;
  for (int i = 1; i < argc; ++i) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[i], &ignored);
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    wchar_t* description = nullptr;
    UINT len = 0;
    // These checks run in order and stop at the first failure. A file with no version resource has
    // size 0.
    if (!size || !GetFileVersionInfoW(argv[i], 0, size, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) ||
        !VerQueryValueW(info.data(), L"\\StringFileInfo\\041204B0\\FileDescription",
                        reinterpret_cast<void**>(&description), &len)) {
      std::printf("%s: no version information\n", Utf8(argv[i]).c_str());
      ++missing;
      continue;
    }
    // Each DWORD holds two 16-bit parts. Example: dwFileVersionMS 0x00010002 gives 1.2.
    const unsigned parts[] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
    std::printf("%s: %u.%u.%u.%u %s\n", Utf8(argv[i]).c_str(), parts[0], parts[1], parts[2],
                parts[3], Utf8(description).c_str());
  }
  // Exits with 1 if any file lacked the information, even when the others printed.
  return missing ? 1 : 0;
}
