# Holds the layers to their one-way includes; run as `cmake -DROOT=<tree> -P LayerCheck.cmake`.
# The engine (src/platform) includes no game or content code; nothing outside the engine
# includes a library header or an engine backend folder; the synthesiser includes only the
# standard library and itself. Every offending line is listed; any one fails the check.
if(NOT ROOT)
  message(FATAL_ERROR "LayerCheck: pass -DROOT=<source tree>")
endif()

set(game_folders "game|progression|race|plane|input|weapons|skills|audio|ui|content")
set(backends "platform/render/gl/|platform/audio/openal/|platform/input/sdl/|platform/xr/openxr/|platform/physics/bullet/")
set(libraries "SDL|epoxy/|bt[A-Z]|Bullet|LinearMath/|AL/|openxr/|sodium|tweeny|stb/|EGL/|GL/")

set(faults "")
# Adds to `faults` every include line of `file` that matches `rule_regex` and not the
# optional `allowed_regex`.
function(check_file file rule_regex why)
  set(allowed_regex "${ARGV3}")
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${rule_regex}" AND NOT (allowed_regex AND line MATCHES "${allowed_regex}"))
      file(RELATIVE_PATH rel "${ROOT}" "${file}")
      string(APPEND faults "\n  ${rel}: ${line} (${why})")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE engine_files "${ROOT}/src/platform/*.h" "${ROOT}/src/platform/*.cpp")
foreach(f IN LISTS engine_files)
  check_file("${f}" "#[ \t]*include[ \t]*\"(${game_folders})/" "the engine includes no game code")
endforeach()

file(GLOB_RECURSE outside_files "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/apps/*.h" "${ROOT}/apps/*.cpp")
foreach(f IN LISTS outside_files)
  if(f MATCHES "/src/platform/")
    continue()
  endif()
  check_file("${f}" "#[ \t]*include[ \t]*\"(${backends})" "engine backends are private to the engine")
  check_file("${f}" "#[ \t]*include[ \t]*<(${libraries})" "only the engine sees the libraries")
endforeach()

file(GLOB_RECURSE synth_files "${ROOT}/src/content/synth/*.h" "${ROOT}/src/content/synth/*.cpp")
foreach(f IN LISTS synth_files)
  check_file("${f}" "#[ \t]*include[ \t]*[\"<]" "the synthesiser needs the standard library only"
             "#[ \t]*include[ \t]*(\"content/synth/|<[a-z_]+>)")
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the layers:${faults}")
endif()
message(STATUS "Layers hold: ${ROOT}")
