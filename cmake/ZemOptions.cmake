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
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
endfunction()

# Exports exactly the functions listed in a version script; everything else stays inside.
function(zem_export_list target map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
