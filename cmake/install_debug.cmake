# A small install by default: `cmake --install` strips the programs and the module it installs.
# Their debug information is split at build time into NAME.debug files beside them (each program
# carries a link to its file), and the `debug` component installs those where gdb looks for
# them, bin/.debug/: `cmake --install DIR --component debug`. STUNTWAY_INSTALL_STRIP=OFF installs
# the programs with their debug information instead.
option(STUNTWAY_INSTALL_STRIP "cmake --install strips the programs (their debug information is the debug component)" ON)
if(STUNTWAY_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()
find_program(STUNTWAY_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})

# sw_split_debug(TARGET DESTINATION): TARGET's debug information into TARGET_FILE.debug after
# each link, installed by the debug component into DESTINATION/.debug.
function(sw_split_debug target destination)
  if(NOT STUNTWAY_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${STUNTWAY_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${STUNTWAY_OBJCOPY} --remove-section=.gnu_debuglink $<TARGET_FILE:${target}>
    COMMAND ${STUNTWAY_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    VERBATIM)
  install(FILES $<TARGET_FILE:${target}>.debug DESTINATION ${destination}/.debug COMPONENT debug EXCLUDE_FROM_ALL)
endfunction()
