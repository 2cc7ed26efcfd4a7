# The name every build gives itself, from the version set in the top-level CMakeLists.txt:
#   a release commit (no pre-release word):  VERSION, e.g. 1.2.0
#   any other commit:                        VERSION-WORD.N+gHASH, e.g. 1.2.0-dev.5+g0123456789
# where N counts the commits since the version or the word was last set and HASH is the commit's
# first ten hex digits, so that two commits never give different bytes under one name. Without
# the project's own git history (a source tarball) the commit is unknown: VERSION-WORD.
# Usage: include(cmake/version.cmake), then
#   tunnel_intro_version(OUT VERSION WORD SOURCE_DIR)   (WORD empty for a release)
# and tunnel_intro_debian_version(OUT NAME) for the Debian packages' spelling, in which a
# pre-release sorts before its release (1.2.0~dev.5+g0123456789).

function(tunnel_intro_version out version word source_dir)
  if(word STREQUAL "")
    set(${out} ${version} PARENT_SCOPE)
    return()
  endif()
  set(name ${version}-${word})
  find_program(TUNNEL_INTRO_GIT git)
  if(TUNNEL_INTRO_GIT)
    # The history must be the source folder's own, not that of a checkout it was unpacked into.
    execute_process(COMMAND ${TUNNEL_INTRO_GIT} -C ${source_dir} rev-parse --show-toplevel HEAD
                    OUTPUT_VARIABLE lines RESULT_VARIABLE failed ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed)
      string(REPLACE "\n" ";" lines "${lines}")
      list(GET lines 0 top)
      list(GET lines 1 head)
      file(REAL_PATH ${top} top)
      file(REAL_PATH ${source_dir} here)
    endif()
    if(NOT failed AND top STREQUAL here)
      execute_process(COMMAND ${TUNNEL_INTRO_GIT} -C ${source_dir} log -1 --format=%H
                              -G "^project\\(tunnel_intro VERSION|^set\\(TUNNEL_INTRO_PRE_RELEASE"
                              -- CMakeLists.txt
                      OUTPUT_VARIABLE set_at ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(SUBSTRING ${head} 0 10 hash)
      if(set_at STREQUAL "")  # a shallow history that lacks that commit
        set(name ${name}+g${hash})
      else()
        execute_process(COMMAND ${TUNNEL_INTRO_GIT} -C ${source_dir} rev-list --count
                                ${set_at}..HEAD
                        OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(name ${name}.${count}+g${hash})
      endif()
    endif()
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(tunnel_intro_debian_version out name)
  string(REPLACE "-" "~" debian ${name})
  set(${out} ${debian} PARENT_SCOPE)
endfunction()

# Rebuilding after a commit configures again, so that the name follows the commit: the files git
# moves when HEAD does.
function(tunnel_intro_version_watch source_dir)
  find_program(TUNNEL_INTRO_GIT git)
  if(NOT TUNNEL_INTRO_GIT)
    return()
  endif()
  execute_process(COMMAND ${TUNNEL_INTRO_GIT} -C ${source_dir} rev-parse --absolute-git-dir
                          --git-common-dir --symbolic-full-name HEAD
                  OUTPUT_VARIABLE lines RESULT_VARIABLE failed ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  list(GET lines 0 git_dir)
  list(GET lines 1 common_dir)
  cmake_path(ABSOLUTE_PATH common_dir BASE_DIRECTORY ${source_dir})
  set(watched ${git_dir}/HEAD ${common_dir}/packed-refs)
  list(LENGTH lines count)
  if(count GREATER 2)
    list(GET lines 2 branch)
    list(APPEND watched ${common_dir}/${branch})
  endif()
  foreach(file ${watched})
    if(EXISTS ${file})
      set_property(DIRECTORY ${source_dir} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endfunction()
