# The browser build, configured with emscripten's toolchain by scripts/build_web.sh: the system's
# own libraries (cmake/library_folders.cmake) unchanged over the browser's host and the null host
# (platform), and the site (web/) in <build>/site. Nothing is
# downloaded: no emscripten ports, only Debian's toolchain. No threads in the page (no shared
# memory needed): the stream output's refill step runs from the page's 40 ms timer; WebAssembly
# exceptions stay for the standard library's refusals.
add_compile_options(-fwasm-exceptions -msimd128)
add_link_options(-fwasm-exceptions)
find_package(Threads REQUIRED)
include(cmake/embed.cmake)
add_library_folders()
add_subdirectory(web)
