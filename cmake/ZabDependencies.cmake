# Finds every library and tool the build needs. A missing one stops the
# configure step with the Debian package that brings it (the same names as in
# scripts/packages.txt, which scripts/setup.sh installs).

function(zab_missing what package)
  message(FATAL_ERROR "${what} was not found. Install the Debian package ${package}: "
    "sudo apt-get install ${package} (or run scripts/setup.sh, which installs the whole list).")
endfunction()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  zab_missing("pkg-config" pkg-config)
endif()

find_package(ZLIB QUIET)
if(NOT ZLIB_FOUND)
  zab_missing("zlib (zlib.h, libz)" zlib1g-dev)
endif()

pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
if(NOT SDL2_FOUND)
  zab_missing("SDL2 (pkg-config module sdl2)" libsdl2-dev)
endif()

pkg_check_modules(FLUIDSYNTH QUIET IMPORTED_TARGET fluidsynth)
if(NOT FLUIDSYNTH_FOUND)
  zab_missing("FluidSynth (pkg-config module fluidsynth)" libfluidsynth-dev)
endif()

# stb is header-only: stb_image reads pictures, stb_image_write writes them.
find_path(ZAB_STB_INCLUDE_DIR NAMES stb/stb_image.h stb/stb_image_write.h)
if(NOT ZAB_STB_INCLUDE_DIR OR NOT EXISTS ${ZAB_STB_INCLUDE_DIR}/stb/stb_image_write.h)
  zab_missing("stb (stb/stb_image.h, stb/stb_image_write.h)" libstb-dev)
endif()
add_library(zab_stb INTERFACE)
target_include_directories(zab_stb SYSTEM INTERFACE ${ZAB_STB_INCLUDE_DIR})

if(ZAB_GUI)
  find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Test)
  if(NOT Qt6_FOUND)
    zab_missing("Qt 6 (Core, Gui, Widgets, Test)" qt6-base-dev)
  endif()
endif()

find_package(GTest QUIET)
if(NOT GTest_FOUND OR NOT TARGET GTest::gtest_main)
  zab_missing("GoogleTest" "libgtest-dev libgmock-dev")
endif()

if(ZAB_BENCH AND NOT ZAB_SANITIZE)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    zab_missing("Google Benchmark" libbenchmark-dev)
  endif()
endif()

# The sanitizer and fuzzer runtimes come with the compiler: gcc's with gcc,
# clang's in a package of their own.
if(ZAB_SANITIZE OR ZAB_FUZZ)
  include(CheckCXXSourceCompiles)
  set(runtime_flags)
  if(ZAB_SANITIZE)
    list(APPEND runtime_flags -fsanitize=address,undefined)
  endif()
  if(ZAB_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "ZAB_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
    endif()
    list(APPEND runtime_flags -fsanitize=fuzzer)
    set(probe "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }")
  else()
    set(probe "int main() { return 0; }")
  endif()
  set(CMAKE_REQUIRED_FLAGS ${runtime_flags})
  set(CMAKE_REQUIRED_LINK_OPTIONS ${runtime_flags})
  list(JOIN runtime_flags "_" probe_name)
  string(MAKE_C_IDENTIFIER "ZAB_LINKS_${probe_name}" probe_var)
  check_cxx_source_compiles("${probe}" ${probe_var})
  if(NOT ${probe_var})
    list(JOIN runtime_flags " " runtime_flags)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      string(REGEX MATCH "^[0-9]+" clang_major ${CMAKE_CXX_COMPILER_VERSION})
      zab_missing("The runtime of ${runtime_flags} for clang ${clang_major}" libclang-rt-${clang_major}-dev)
    else()
      zab_missing("The runtime of ${runtime_flags} for ${CMAKE_CXX_COMPILER_ID}" build-essential)
    endif()
  endif()
endif()

# The music plays through a General MIDI soundfont; without one it is silent.
find_file(ZAB_SOUNDFONT NAMES TimGM6mb.sf2 FluidR3_GM.sf2 default.sf2
  PATHS /usr/share/sounds/sf2 /usr/share/soundfonts NO_DEFAULT_PATH)
if(NOT ZAB_SOUNDFONT)
  message(WARNING "No General MIDI soundfont found: the music stays silent. "
    "Install the Debian package timgm6mb-soundfont.")
endif()
