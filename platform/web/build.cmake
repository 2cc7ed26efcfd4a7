# The browser build, configured with emscripten's toolchain by scripts/build_web.sh: the system's
# own libraries (canvas, audio, replayer, assets, intro) unchanged over the web platform, and the
# site (web/) in <build>/site. Nothing is downloaded: no emscripten ports, only Debian's toolchain.
# No threads in the page (no shared memory needed): a helper thread that cannot start is done
# without; WebAssembly exceptions carry that refusal to the code that handles it.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
find_package(Threads REQUIRED)
include(cmake/embed.cmake)
foreach(dir canvas audio replayer capi assets intro platform/web web)
  add_subdirectory(${dir})
endforeach()

# The primitives the stream output runs on: the standard library's event and timer, and the
# page's thread, which never starts (platform/web/thread.cpp), so an output never opens.
add_library(platform_sync STATIC platform/event.cpp platform/timer.cpp platform/web/thread.cpp)
target_include_directories(platform_sync PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_sync PUBLIC Threads::Threads)
# The tunnel tables' per-processor clones name x86 levels, which WebAssembly ignores.
target_compile_options(intro_core PRIVATE -Wno-ignored-attributes)
