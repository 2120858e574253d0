# cmake -DNM=... -DOUTPUT=... -DMODULES="a.so;b.so" -P ModuleNeeds.cmake
# Writes the linker options that make `lumitra` carry every symbol of our own
# that a module takes from it: without them the linker would leave out the
# parts of the static layers that no command calls itself.
set(needed)
foreach(module ${MODULES})
  execute_process(COMMAND ${NM} -D --undefined-only ${module} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[^ \n@]*7lumitra[^ \n@]*" ours "${symbols}")
  list(APPEND needed ${ours})
endforeach()
list(REMOVE_DUPLICATES needed)
list(SORT needed)
set(options "")
foreach(symbol ${needed})
  string(APPEND options "-u ${symbol}\n")
endforeach()
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} before)
endif()
# Unchanged options leave the program's link alone.
if(NOT "${before}" STREQUAL "${options}")
  file(WRITE ${OUTPUT} "${options}")
endif()
