# The portable bundle's programs: intro and fcplay linked again from the same libraries, to run
# from a folder with the libraries they need beside them in lib/ (packaging/make_bundle.sh fills
# it). The run path is an old-style one (DT_RPATH) so that it also serves the libraries those
# load. The intro carries its own C++ runtime, so that a newer system's graphics drivers that
# SDL loads find the system's; fcplay takes the bundled one with libfc14. Both point the bundled
# libasound at the bundle's copy of ALSA's configuration where the system has none in Debian's
# place (portable_alsa.cpp). The programs themselves are linked where their mains are (intro/,
# tools/fcplay/); here they get the ALSA object, their place and their run path.
set(portable_dir ${PROJECT_BINARY_DIR}/portable)
add_library(portable_alsa OBJECT portable_alsa.cpp)
target_link_libraries(intro_portable PRIVATE portable_alsa)
target_link_options(intro_portable PRIVATE -static-libstdc++ -static-libgcc)
target_link_libraries(fcplay_portable PRIVATE portable_alsa)
foreach(target intro fcplay)
  set_target_properties(${target}_portable PROPERTIES OUTPUT_NAME ${target}
                        RUNTIME_OUTPUT_DIRECTORY ${portable_dir}
                        BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/lib")
  target_link_options(${target}_portable PRIVATE "LINKER:--disable-new-dtags")
endforeach()
