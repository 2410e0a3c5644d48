# Warnings as errors on our own code only; call flowmere_warnings(target).
function(flowmere_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 at -O2 reports these inside libstdc++'s own string code (false positives on
    # std::string operator+ and friends); keep them visible but not fatal.
    target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow
                           -Wno-error=array-bounds -Wno-error=stringop-overread
                           -Wno-error=maybe-uninitialized)
  endif()
endfunction()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
