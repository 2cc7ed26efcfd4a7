# What a fuzz target links, for the libFuzzer build (fuzz/) and the replay in every build
# (tests/regressions/): the libraries under test, with the browser build's PNG reader (canvas_stb)
# for a *_stb_* target. Empty when that reader is not built here: the target is skipped.
function(fuzz_target_libraries name out)
  set(canvas_lib canvas)
  if(name MATCHES "_stb_")
    if(NOT TARGET canvas_stb)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    set(canvas_lib canvas_stb)
  endif()
  set(${out} ${canvas_lib} replayer audio fcbuild_lib PARENT_SCOPE)
endfunction()
