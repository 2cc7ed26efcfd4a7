# The Windows build, configured with mingw-w64's toolchain (cmake/mingw-w64.cmake) by
# scripts/build_windows.sh: the system's own libraries (cmake/library_folders.cmake; canvas with
# stb_image) over the Windows host, linked into intro.exe (a GUI program) and fcplay.exe (a console
# program), each one static executable that imports only Windows' own DLLs; beside them the
# presenting baseline and fcplay's corpus driver for the checks under Wine. The system's calls come
# from platform_system's Windows side; fcplay's libsndfile formats stay on Linux. Both programs
# carry the project's icon, version information and a manifest (resources.cmake).
# Stripped, and with no link time in the header, so that two builds of a commit are the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
# Every program at the top of the build folder, where the checks and the release take them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
include(cmake/embed.cmake)

# fcplay's command line and JSON come from header-only Debian packages; they are reached through
# links in the build folder, since adding /usr/include itself would put Linux's C headers first.
set(header_links ${CMAKE_BINARY_DIR}/header_links)
file(MAKE_DIRECTORY ${header_links})
foreach(library CLI nlohmann)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} not found: run scripts/install_deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${library} ${header_links}/${library} SYMBOLIC)
endforeach()
add_library(debian_headers INTERFACE)
target_include_directories(debian_headers SYSTEM INTERFACE ${header_links})

add_library_folders()
foreach(dir tools/options tools/fcplay tools/present_baseline tests/platform/win32)
  add_subdirectory(${dir})
endforeach()

# The programs people start carry the icon, their version and a manifest.
include(platform/win32/resources.cmake)
windows_resources(intro "Tunnel intro: a tunnel, a logo, three pages of text and a four-voice song")
windows_resources(fcplay "fcplay: plays, renders and describes FC14 modules and song sources")
