# brisk_window_icon(TARGET SEED) compiles into TARGET the icon that brisk-app-icon draws in the colours of
# SEED (RRGGBB), in the sizes an X11 window offers its window manager, as brisk::windowIcon().
function(brisk_window_icon target seed)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_window_icon/window_icon.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}_window_icon
    COMMAND brisk-app-icon ${source} ${seed}
    DEPENDS brisk-app-icon
    COMMENT "Drawing ${target}'s window icon"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
