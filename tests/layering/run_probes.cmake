# Builds each layering probe and checks that it fails with its message.
# Run as: cmake -DBUILD_DIR=dir -DPROBES=target|module|message^... -P this file.
string(REPLACE "^" ";" probes "${PROBES}")
foreach(probe ${probes})
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 target)
  list(GET fields 1 module)
  list(GET fields 2 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${target} compiled as part of ${module}: the layer is not enforced")
  endif()
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${target} failed, but not with \"${expected}\":\n${output}")
  endif()
  message(STATUS "${target}: refused (${expected})")
endforeach()
