# The layer check must fail on the fixture tree and name each of its wrong includes.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/fixture
                        -P ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake
                RESULT_VARIABLE rc ERROR_VARIABLE out OUTPUT_VARIABLE out2)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes")
endif()
foreach(expected
    "src/platform/core/Wrong.cpp: #include \"game/GameManager.h\""
    "src/game/Wrong.cpp: #include \"platform/render/gl/RendererGL.h\""
    "src/game/Wrong.cpp: #include <SDL.h>"
    "src/content/synth/Wrong.cpp: #include \"platform/audio/AudioClip.h\"")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check missed: ${expected}\n${out}")
  endif()
endforeach()
string(FIND "${out}" "content/synth/Synth.h" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the layer check refused the synthesiser's own header\n${out}")
endif()
