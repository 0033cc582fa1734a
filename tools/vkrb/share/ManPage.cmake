# cmake -DVKRB=<vkrb binary> -DHELP2MAN=<help2man> -DOUT=<vkrb.1> -DWORK=<folder> -P ManPage.cmake
# Writes the man page of vkrb from its own help texts: the main help through
# help2man, and one section per command from `vkrb help COMMAND`.
set(include "${WORK}/vkrb.h2m")
file(WRITE "${include}" "[COMMANDS IN DETAIL]\n")
foreach(command IN ITEMS info dump convert draw plugins help)
  execute_process(COMMAND "${VKRB}" help ${command} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "vkrb help ${command} failed")
  endif()
  string(REGEX REPLACE "^Usage: ([^\n]*)\n" "" body "${text}")
  string(REGEX MATCH "^Usage: ([^\n]*)" usage "${text}")
  string(REPLACE "Usage: " "" usage "${usage}")
  string(REPLACE "\\" "\\\\" body "${body}")
  string(REGEX REPLACE "\n  " "\n.br\n  " body "${body}")
  file(APPEND "${include}" ".TP\n.B ${usage}\n${body}\n")
endforeach()
execute_process(
  COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --section=1
          "--name=read, convert and draw Vekra graph files"
          "--include=${include}" "--output=${OUT}" "${VKRB}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed")
endif()
