# cmake -DVKRB=<vkrb binary> -DOUT=<vkrb.bash> -P Completion.cmake
# Writes the bash completion script of vkrb, which the command makes from its
# own command line and the formats of the plugins of its build.
unset(ENV{VEKRA_PLUGIN_PATH})
execute_process(COMMAND "${VKRB}" --bash-completion OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "vkrb --bash-completion failed")
endif()
