# Finds the Debian libraries (see scripts/packages.txt) and wraps them in one target.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(OpenXR CONFIG REQUIRED)
find_package(X11 REQUIRED)  # the headset binds to a GLX context through Xlib
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)  # the command line, header-only
# Debian's BulletConfig.cmake yields relative paths; CMake's own module gives absolute ones.
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_path(TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny REQUIRED)

add_library(contrail_deps INTERFACE)
target_include_directories(contrail_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${TWEENY_INCLUDE_DIR})
target_link_libraries(contrail_deps INTERFACE
  SDL2::SDL2 OpenAL::OpenAL OpenXR::openxr_loader X11::X11
  PkgConfig::EPOXY PkgConfig::SODIUM PkgConfig::EGL PkgConfig::STB
  ${BULLET_LIBRARIES} ${CMAKE_DL_LIBS})
