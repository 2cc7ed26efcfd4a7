# The browser build, configured with emscripten's toolchain by scripts/build_web.sh: the system's
# own libraries (canvas, audio, replayer, assets, intro) unchanged over the web platform, and the
# site in <build>/site. Nothing is downloaded: no emscripten ports, only the Debian toolchain.
# No threads in the page (no shared memory needed): a helper thread that cannot start is done
# without; WebAssembly exceptions carry that refusal to the code that handles it.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
find_package(Threads REQUIRED)
include(cmake/embed.cmake)
foreach(dir canvas audio replayer assets intro)
  add_subdirectory(${dir})
endforeach()
add_subdirectory(platform/web)
