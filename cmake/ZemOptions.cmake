# Compiler settings shared by every target of the project.
option(ZEM_TESTS "Build the tests" ON)
set(ZEM_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them: address,undefined or thread")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)

if(ZEM_SANITIZE)
  add_compile_options(-fsanitize=${ZEM_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ZEM_SANITIZE})
endif()

# Sources that form part of one of the two libraries neither throw nor catch: they allocate through the
# allocator functions and report failures.
function(zem_library_sources target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  if(ZEM_FUZZ)
    target_compile_options(${target} PRIVATE ${zem_fuzz_flags})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
endfunction()

# Exports exactly the functions listed in a version script; everything else stays inside.
function(zem_export_list target map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  # Instrumented objects leave the sanitizers' runtime to the program.
  if(NOT ZEM_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# The fuzzers need clang: CC=clang CXX=clang++ cmake -B build-fuzz -G Ninja -DZEM_FUZZ=ON. The libraries'
# sources are instrumented for coverage and the sanitizers; programs link the sanitizers' runtime.
option(ZEM_FUZZ "Build the fuzzers (clang only)" OFF)
set(zem_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-unknown-warning-option)
endif()
if(ZEM_FUZZ)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
endif()
