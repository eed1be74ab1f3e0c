# A second build of test programs, with the project's libraries they link, in which expressions
# use the portable extended type even where long double is the x87 format: every worked case of
# the features is then checked with both types. A target T gets a twin T_portable.

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() { return 0; }
]] LUMIVANT_LONG_DOUBLE_IS_X87)

function(lumivant_portable_twin target)
  set(twin ${target}_portable)
  if(TARGET ${twin})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  set(twin_links "")
  foreach(link IN LISTS links)
    set(twin_link ${link})
    if(link MATCHES "^lumivant_" AND TARGET ${link})
      get_target_property(link_type ${link} TYPE)
      if(link_type STREQUAL "STATIC_LIBRARY")
        lumivant_portable_twin(${link})
        set(twin_link ${link}_portable)
      endif()
    endif()
    list(APPEND twin_links ${twin_link})
  endforeach()

  if(type STREQUAL "EXECUTABLE")
    add_executable(${twin} ${sources})
    set(scope PRIVATE)
  else()
    add_library(${twin} STATIC ${sources})
    set(scope PUBLIC)
  endif()
  target_link_libraries(${twin} ${scope} ${twin_links})
  target_compile_definitions(${twin} PUBLIC LUMIVANT_PORTABLE_EXTENDED)
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                   INTERFACE_COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${twin} APPEND PROPERTY ${property} ${value})
    endif()
  endforeach()
  get_target_property(dependencies ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(dependencies)
    add_dependencies(${twin} ${dependencies})
  endif()
endfunction()
