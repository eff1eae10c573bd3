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
          share/stuntway/content/levels/level_100.json)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/stuntway/content/generator)
  message(FATAL_ERROR "the generator's sources were installed as content")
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
file(REMOVE_RECURSE ${WORK_DIR})
