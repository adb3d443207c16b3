# Writes the game binary's export list: every symbol the front-end module names, so that the
# binary exports what the module calls and the module's copies of inline and template code
# resolve to the binary's (one instance of each static). Names the binary does not define are
# ignored by the linker. Run as: cmake -DNM=nm -DMODULE=lib.so -DOUTPUT=list -P this file.
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE symbols
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line ${lines})
  string(REGEX MATCH "^[^ ]+" name "${line}")
  if(name)
    string(APPEND list "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUTPUT}.new "${list}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
