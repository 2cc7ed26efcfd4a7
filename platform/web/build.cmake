# The browser build, configured with emscripten's toolchain by scripts/build_web.sh: the system's
# own libraries (canvas, audio, replayer, assets, intro) unchanged over the web platform, and the
# site (web/) in <build>/site. Nothing is downloaded: no emscripten ports, only Debian's toolchain.
# No threads in the page (no shared memory needed): a helper thread that cannot start is done
# without; WebAssembly exceptions carry that refusal to the code that handles it.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
find_package(Threads REQUIRED)
include(cmake/embed.cmake)
foreach(dir canvas audio replayer assets intro platform/web web)
  add_subdirectory(${dir})
endforeach()

# The replayer's playing flag uses std::atomic_ref, which this toolchain's library lacks.
target_compile_options(replayer PRIVATE -include ${PROJECT_SOURCE_DIR}/platform/web/atomic_ref_shim.h)
# The tunnel tables' per-processor clones name x86 levels, which WebAssembly ignores.
target_compile_options(intro_core PRIVATE -Wno-ignored-attributes)
