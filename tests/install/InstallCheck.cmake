# Installs the build into a scratch prefix outside any build folder and starts the installed
# game from another working folder: --version, and a short headless run that reads its assets.
# Then the binary alone, without its share folder, must say where it looked, and run again
# when --assets names the folder.
# Run as `cmake -DBUILD=<build folder> -DVERSION=<x.y.z> -P InstallCheck.cmake`.
foreach(var BUILD VERSION)
  if(NOT ${var})
    message(FATAL_ERROR "InstallCheck: pass -D${var}=...")
  endif()
endforeach()

set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 10 tag)
set(scratch "${tmp}/contrail-install-${tag}")
set(prefix "${scratch}/prefix")
set(elsewhere "${scratch}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")

function(fail why)
  file(REMOVE_RECURSE "${scratch}")
  message(FATAL_ERROR "${why}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()
foreach(file bin/contrail share/contrail/settings.json share/contrail/input.json share/contrail/mixer.json
        share/contrail/catalogue/Planes share/contrail/music/menu.song share/applications/contrail.desktop
        share/icons/hicolor/256x256/apps/contrail.png)
  if(NOT EXISTS "${prefix}/${file}")
    fail("the install lacks ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/icons/hicolor/256x256/apps/contrail.png" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  fail("the icon is not a PNG (${signature})")
endif()

execute_process(COMMAND "${prefix}/bin/contrail" --version WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "contrail ${VERSION}\n")
  fail("--version: exit ${rc}, printed '${out}' ${err}")
endif()

# One second of the start-up scene loads the settings, bindings, mixer, catalogue and music.
set(run --headless --seconds 1 --data-dir "${scratch}/data" --snapshot-at 1 --snapshot "${scratch}/s.jsonl")
execute_process(COMMAND "${prefix}/bin/contrail" ${run} WORKING_DIRECTORY "${elsewhere}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed game did not run (${rc}): ${err}")
endif()
file(READ "${scratch}/s.jsonl" snapshot)
if(NOT snapshot MATCHES "\"game_manager\"")
  fail("the installed run's snapshot has no game manager: ${snapshot}")
endif()

# Without its share folder the binary names where it looked, in one line, and writes nothing.
file(MAKE_DIRECTORY "${scratch}/lone/bin")
file(COPY "${prefix}/bin/contrail" DESTINATION "${scratch}/lone/bin")
execute_process(COMMAND "${scratch}/lone/bin/contrail" --headless --seconds 1 --data-dir "${scratch}/lone/data"
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "contrail: cannot find the game's assets (looked in ${scratch}/lone/share/contrail); name the folder with --assets DIR\n")
if(NOT rc EQUAL 2 OR NOT err STREQUAL expected OR EXISTS "${scratch}/lone/data")
  fail("the lone binary: exit ${rc}, said '${err}', expected '${expected}'")
endif()
execute_process(COMMAND "${scratch}/lone/bin/contrail" --assets "${prefix}/share/contrail" ${run}
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the lone binary with --assets did not run (${rc}): ${err}")
endif()

file(REMOVE_RECURSE "${scratch}")
message(STATUS "Installed game runs from ${prefix}")
