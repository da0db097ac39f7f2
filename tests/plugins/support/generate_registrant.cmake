# Runs the registrant generator on its own: cmake -DMANIFEST=<file> -DOUTPUT=<file> -P generate_registrant.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../plugins/registrant.cmake)
brisk_generate_plugin_registrant(${MANIFEST} ${OUTPUT})
