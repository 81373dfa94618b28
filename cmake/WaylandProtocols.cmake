# The client glue of the Wayland protocols the host speaks, generated with wayland-scanner from
# the protocol files: xdg-shell, xdg-activation and xdg-decoration from Debian's
# wayland-protocols, the wlroots protocols (which Debian does not package) from
# Resources/Protocols. vorn_wayland_protocols holds the generated code; its headers are found as
# "<name>-client-protocol.h".
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols is not installed (scripts/install-deps.sh)")
endif()

set(VORN_WAYLAND_GLUE_DIR ${CMAKE_BINARY_DIR}/wayland)

# Generates NAME-client-protocol.h and NAME-protocol.c from XML; appends the C file to OUT.
function(vorn_wayland_protocol name xml out)
  set(header ${VORN_WAYLAND_GLUE_DIR}/${name}-client-protocol.h)
  set(code ${VORN_WAYLAND_GLUE_DIR}/${name}-protocol.c)
  add_custom_command(
    OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_WAYLAND_GLUE_DIR}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the Wayland glue of ${name}"
    VERBATIM)
  set(${out} ${${out}} ${header} ${code} PARENT_SCOPE)
endfunction()

set(VORN_WAYLAND_GLUE "")
vorn_wayland_protocol(xdg-shell ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
  VORN_WAYLAND_GLUE)
vorn_wayland_protocol(xdg-activation-v1
  ${WAYLAND_PROTOCOLS_DIR}/staging/xdg-activation/xdg-activation-v1.xml VORN_WAYLAND_GLUE)
vorn_wayland_protocol(xdg-decoration-unstable-v1
  ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml VORN_WAYLAND_GLUE)
vorn_wayland_protocol(wlr-layer-shell-unstable-v1
  ${CMAKE_SOURCE_DIR}/Resources/Protocols/wlr-layer-shell-unstable-v1.xml VORN_WAYLAND_GLUE)
vorn_wayland_protocol(wlr-virtual-pointer-unstable-v1
  ${CMAKE_SOURCE_DIR}/Resources/Protocols/wlr-virtual-pointer-unstable-v1.xml VORN_WAYLAND_GLUE)

# C, compiled as C: the scanner's code is C and is not ours to keep warning-free in C++.
enable_language(C)
add_library(vorn_wayland_protocols STATIC ${VORN_WAYLAND_GLUE})
target_include_directories(vorn_wayland_protocols PUBLIC ${VORN_WAYLAND_GLUE_DIR})
target_link_libraries(vorn_wayland_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)
set_target_properties(vorn_wayland_protocols PROPERTIES POSITION_INDEPENDENT_CODE ON)
