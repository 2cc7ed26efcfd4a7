# The browser build, configured with emscripten's toolchain by scripts/build_web.sh: the system's
# own libraries (canvas, audio, replayer, assets, intro) unchanged over the web platform, and the
# site (web/) in <build>/site. Nothing is downloaded: no emscripten ports, only Debian's toolchain.
# No threads in the page (no shared memory needed): the stream output's refill thread runs as
# passes from the page's 40 ms timer (platform/web); WebAssembly exceptions stay for the standard
# library's refusals.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
find_package(Threads REQUIRED)
include(cmake/embed.cmake)
foreach(dir canvas audio replayer capi assets intro platform/web web)
  add_subdirectory(${dir})
endforeach()
# The tunnel tables' per-processor clones name x86 levels, which WebAssembly ignores.
target_compile_options(intro_core PRIVATE -Wno-ignored-attributes)
