# The Windows build, configured with mingw-w64's toolchain (cmake/mingw-w64.cmake) by
# scripts/build_windows.sh: the system's own libraries (canvas with stb_image, audio, replayer,
# libfc14, assets, intro) over the Windows host, linked into intro.exe (a GUI program) and
# fcplay.exe (a console program), each one static executable that imports only Windows' own DLLs.
# Where a library's file speaks POSIX, its Windows twin from ports/ takes its place; fcplay's
# libsndfile formats stay on Linux.
# Stripped, and with no link time in the header, so that two builds of a commit are the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
include(cmake/embed.cmake)
foreach(dir platform canvas audio replayer capi songc assets intro tools/staged_file)
  add_subdirectory(${dir})
endforeach()

set(ports ${CMAKE_CURRENT_LIST_DIR}/ports)
# `target`'s POSIX source `posix_file` replaced by its Windows twin `port`.
function(use_port target posix_file port)
  get_target_property(sources ${target} SOURCES)
  list(TRANSFORM sources REPLACE "^${posix_file}$" "${port}")
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
endfunction()
use_port(replayer ${PROJECT_SOURCE_DIR}/replayer/module_file.cpp ${ports}/module_file.cpp)
use_port(staged_file staged_file.cpp ${ports}/staged_file.cpp)

add_executable(intro WIN32 intro/main.cpp)
target_link_libraries(intro PRIVATE intro_core platform_win32)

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
set(fcplay_dir ${PROJECT_SOURCE_DIR}/tools/fcplay)
file(GLOB fcplay_sources CONFIGURE_DEPENDS ${fcplay_dir}/*.cpp)
list(REMOVE_ITEM fcplay_sources ${fcplay_dir}/main.cpp ${fcplay_dir}/terminal.cpp
     ${fcplay_dir}/sound_file_writer.cpp ${fcplay_dir}/file_stamp.cpp)
add_library(fcplay_lib STATIC ${fcplay_sources} ${ports}/terminal.cpp ${ports}/sound_files.cpp
            ${ports}/file_stamp.cpp)
target_include_directories(fcplay_lib SYSTEM PRIVATE ${header_links})
target_link_libraries(fcplay_lib PUBLIC fc14 songc audio platform_win32 staged_file)
add_executable(fcplay ${fcplay_dir}/main.cpp ${ports}/binary_output.cpp)
target_include_directories(fcplay SYSTEM PRIVATE ${header_links})
target_link_libraries(fcplay PRIVATE fcplay_lib project_version)

# fcplay's commands over a whole module corpus in one process, for the checks under Wine
# (tests/windows); not part of a release.
add_executable(corpus_commands ${PROJECT_SOURCE_DIR}/tests/windows/corpus_commands.cpp)
target_link_libraries(corpus_commands PRIVATE fcplay_lib)

# The bare presenting loop the intro's CPU use is measured against.
add_executable(present_baseline WIN32 ${PROJECT_SOURCE_DIR}/tools/present_baseline/main.cpp)
target_link_libraries(present_baseline PRIVATE platform_win32)
