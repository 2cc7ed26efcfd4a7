# The Windows programs' resources, compiled by windres (the toolchain's RC compiler): the project's
# icon (assets/icon/icon.ico, drawn by tools/make_icon), version information naming the build's
# version, and a manifest, from the templates in resources/.
# Usage: windows_resources(TARGET "DESCRIPTION")
enable_language(RC)

# The build's version as Windows' four numbers: MAJOR,MINOR,PATCH,N with N the commits of a build
# between releases (1.2.0-dev.5+g0123456789 -> 1,2,0,5), 0 for a release.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)(-[a-z]+\\.([0-9]+))?" windows_version_match
       "${TUNNEL_INTRO_VERSION}")
set(windows_build_number 0)
if(CMAKE_MATCH_5)
  set(windows_build_number ${CMAKE_MATCH_5})
  if(windows_build_number GREATER 65535)
    set(windows_build_number 65535)
  endif()
endif()
set(windows_version_numbers
    "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${windows_build_number}")
set(windows_version_dotted
    "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${windows_build_number}")
if(TUNNEL_INTRO_VERSION MATCHES "-")
  set(windows_version_flags 0x2)
else()
  set(windows_version_flags 0x0)
endif()
# The copyright line and its holder, from the licence.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE windows_copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9-]+ " "" windows_company "${windows_copyright}")

function(windows_resources target description)
  set(program ${target})
  set(version ${TUNNEL_INTRO_VERSION})
  set(version_numbers ${windows_version_numbers})
  set(version_dotted ${windows_version_dotted})
  set(version_flags ${windows_version_flags})
  set(copyright "${windows_copyright} (MIT licence)")
  set(company "${windows_company}")
  set(icon ${PROJECT_SOURCE_DIR}/assets/icon/icon.ico)
  set(dir ${CMAKE_BINARY_DIR}/resources/${target})
  set(manifest ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/platform/win32/resources/program.manifest.in ${manifest}
                 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/platform/win32/resources/program.rc.in ${dir}/${target}.rc
                 @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
endfunction()
