# The Windows build, configured with mingw-w64's toolchain (cmake/mingw-w64.cmake) by
# scripts/build_windows.sh: the system's own libraries (canvas with stb_image, audio, replayer,
# libfc14, assets, intro) over the Windows host, linked into intro.exe (a GUI program) and
# fcplay.exe (a console program), each one static executable that imports only Windows' own DLLs.
# The system's calls (whole files, staged output, file stamps, the console) come from
# platform_system's Windows side; fcplay's libsndfile formats stay on Linux.
# Stripped, and with no link time in the header, so that two builds of a commit are the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp)
include(cmake/embed.cmake)
foreach(dir platform canvas audio replayer capi songc player assets intro)
  add_subdirectory(${dir})
endforeach()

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
add_library(fcplay_lib STATIC ${fcplay_dir}/commands.cpp ${fcplay_dir}/module_info.cpp
            ${fcplay_dir}/song_source.cpp ${fcplay_dir}/source_watch.cpp
            ${fcplay_dir}/no_sound_files.cpp)
target_include_directories(fcplay_lib SYSTEM PRIVATE ${header_links})
target_link_libraries(fcplay_lib PUBLIC player songc platform_win32)
add_executable(fcplay ${fcplay_dir}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/binary_output.cpp)
target_include_directories(fcplay SYSTEM PRIVATE ${header_links})
target_link_libraries(fcplay PRIVATE fcplay_lib project_version)

# fcplay's commands over a whole module corpus in one process, for the checks under Wine
# (tests/platform/win32); not part of a release.
add_executable(corpus_commands ${PROJECT_SOURCE_DIR}/tests/platform/win32/corpus_commands.cpp)
target_link_libraries(corpus_commands PRIVATE fcplay_lib)

# The bare presenting loop the intro's CPU use is measured against.
add_executable(present_baseline WIN32 ${PROJECT_SOURCE_DIR}/tools/present_baseline/main.cpp)
target_link_libraries(present_baseline PRIVATE platform_win32)
