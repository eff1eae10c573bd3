# A small install by default: `cmake --install` strips the programs and the module it installs.
# Their debug information is the `debug` component, written at install time from the build's
# programs into .debug/NAME.debug beside them, where gdb looks for it (each stripped program
# carries a link to its file): `cmake --install DIR --component debug`. Nothing is split at
# build time, so a build folder holds each program once. STUNTWAY_INSTALL_STRIP=OFF installs
# the programs with their debug information instead.
option(STUNTWAY_INSTALL_STRIP "cmake --install strips the programs (their debug information is the debug component)" ON)
if(STUNTWAY_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()
find_program(STUNTWAY_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})

# sw_install_debug(TARGET DESTINATION): after TARGET's own install rule (into DESTINATION), the
# link from the installed program to its debug file, and the debug component's rule for that file.
function(sw_install_debug target destination)
  if(NOT STUNTWAY_OBJCOPY OR NOT STUNTWAY_INSTALL_STRIP)
    return()
  endif()
  set(built "$<TARGET_FILE:${target}>")
  set(name "$<TARGET_FILE_NAME:${target}>")
  set(dir "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}")
  # The link holds the debug file's checksum: the file is made to take it, then removed.
  install(CODE "
    set(debug_file \"${CMAKE_BINARY_DIR}/debuglink/${name}.debug\")
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/debuglink\")
    execute_process(COMMAND \"${STUNTWAY_OBJCOPY}\" --only-keep-debug \"${built}\" \"\${debug_file}\" RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      execute_process(COMMAND \"${STUNTWAY_OBJCOPY}\" --remove-section=.gnu_debuglink \"${dir}/${name}\")
      execute_process(COMMAND \"${STUNTWAY_OBJCOPY}\" --add-gnu-debuglink=\${debug_file} \"${dir}/${name}\")
    endif()
    file(REMOVE \"\${debug_file}\")")
  install(CODE "
    file(MAKE_DIRECTORY \"${dir}/.debug\")
    message(STATUS \"Installing: ${dir}/.debug/${name}.debug\")
    execute_process(COMMAND \"${STUNTWAY_OBJCOPY}\" --only-keep-debug \"${built}\" \"${dir}/.debug/${name}.debug\"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"cannot write ${dir}/.debug/${name}.debug\")
    endif()"
    COMPONENT debug EXCLUDE_FROM_ALL)
endfunction()

# Build folders configured before the split moved to install time still hold NAME.debug files
# beside the programs (as large as the programs): they are no output any more.
file(GLOB stale_debug_files ${CMAKE_BINARY_DIR}/cli/*.debug ${CMAKE_BINARY_DIR}/content/generator/*.debug
     ${CMAKE_BINARY_DIR}/lib/*.debug)
if(stale_debug_files)
  file(REMOVE ${stale_debug_files})
endif()
