# What a fuzz target links, for the libFuzzer build and the replay in every build (both in fuzz/): the libraries under test, with the browser build's PNG reader (canvas_stb)
# for a *_stb_* target (empty when that reader is not built here: the target is skipped), the
# C library for the targets that drive it, and the players' library for the hand-over's target.
function(fuzz_target_libraries name out)
  set(canvas_lib canvas)
  if(name MATCHES "_stb_")
    if(NOT TARGET canvas_stb)
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    set(canvas_lib canvas_stb)
  endif()
  set(libraries ${canvas_lib} replayer audio songc)
  if(name MATCHES "^module_(play|calls)_")  # they also play through the C library
    list(APPEND libraries fc14)
  endif()
  if(name MATCHES "_swap_")  # watch mode's hand-over
    list(APPEND libraries player)
  endif()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
