# cmake -DBRISK_BINARY_DIR=... -DPROJECT=... -DWORK=... -DCXX=... [-DLAUNCHER=...] -DGENERATOR=... -P build_consumer.cmake
#
# Installs the toolkit from BRISK_BINARY_DIR as `cmake --install` does, moves the install elsewhere (the
# package must not remember where it was put), then builds the consumer project PROJECT against it with
# find_package(Brisk), and its settings.cpp alone with the flags of the pkg-config module. Both on a
# machine without SDL's development files as far as pkg-config can tell: only the tests use SDL on Linux.
# Everything goes under WORK, which starts empty.
set(installed ${WORK}/installed)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

# pkg-config's modules but sdl2, each as a link in one folder that takes the place of its search path.
set(modulesWithoutSdl ${WORK}/pkg-config-without-sdl)
file(MAKE_DIRECTORY ${modulesWithoutSdl})
execute_process(COMMAND pkg-config --variable pc_path pkg-config OUTPUT_VARIABLE searchPath
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ":" ";" searchPath "$ENV{PKG_CONFIG_PATH}:${searchPath}")
foreach(folder IN LISTS searchPath)
  if(folder STREQUAL "")
    continue()
  endif()
  file(GLOB modules ${folder}/*.pc)
  foreach(module IN LISTS modules)
    get_filename_component(name ${module} NAME)
    if(NOT name STREQUAL "sdl2.pc" AND NOT EXISTS ${modulesWithoutSdl}/${name})
      file(CREATE_LINK ${module} ${modulesWithoutSdl}/${name} SYMBOLIC)
    endif()
  endforeach()
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${modulesWithoutSdl})
unset(ENV{PKG_CONFIG_PATH})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BRISK_BINARY_DIR} --prefix ${installed}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${installed} ${prefix})

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT} -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} ${launcher} -DCMAKE_PREFIX_PATH=${prefix}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --parallel 2 COMMAND_ERROR_IS_FATAL ANY)

# Those who do not use CMake: pkg-config's flags, from the module in the moved install.
file(GLOB_RECURSE module ${prefix}/*/pkgconfig/brisk.pc)
get_filename_component(moduleDir "${module}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${moduleDir})
execute_process(COMMAND pkg-config --cflags --libs brisk OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${LAUNCHER} ${CXX} -std=c++20 ${PROJECT}/settings.cpp -o ${WORK}/settings-pkg-config ${flags}
                COMMAND_ERROR_IS_FATAL ANY)
