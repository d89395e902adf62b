find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FMT REQUIRED IMPORTED_TARGET fmt)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# Libraries whose headers game code may see (maths and JSON are part of the engine's own API).
add_library(ringshot_deps_public INTERFACE)
target_link_libraries(ringshot_deps_public INTERFACE nlohmann_json::nlohmann_json glm::glm PkgConfig::FMT Threads::Threads)
target_compile_definitions(ringshot_deps_public INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# Platform libraries: only engine/ sources include these headers.
add_library(ringshot_deps_private INTERFACE)
target_link_libraries(ringshot_deps_private INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::BULLET
  PkgConfig::OPENAL PkgConfig::FREETYPE PkgConfig::SQLITE PkgConfig::STB PkgConfig::TINYXML2 ${CMAKE_DL_LIBS})
target_include_directories(ringshot_deps_private INTERFACE /usr/include/stb)
