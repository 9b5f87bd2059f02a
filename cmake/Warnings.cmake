# Warnings for the project's own targets only; third-party headers are included as SYSTEM.
function(hexdrop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  # GCC 12 at -O3 reports `"literal" + std::string` as an overlapping memcpy inside libstdc++'s
  # char_traits (-Wrestrict, a false positive fixed in GCC 13); every string concatenation
  # would have to be written around it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(HEXDROP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
