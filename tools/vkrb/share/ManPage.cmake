# cmake -DVKRB=<vkrb binary> -DHELP2MAN=<help2man> -DOUT=<vkrb.1> -DWORK=<folder>
#       -DEXAMPLES=<examples.h2m> -P ManPage.cmake
# Writes the man page of vkrb from its own help texts: the main help through
# help2man, one section per command from `vkrb help COMMAND`, the formats from
# the plugins it loads (`vkrb plugins`), and the examples.
unset(ENV{VEKRA_PLUGIN_PATH})  # the formats of this build's plugins
set(include "${WORK}/vkrb.h2m")
execute_process(COMMAND "${VKRB}" help OUTPUT_VARIABLE main RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vkrb help failed")
endif()
# Every command of the main help's list ("  NAME OPERANDS   what it does").
string(REGEX MATCH "Commands:\n(([ ][ ][a-z][^\n]*\n)+)" list "${main}")
string(REGEX MATCHALL "\n  [a-z]+" names "\n${CMAKE_MATCH_1}")
file(WRITE "${include}" "[COMMANDS IN DETAIL]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" command)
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
# The formats: each plugin with the extensions it reads or writes.
execute_process(COMMAND "${VKRB}" plugins OUTPUT_VARIABLE plugins RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vkrb plugins failed")
endif()
file(APPEND "${include}" "[FORMATS]\nThe plugins found by this build, with the file name extensions each reads or writes; "
  "a file is read by the format --from names, else by its extension, else by its content.\n")
string(REPLACE ";" "," plugins "${plugins}")  # a CMake list separator
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*\n(  [^\n]*\n)+" blocks "${plugins}")
foreach(block IN LISTS blocks)
  string(REGEX MATCH "^\n?([^\n]+)" _ "${block}")
  set(plugin "${CMAKE_MATCH_1}")
  string(REGEX MATCH "extensions: +([^\n]*)" _ "${block}")
  set(extensions "${CMAKE_MATCH_1}")
  if(extensions)
    file(APPEND "${include}" ".TP\n.B ${plugin}\n${extensions}\n")
  endif()
endforeach()
file(READ "${EXAMPLES}" examples)
file(APPEND "${include}" "${examples}")
execute_process(
  COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --section=1
          "--name=read, convert and draw graph files"
          "--include=${include}" "--output=${OUT}" "${VKRB}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed")
endif()
# The help's "Exit status:" paragraph follows its environment, so help2man
# makes it a subsection of ENVIRONMENT: a section of its own in a man page.
file(READ "${OUT}" page)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" page "${page}")
file(WRITE "${OUT}" "${page}")
