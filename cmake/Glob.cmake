# Collects the .cpp files below the given folders; new files are picked up at the next build.
function(contrail_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library over the given sources linked to `dep`; an interface library while a
# layer has no sources yet, so that the layering stays the same.
function(contrail_library name sources dep)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${dep})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${dep})
  endif()
endfunction()
