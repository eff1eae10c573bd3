# Installs the build into a scratch prefix, moves the prefix elsewhere (an installed copy must
# not depend on where it was installed), and plays a level with it: no $STUNTWAY_CONTENT, no
# --content, run from a folder of its own.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(RENAME ${WORK_DIR}/installed ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)
foreach(f bin/stuntway bin/stuntway-levelgen lib/stuntway/libstuntway-http.so share/stuntway/content/build_list.json
          share/stuntway/content/levels/level_100.json share/bash-completion/completions/stuntway
          share/man/man1/stuntway.1)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/stuntway/content/generator)
  message(FATAL_ERROR "the generator's sources were installed as content")
endif()
# Small by default: the debug information is the debug component's, not in the programs.
file(GLOB_RECURSE installed ${prefix}/*)
set(bytes 0)
foreach(f ${installed})
  file(SIZE ${f} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
if(SIZE_CAP GREATER 0 AND bytes GREATER SIZE_CAP)
  math(EXPR cap_mb "${SIZE_CAP} / 1048576")
  message(FATAL_ERROR "the default install is ${bytes} bytes, over ${cap_mb} MB")
endif()
if(EXISTS ${prefix}/bin/.debug)
  message(FATAL_ERROR "the default install holds the debug component")
endif()

unset(ENV{STUNTWAY_CONTENT})
foreach(exe stuntway stuntway-levelgen)
  execute_process(COMMAND ${prefix}/bin/${exe} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^${exe} [0-9]")
    message(FATAL_ERROR "${exe} --version: exit ${rc}, printed '${out}'")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${prefix}/bin/stuntway play --level 1 --quiet --profile ${WORK_DIR}/profile
                WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "1 of 1 levels completed")
  message(FATAL_ERROR "the installed copy did not play level 1: exit ${rc}\n${out}\n${err}")
endif()

# Every program reads the content beside it and writes nothing into the folder it is run from
# (a script runs on a scratch profile; an atlas goes where --atlas says).
file(WRITE ${WORK_DIR}/script.sw "prefs set TotalCoins 7\nexpect pref TotalCoins 7\n")
foreach(run "stuntway;levels" "stuntway;run;${WORK_DIR}/script.sw" "stuntway;remote;show;--profile;${WORK_DIR}/profile"
            "stuntway-levelgen;--atlas;${WORK_DIR}/atlas.png" "stuntway;help;shot")
  list(POP_FRONT run exe)
  execute_process(COMMAND ${prefix}/bin/${exe} ${run} WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed ${exe} ${run}: exit ${rc}\n${out}\n${err}")
  endif()
endforeach()
if(NOT EXISTS ${WORK_DIR}/atlas.png)
  message(FATAL_ERROR "the installed generator wrote no atlas")
endif()
# Bare, the generator has nowhere to write: it says so and writes nothing.
execute_process(COMMAND ${prefix}/bin/stuntway-levelgen --no-check WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--out DIR")
  message(FATAL_ERROR "a bare stuntway-levelgen: exit ${rc}\n${out}\n${err}")
endif()
file(GLOB left ${WORK_DIR}/elsewhere/*)
if(left)
  message(FATAL_ERROR "the installed programs wrote into the folder they ran from: ${left}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
