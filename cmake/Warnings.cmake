# Warnings for the project's own targets only; third-party headers are included as SYSTEM.
function(hexdrop_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  if(HEXDROP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
