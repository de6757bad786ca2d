# Precompiled standard-library and maths headers. Nearly every file includes them, and
# parsing them anew in each file was about a third of a clean build.
option(CONTRAIL_PCH "Precompile the standard-library and maths headers" ON)

set(CONTRAIL_PCH_STD <algorithm> <array> <cmath> <coroutine> <cstdint> <functional> <limits> <map>
  <memory> <optional> <string> <string_view> <unordered_map> <vector>)
set(CONTRAIL_PCH_MATHS <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

if(CONTRAIL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  # ccache takes a precompiled header only with this sloppiness; without it every compile
  # would run uncached.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# contrail_precompile(target [STD_ONLY] [HEADERS h...] [REUSE base]): a header of the
# standard library, the maths (left out with STD_ONLY) and the given headers. With REUSE the
# header `base` built is taken instead where the compiler allows it (GCC takes one built
# with fewer macros; clang refuses it), saving a build of it per target.
function(contrail_precompile target)
  get_target_property(type ${target} TYPE)
  if(NOT CONTRAIL_PCH OR type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "STD_ONLY" "REUSE" "HEADERS")
  if(arg_REUSE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE})
    return()
  endif()
  set(headers ${CONTRAIL_PCH_STD})
  if(NOT arg_STD_ONLY)
    list(APPEND headers ${CONTRAIL_PCH_MATHS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers} ${arg_HEADERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A header's time stamp changes with every checkout; its contents are what count.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()
