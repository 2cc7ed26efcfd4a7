# The system's own libraries, one folder each, every one building on those before it. The same list
# on every target: the Linux build, the browser's (platform/web/build.cmake) and the Windows one
# (platform/win32/build.cmake); each adds the folders of its own programs after these.
set(library_folders platform canvas audio replayer capi songc player assets intro)

function(add_library_folders)
  foreach(dir ${library_folders})
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
  endforeach()
endfunction()
