# zem_object_library(name DIR dir [LIBRARY]): an object library of every .cpp and .c below dir. With
# LIBRARY its sources belong to one of the two libraries and keep to their rules.
function(zem_object_library name)
  cmake_parse_arguments(arg "LIBRARY" "DIR" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${arg_DIR}/*.cpp ${arg_DIR}/*.c)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}
                                            ${PROJECT_SOURCE_DIR}/platform/include)
  if(arg_LIBRARY)
    zem_library_sources(${name})
  endif()
endfunction()
